#include "ClapExtensions.h"
#include "ClapPlugin.h"

// The latency is what the processor reports, as the host last heard it (it may only change
// while the host activates the plug-in; ClapPlugin tells the host then).
namespace
{
std::uint32_t getLatency (const ClapAbi::Plugin* plugin)
{
    return ClapPlugin::from (plugin).getReportedLatency();
}
}

const ClapAbi::PluginLatency ClapExtensions::latency { getLatency };
