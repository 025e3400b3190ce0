/*
 * Turns the rows of parameterTable into JUCE parameter objects. createParameterLayout walks the
 * table once and hands each row to createParameter, which picks the JUCE class from the row's
 * kind; choice rows also go through getChoiceNames for their item texts.
 */
#include "ParameterLayout.h"

#include "ParameterTable.h"
#include "Responses/Cabinets.h"

namespace
{
static_assert (cabinets.size() == numCabChoices, "the \"Cab\" choice has one item per cabinet");

// A choice's row names its items, but for "Cab": the cabinets table names the cabinets.
juce::StringArray getChoiceNames (const ParameterDefinition& definition)
{
    // A null list is read as "Cab" without checking the ID, so another choice row without names
    // would also get the cabinet names.
    if (definition.choiceNames == nullptr)
        return getCabinetNames();

    juce::StringArray names;

    // The maximum is the last item's index, hence the inclusive bound: three amp names give a
    // maximum of 2, and indices 0, 1 and 2 are read.
    for (int index = 0; index <= (int) definition.maximum; ++index)
        names.add (definition.choiceNames[index]);

    return names;
}

std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterDefinition& definition)
{
    const juce::ParameterID id { definition.id, parameterVersionHint };

    switch (definition.kind)
    {
        case ParameterKind::choice:
            return std::make_unique<juce::AudioParameterChoice> (id, definition.name, getChoiceNames (definition),
                                                                 (int) definition.defaultValue);
        case ParameterKind::knob:
            return std::make_unique<juce::AudioParameterFloat> (id, definition.name,
                                                                juce::NormalisableRange<float> { definition.minimum,
                                                                                                 definition.maximum,
                                                                                                 definition.step, 1.0f },
                                                                definition.defaultValue);
        case ParameterKind::toggle:
            return std::make_unique<juce::AudioParameterBool> (id, definition.name, definition.defaultValue > 0.5f);
    }

    // Reached only when a kind has no case above.
    jassertfalse;
    return nullptr;
}
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& definition : parameterTable)
        layout.add (createParameter (definition));

    return layout;
}
