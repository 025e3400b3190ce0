/*
 * Turns the tuner's settings into property text and back, with unusable text falling back to a
 * default instead of reporting an error.
 */
#include "TunerSettings.h"

const juce::Identifier tunerReferenceProperty { "tuner_a4" };
const juce::Identifier tunerMuteProperty { "tuner_mute" };

juce::String tunerReferenceToPropertyText (int referenceHz)
{
    return juce::String (referenceHz);
}

int tunerReferenceFromPropertyText (const juce::String& text)
{
    const auto trimmed = text.trim();

    // The length limit keeps getIntValue from overflowing; it also turns "0415" into 440, though "
    // 415 " is accepted.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789") || trimmed.length() > 3)
        return defaultTunerReferenceHz;

    const auto referenceHz = trimmed.getIntValue();
    return referenceHz >= lowestTunerReferenceHz && referenceHz <= highestTunerReferenceHz ? referenceHz
                                                                                          : defaultTunerReferenceHz;
}

juce::String tunerMuteToPropertyText (bool mutes)
{
    return mutes ? "on" : "off";
}

bool tunerMuteFromPropertyText (const juce::String& text)
{
    // Only an exact "off" unmutes: "Off" or " off" still restores as on.
    return text != tunerMuteToPropertyText (false);
}
