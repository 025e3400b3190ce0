/*
 * Exposes the module to a CLAP host. The host reads clap_entry, asks it for the plug-in factory by
 * ID, takes the descriptor from the factory and has it create instances. Each instance is a
 * ClapPlugin built with the host and the shared descriptor. Extension IDs are resolved through one
 * constant table, which holds no state of any instance.
 */
#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include <cstring>

// The module's entry point and its factory of one plug-in, with the identity hosts store in
// their sessions (so it never changes), and the table of extensions every instance offers.
namespace
{
// The closing nullptr is how the host finds the end of the list.
const char* const features[] { "audio-effect", "distortion", "mono", "stereo", nullptr };

// The values are matched to the fields by position, so their order must follow the struct.
// createPlugin accepts only the ID given here.
const ClapAbi::PluginDescriptor descriptor {
    ClapAbi::implementedVersion,
    JUCE_STRINGIFY (JucePlugin_CFBundleIdentifier),
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    // The plug-in's home page, which is also its LV2 identity: url, manual_url and support_url.
    JucePlugin_LV2URI,
    JucePlugin_LV2URI,
    JucePlugin_LV2URI,
    JucePlugin_VersionString,
    "Guitar amplifier: three amp voices, a tone stack and eight speaker cabinets",
    features
};

std::uint32_t getPluginCount (const ClapAbi::PluginFactory*)
{
    return 1;
}

const ClapAbi::PluginDescriptor* getPluginDescriptor (const ClapAbi::PluginFactory*, std::uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}

const ClapAbi::Plugin* createPlugin (const ClapAbi::PluginFactory*, const ClapAbi::Host* host, const char* pluginId)
{
    // The tests run from left to right, so the host's version is read only once the host pointer
    // is known not to be null.
    if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, descriptor.id) != 0
        || host->clapVersion.major < 1)
        return nullptr;

    // Nothing here keeps the new object; in CLAP the host ends an instance through the plug-in's
    // own destroy function.
    return (new ClapPlugin (*host, descriptor))->getClapPlugin();
}

const ClapAbi::PluginFactory factory { getPluginCount, getPluginDescriptor, createPlugin };

// There is nothing to set up for the module as a whole, so loading always reports success.
bool initModule (const char*)   { return true; }
void deinitModule()             {}

const void* getFactory (const char* factoryId)
{
    return factoryId != nullptr && std::strcmp (factoryId, ClapAbi::pluginFactoryId) == 0 ? &factory : nullptr;
}

struct ExtensionRow
{
    const char* id;
    // Each extension is a struct of a different type, so the table stores untyped pointers and the
    // ID alone tells the host how to read one. A row that pairs an ID with the wrong struct would
    // still compile.
    const void* extension;
};

const ExtensionRow extensions[] {
    { ClapAbi::audioPortsExtensionId,       &ClapExtensions::audioPorts },
    { ClapAbi::audioPortsConfigExtensionId, &ClapExtensions::audioPortsConfig },
    { ClapAbi::paramsExtensionId,           &ClapExtensions::params },
    { ClapAbi::stateExtensionId,            &ClapExtensions::state },
    { ClapAbi::latencyExtensionId,          &ClapExtensions::latency },
    { ClapAbi::tailExtensionId,             &ClapExtensions::tail },
    { ClapAbi::renderExtensionId,           &ClapExtensions::render },
    { ClapAbi::guiExtensionId,              &ClapExtensions::gui },
    { ClapAbi::timerSupportExtensionId,     &ClapExtensions::timerSupport },
    { ClapAbi::posixFdSupportExtensionId,   &ClapExtensions::posixFdSupport },
};
}

const void* ClapExtensions::find (const char* extensionId)
{
    // The ID must not be null, since strcmp reads it straight away.
    for (const auto& row : extensions)
        if (std::strcmp (row.id, extensionId) == 0)
            return row.extension;

    return nullptr;
}

// The one symbol a CLAP host looks for.
#if JUCE_WINDOWS
extern "C" __declspec (dllexport)
#else
extern "C" __attribute__ ((visibility ("default")))
#endif
const ClapAbi::PluginEntry clap_entry { ClapAbi::implementedVersion, initModule, deinitModule, getFactory };
