// Any bytes as a stored project state, through the built bundle the way a host hands them over:
// IComponent::setState, then IEditController::setComponentState. The wrapper's frame around the
// processor's block is read here, so this is where a damaged project could take a host down.
#include "FuzzCheck.h"
#include "HostParameters.h"
#include "MemoryStream.h"
#include "OpenedPlugin.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
std::unique_ptr<OpenedPlugin> plugin;

void requireInRange (const ParameterValues& values)
{
    for (auto value : values)
        requireThat (std::isfinite (value) && value >= 0.0 && value <= 1.0, "a parameter left 0 to 1");
}
}

// The bundle is loaded before the first input, so libFuzzer sees its coverage from the start.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    plugin = std::make_unique<OpenedPlugin>();
    std::atexit ([] { plugin.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const std::vector<std::uint8_t> state (data, data + size);
    const auto before = getParameterValues (plugin->instance);

    const auto componentStream = Steinberg::owned (new MemoryStream (state));
    const auto result = plugin->instance.getComponent().setState (componentStream);

    const auto controllerStream = Steinberg::owned (new MemoryStream (state));
    plugin->instance.getController().setComponentState (controllerStream);

    const auto after = getParameterValues (plugin->instance);
    requireInRange (after);

    if (result != Steinberg::kResultTrue)
        requireThat (agree (after, before), "a refused state changed parameters");

    return 0;
}
