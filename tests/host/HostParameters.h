#pragma once

#include "PluginInstance.h"

#include <array>
#include <string>

/** Every parameter the controller lists, in list order and normalised as the host sees them:
    the plug-in's eight, then the wrapper's host bypass. */
using ParameterValues = std::array<double, 9>;

/** Throws std::runtime_error when the controller lists another number of parameters. */
ParameterValues getParameterValues (const PluginInstance& instance);
void setParameterValues (const PluginInstance& instance, const ParameterValues& values);

/** Whether two sets of values agree within what the plug-in's float parameters keep. */
bool agree (const ParameterValues& a, const ParameterValues& b);
std::string describe (const ParameterValues& values);
