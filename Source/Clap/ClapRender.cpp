#include "ClapExtensions.h"
#include "ClapPlugin.h"

// A host that bounces faster than real time says so here; the processor then knows it may
// block for a cabinet's response and, when the player asked for it, run its high-quality stage.
namespace
{
bool hasHardRealtimeRequirement (const ClapAbi::Plugin*)
{
    return false;
}

bool setRenderMode (const ClapAbi::Plugin* plugin, std::int32_t mode)
{
    if (mode != ClapAbi::renderRealtime && mode != ClapAbi::renderOffline)
        return false;

    ClapPlugin::from (plugin).getProcessor().setNonRealtime (mode == ClapAbi::renderOffline);
    return true;
}
}

const ClapAbi::PluginRender ClapExtensions::render { hasHardRealtimeRequirement, setRenderMode };
