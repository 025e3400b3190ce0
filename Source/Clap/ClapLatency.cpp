#include "ClapExtensions.h"
#include "ClapPlugin.h"

// The latency is what the processor reports, as the host last heard it (it may only change
// while the host activates the plug-in; ClapPlugin tells the host then). The tail, in samples,
// is the processor's too.
namespace
{
std::uint32_t getLatency (const ClapAbi::Plugin* plugin)
{
    return ClapPlugin::from (plugin).getReportedLatency();
}

std::uint32_t getTail (const ClapAbi::Plugin* plugin)
{
    const auto& processor = ClapPlugin::from (plugin).getProcessor();
    return (std::uint32_t) juce::jmax (0, juce::roundToInt (processor.getTailLengthSeconds() * processor.getSampleRate()));
}
}

const ClapAbi::PluginLatency ClapExtensions::latency { getLatency };
const ClapAbi::PluginTail ClapExtensions::tail { getTail };
