/*
 * Reads and writes the controller's whole parameter list as one array, so that tests can capture,
 * set, compare and print it in one step. Position in the array is position in the list; the
 * parameter ID that the controller wants is looked up for each access.
 */
#include "HostParameters.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace
{
constexpr double parameterTolerance = 1.0e-6;   // the plug-in keeps its values as float

Steinberg::Vst::ParamID getParameterId (Steinberg::Vst::IEditController& controller, size_t index)
{
    Steinberg::Vst::ParameterInfo info {};
    controller.getParameterInfo ((Steinberg::int32) index, info);
    return info.id;
}
}

ParameterValues getParameterValues (const PluginInstance& instance)
{
    auto& controller = instance.getController();
    ParameterValues values {};

    // The array's size is fixed at compile time, so an extra parameter would go unread without
    // this check.
    if (controller.getParameterCount() != (Steinberg::int32) values.size())
        throw std::runtime_error ("the controller lists an unexpected number of parameters");

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = controller.getParamNormalized (getParameterId (controller, i));

    return values;
}

void setParameterValues (const PluginInstance& instance, const ParameterValues& values)
{
    auto& controller = instance.getController();

    for (size_t i = 0; i < values.size(); ++i)
        controller.setParamNormalized (getParameterId (controller, i), values[i]);
}

bool agree (const ParameterValues& a, const ParameterValues& b)
{
    // The negated <= makes a NaN on either side count as a difference; a plain > would let it
    // pass.
    for (size_t i = 0; i < a.size(); ++i)
        if (! (std::abs (a[i] - b[i]) <= parameterTolerance))
            return false;

    return true;
}

std::string describe (const ParameterValues& values)
{
    std::ostringstream text;

    for (auto value : values)
        text << value << ' ';

    return text.str();
}
