/*
 * Answers the host's questions about audio ports and channel layouts. Port queries read the
 * current channel count from the ClapPlugin instance, while layout queries read a fixed table with
 * a mono and a stereo row. Selecting a layout looks its ID up in that table, hands the row's
 * channel count to the instance and returns the instance's answer.
 */
#include "ClapExtensions.h"
#include "ClapPlugin.h"

// One main input and one main output with the same channels: mono to mono or stereo to stereo,
// as the processor accepts them. The host picks one through audio-ports-config while the
// plug-in is inactive; stereo is what it gets unless it asks.
namespace
{
struct PortsConfig
{
    // The host passes this ID back to select a layout, whereas getConfig goes by position in the
    // table; the two happen to be equal here.
    ClapAbi::ClapId id;
    const char* name;
    int numChannels;
    const char* portType;
};

constexpr PortsConfig portsConfigs[] {
    { 0, "Mono", 1, ClapAbi::portMono },
    { 1, "Stereo", 2, ClapAbi::portStereo },
};

const char* getPortType (int numChannels)
{
    return numChannels == 1 ? ClapAbi::portMono : ClapAbi::portStereo;
}

void copyName (const juce::String& name, char* destination)
{
    // The size limits the copy to the fixed field, terminator included, so a longer name is cut
    // short.
    name.copyToUTF8 (destination, ClapAbi::nameSize);
}

//==============================================================================
std::uint32_t countPorts (const ClapAbi::Plugin*, bool)
{
    return 1;
}

bool getPort (const ClapAbi::Plugin* plugin, std::uint32_t index, bool isInput, ClapAbi::AudioPortInfo* info)
{
    if (index != 0 || info == nullptr)
        return false;

    auto& clapPlugin = ClapPlugin::from (plugin);
    // Input and output report this same count, whichever side was asked for, which keeps the
    // layout symmetrical.
    const auto numChannels = clapPlugin.getMainChannelCount();
    const auto* bus = clapPlugin.getProcessor().getBus (isInput, 0);

    *info = {};
    info->id = 0;
    // A processor without a bus on this side still gets a readable port name.
    copyName (bus != nullptr ? bus->getName() : juce::String (isInput ? "Input" : "Output"), info->name);
    info->flags = ClapAbi::audioPortIsMain;
    info->channelCount = (std::uint32_t) numChannels;
    info->portType = getPortType (numChannels);
    info->inPlacePair = 0;   // the processor works in place: output 0 may share input 0's buffers
    return true;
}

//==============================================================================
std::uint32_t countConfigs (const ClapAbi::Plugin*)
{
    return (std::uint32_t) std::size (portsConfigs);
}

bool getConfig (const ClapAbi::Plugin*, std::uint32_t index, ClapAbi::AudioPortsConfig* config)
{
    if (index >= std::size (portsConfigs) || config == nullptr)
        return false;

    const auto& row = portsConfigs[index];
    *config = {};
    config->id = row.id;
    copyName (row.name, config->name);
    config->inputPortCount = 1;
    config->outputPortCount = 1;
    config->hasMainInput = true;
    // Both sides take their count and type from one row, so no layout can differ between input and
    // output.
    config->mainInputChannelCount = (std::uint32_t) row.numChannels;
    config->mainInputPortType = row.portType;
    config->hasMainOutput = true;
    config->mainOutputChannelCount = (std::uint32_t) row.numChannels;
    config->mainOutputPortType = row.portType;
    return true;
}

bool selectConfig (const ClapAbi::Plugin* plugin, ClapAbi::ClapId configId)
{
    // ID 1 finds the stereo row and requests 2 channels; ID 2 matches no row, so nothing is
    // requested and the host gets false.
    for (const auto& row : portsConfigs)
        if (row.id == configId)
            return ClapPlugin::from (plugin).selectMainChannelCount (row.numChannels);

    return false;
}
}

const ClapAbi::PluginAudioPorts ClapExtensions::audioPorts { countPorts, getPort };
const ClapAbi::PluginAudioPortsConfig ClapExtensions::audioPortsConfig { countConfigs, getConfig, selectConfig };
