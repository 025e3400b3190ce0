/*
 * Clamps the trim both when reading and when writing, so a stored 40 is read as 24.
 */
#include "InputTrim.h"

float InputTrim::readDecibels (const juce::PropertySet& settings)
{
    return juce::jlimit (minimumDecibels, maximumDecibels, (float) settings.getDoubleValue (settingName, 0.0));
}

void InputTrim::writeDecibels (juce::PropertySet& settings, float decibels)
{
    settings.setValue (settingName, juce::jlimit (minimumDecibels, maximumDecibels, decibels));
}
