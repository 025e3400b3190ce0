#pragma once

#include <array>
#include <cstddef>
#include <cstring>

// The plug-in's eight host parameters: their IDs, and the one table the processor builds them
// from. JUCE-free: the test hosts, the CLAP glue and the preset tools read it too.

/** The IDs, in the order hosts list the parameters. Hosts store these in their sessions and
    presets, so they never change. */
namespace ParameterId
{
inline constexpr const char* ampModel = "amp_model";
inline constexpr const char* bass     = "bass";
inline constexpr const char* mid      = "mid";
inline constexpr const char* treble   = "treble";
inline constexpr const char* gain     = "gain";
inline constexpr const char* cab      = "cab";
inline constexpr const char* volume   = "volume";
inline constexpr const char* bypass   = "bypass";
}

//==============================================================================
enum class ParameterKind
{
    choice,   // a list of named items; its plain value is the item's index
    knob,     // a continuous value on a linear scale
    toggle    // off (0) or on (1)
};

/** One host parameter as the processor builds it. Values are plain, as the audio thread reads
    them: a knob's position, a choice's item index, 0 or 1 for a toggle. */
struct ParameterDefinition
{
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum, maximum, step;
    float defaultValue;
    const char* const* choiceNames;   // a choice's items in index order, where this table holds them
};

/** Every ID carries this version hint; a parameter that changes meaning gets a new ID instead. */
inline constexpr int parameterVersionHint = 0;

inline constexpr std::array<const char*, 3> ampModelNames { "Clean", "Full", "Hi-Gain" };

// The cabinets table (Responses/Cabinets.h) names the "Cab" items; the processor gives them to
// the choice and checks there are as many as this.
inline constexpr std::size_t numCabChoices = 8;

/** The plain value of a choice's last item. */
constexpr float lastChoiceOf (std::size_t numChoices) noexcept { return (float) (numChoices - 1); }

inline constexpr std::array<ParameterDefinition, 8> parameterTable {{
    //  ID                    name         kind                    min   max                                 step   default  items
    { ParameterId::ampModel, "Amp Model", ParameterKind::choice, 0.0f, lastChoiceOf (ampModelNames.size()), 1.0f,  0.0f,    ampModelNames.data() },
    { ParameterId::bass,     "Bass",      ParameterKind::knob,   0.0f, 10.0f,                               0.01f, 5.0f,    nullptr },
    { ParameterId::mid,      "Mid",       ParameterKind::knob,   0.0f, 10.0f,                               0.01f, 5.0f,    nullptr },
    { ParameterId::treble,   "Treble",    ParameterKind::knob,   0.0f, 10.0f,                               0.01f, 5.0f,    nullptr },
    { ParameterId::gain,     "Gain",      ParameterKind::knob,   0.0f, 10.0f,                               0.01f, 4.0f,    nullptr },
    { ParameterId::cab,      "Cab",       ParameterKind::choice, 0.0f, lastChoiceOf (numCabChoices),        1.0f,  1.0f,    nullptr },
    { ParameterId::volume,   "Volume",    ParameterKind::knob,   0.0f, 10.0f,                               0.01f, 7.0f,    nullptr },
    { ParameterId::bypass,   "Bypass",    ParameterKind::toggle, 0.0f, 1.0f,                                1.0f,  0.0f,    nullptr },
}};

/** The row of a parameter ID, or nullptr for an ID the plug-in does not have. */
inline const ParameterDefinition* findParameterDefinition (const char* id) noexcept
{
    for (const auto& definition : parameterTable)
        if (std::strcmp (definition.id, id) == 0)
            return &definition;

    return nullptr;
}
