/*
 * Writes a factory preset into a processor's live parameters and finds which preset they match,
 * with both directions walking the same getParameterValues list and looking parameters up by ID.
 */
#include "Presets/FactoryPresetParameters.h"

#include <cmath>

namespace
{
juce::RangedAudioParameter* findParameter (const juce::AudioProcessor& processor, const juce::String& parameterID)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == parameterID)
                return ranged;

    return nullptr;
}
}

void applyFactoryPreset (juce::AudioProcessor& processor, const FactoryPreset& preset)
{
    for (const auto& [parameterID, plainValue] : getParameterValues (preset))
    {
        // An ID the processor lacks is skipped here and the rest are still set, whereas
        // isParameterAt counts it as a mismatch.
        if (auto* parameter = findParameter (processor, parameterID))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
            parameter->endChangeGesture();
        }
    }
}

bool isParameterAt (const juce::AudioProcessor& processor, const juce::String& parameterID, float plainValue)
{
    const auto* parameter = findParameter (processor, parameterID);
    // getValue gives 0 to 1, so it is turned back into plain units first: 5.504 counts as 5.5,
    // 5.51 does not.
    return parameter != nullptr && std::abs (parameter->convertFrom0to1 (parameter->getValue()) - plainValue) <= 0.005f;
}

int findMatchingFactoryPreset (juce::AudioProcessor& processor)
{
    const auto isAt = [&processor] (const FactoryPreset& preset)
    {
        for (const auto& [parameterID, plainValue] : getParameterValues (preset))
            if (! isParameterAt (processor, parameterID, plainValue))
                return false;

        return true;
    };

    // The first match wins; the compared values include bypass at 0, so a bypassed amp matches
    // none.
    for (size_t index = 0; index < numFactoryPresets; ++index)
        if (isAt (factoryPresets[index]))
            return (int) index;

    return -1;
}
