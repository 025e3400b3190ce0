#include "ClapTail.h"

#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include <algorithm>

std::int32_t answerForIdleHost (bool inputWasSilent, bool outputIsSilent, bool processorIsAtRest) noexcept
{
    return inputWasSilent && outputIsSilent && processorIsAtRest ? ClapAbi::processSleep : ClapAbi::processContinue;
}

bool isSilent (const float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        if (std::any_of (channels[channel], channels[channel] + numSamples, [] (float sample) { return sample != 0.0f; }))
            return false;

    return true;
}

//==============================================================================
// The tail is how long the plug-in rings after its input stops, in samples: the host may extend
// a bounce by it, and it tells the host when it changes.
namespace
{
std::uint32_t getTail (const ClapAbi::Plugin* plugin)
{
    return ClapPlugin::from (plugin).getTail();
}
}

const ClapAbi::PluginTail ClapExtensions::tail { getTail };
