#pragma once

#include <juce_core/juce_core.h>

/** The tuner's two settings. Not host parameters: each is saved as a property of the state tree,
    and only when it is not its default, so a session that never changed them saves what it
    always did. */

/** The pitch the tuner calls A4, in whole hertz: 440 unless a band tunes to another. */
constexpr int defaultTunerReferenceHz = 440;
constexpr int lowestTunerReferenceHz = 415;
constexpr int highestTunerReferenceHz = 466;

extern const juce::Identifier tunerReferenceProperty;
juce::String tunerReferenceToPropertyText (int referenceHz);

/** A missing or unknown text, or one outside 415 to 466, restores as 440. */
int tunerReferenceFromPropertyText (const juce::String& text);

/** Whether the plug-in is silent while its tuner is open, as a tuner pedal is: on unless turned off. */
constexpr bool defaultTunerMutes = true;

extern const juce::Identifier tunerMuteProperty;
juce::String tunerMuteToPropertyText (bool mutes);

/** A missing or unknown text restores as on. */
bool tunerMuteFromPropertyText (const juce::String& text);
