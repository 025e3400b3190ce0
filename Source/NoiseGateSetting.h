#pragma once

#include <juce_core/juce_core.h>

/** How hard the noise gate in front of the amp works. Not a host parameter: it is saved as a
    property of the state tree, and only when the gate is on, so a session without it saves what
    it always did. */
enum class NoiseGateSetting
{
    off,
    light,
    medium,
    heavy
};

inline constexpr NoiseGateSetting allNoiseGateSettings[] { NoiseGateSetting::off, NoiseGateSetting::light,
                                                           NoiseGateSetting::medium, NoiseGateSetting::heavy };

/** What the player reads in the menus and on the faceplate. */
juce::String getNoiseGateName (NoiseGateSetting setting);

/** The name of the state tree's property, and its text for each setting (also what
    pellmora-render's --gate takes). */
extern const juce::Identifier noiseGateProperty;
juce::String noiseGateToPropertyText (NoiseGateSetting setting);

/** A missing or unknown text restores as Off. */
NoiseGateSetting noiseGateFromPropertyText (const juce::String& text);

/** The input level (RMS, dBFS) below which the gate closes; it opens a few dB above. */
float getNoiseGateCloseLevelDb (NoiseGateSetting setting) noexcept;
