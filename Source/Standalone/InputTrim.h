#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The app's input trim: a gain in front of everything, from -24 to +24 dB, set on the app's
    strip and kept in the app's settings file (never in the plug-in's state: a project in a host
    sounds the same whatever the app was set to). */
namespace InputTrim
{
inline constexpr float minimumDecibels = -24.0f;
inline constexpr float maximumDecibels = 24.0f;
inline constexpr const char* settingName = "inputTrimDecibels";

/** The trim the settings keep, within the range; 0 dB when they keep none. */
float readDecibels (const juce::PropertySet& settings);

void writeDecibels (juce::PropertySet& settings, float decibels);
} // namespace InputTrim
