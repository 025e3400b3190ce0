#pragma once

#include "Presets/UserPresets.h"

/** Which preset the app plays, for its title: the factory preset all eight parameters are at,
    else the first of the player's own presets they are at; none once a knob has moved off it.
    The player's presets are read again only when their folder has changed, so this can be
    asked on every tick of a timer. */
class PresetInUse final
{
public:
    PresetInUse() = default;

    /** The preset's name, or an empty string. */
    juce::String findName (PellmoraAudioProcessor& processor);

private:
    std::vector<UserPreset> userPresets;
    juce::Time folderLastModified;
    bool hasRead = false;

    JUCE_DECLARE_NON_COPYABLE (PresetInUse)
};
