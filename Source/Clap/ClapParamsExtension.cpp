// The params extension: the host's calls, handed to the instance's ClapParameters.
#include "ClapExtensions.h"
#include "ClapPlugin.h"

namespace
{
std::uint32_t countParams (const ClapAbi::Plugin* plugin)
{
    return ClapPlugin::from (plugin).getClapParameters().count();
}

bool getParamInfo (const ClapAbi::Plugin* plugin, std::uint32_t index, ClapAbi::ParamInfo* info)
{
    // getInfo takes a reference, so null has to be caught before the dereference; getInfo itself
    // rejects an index past the end.
    return info != nullptr && ClapPlugin::from (plugin).getClapParameters().getInfo (index, *info);
}

bool getParamValue (const ClapAbi::Plugin* plugin, ClapAbi::ClapId id, double* value)
{
    return value != nullptr && ClapPlugin::from (plugin).getClapParameters().getPlainValue (id, *value);
}

bool paramValueToText (const ClapAbi::Plugin* plugin, ClapAbi::ClapId id, double value, char* display, std::uint32_t capacity)
{
    // Needs no null test here: valueToText returns false for a null display, an unknown ID or a
    // value that isn't finite.
    return ClapPlugin::from (plugin).getClapParameters().valueToText (id, value, display, capacity);
}

bool paramTextToValue (const ClapAbi::Plugin* plugin, ClapAbi::ClapId id, const char* display, double* value)
{
    return value != nullptr && ClapPlugin::from (plugin).getClapParameters().textToValue (id, display, *value);
}

// The host's way to exchange values while no block runs: the same two directions as a block.
void flushParams (const ClapAbi::Plugin* plugin, const ClapAbi::InputEvents* in, const ClapAbi::OutputEvents* out)
{
    auto& parameters = ClapPlugin::from (plugin).getClapParameters();

    // Host values go in first. sendEditorChanges reads each parameter's value as it sends, so a
    // queued edit of a parameter also set here reports the host's new value.
    if (in != nullptr)
        parameters.applyHostEvents (*in);

    if (out != nullptr)
        parameters.sendEditorChanges (*out);
}
}

// Matched to PluginParams by position; all six signatures differ, so a wrong order fails to
// compile.
const ClapAbi::PluginParams ClapExtensions::params { countParams, getParamInfo, getParamValue,
                                                     paramValueToText, paramTextToValue, flushParams };
