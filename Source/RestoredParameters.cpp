#include "RestoredParameters.h"

#include <cmath>

namespace
{
const juce::Identifier parameterIdProperty { "id" };
const juce::Identifier parameterValueProperty { "value" };

// JUCE's number parser adds up an exponent's digits in an int, which overflows (undefined
// behaviour) from ten digits on. No value this plug-in writes has more than two, so text with
// more than four is not a number here and never reaches that parser.
bool hasRunawayExponent (const juce::var& value)
{
    if (! value.isString())
        return false;

    const auto text = value.toString();
    const auto exponentStart = text.indexOfAnyOf ("eE");

    if (exponentStart < 0)
        return false;

    const auto digits = text.substring (exponentStart + 1).trimCharactersAtStart ("+-").trimCharactersAtStart ("0");
    return digits.initialSectionContainingOnly ("0123456789").length() > 4;
}

// A restored state must never hand a parameter a value that is not a number: JUCE's range
// clamping lets NaN through, and the audio would stay NaN from the next block on. Such a
// value is treated like a missing one, so the parameter takes its default.
void dropNonFiniteParameterValues (juce::ValueTree& state)
{
    for (auto child : state)
    {
        if (! child.hasProperty (parameterValueProperty))
            continue;

        const auto& value = child.getProperty (parameterValueProperty);

        if (hasRunawayExponent (value) || ! std::isfinite ((float) value))
            child.removeProperty (parameterValueProperty, nullptr);
    }
}

// A state that does not mention a parameter leaves that parameter where it is; JUCE would
// otherwise reset it to its default when it gives the parameter a fresh child.
void keepParametersMissingFrom (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* parameter : apvts.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr || state.getChildWithProperty (parameterIdProperty, ranged->getParameterID()).isValid())
            continue;

        juce::ValueTree child ("PARAM");
        child.setProperty (parameterIdProperty, ranged->getParameterID(), nullptr);
        child.setProperty (parameterValueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
        state.appendChild (child, nullptr);
    }
}
}

void makeRestoredParametersSafe (juce::ValueTree& restored, const juce::AudioProcessorValueTreeState& apvts)
{
    dropNonFiniteParameterValues (restored);
    keepParametersMissingFrom (restored, apvts);
}
