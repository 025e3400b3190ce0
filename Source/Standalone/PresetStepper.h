#pragma once

#include "PresetInUse.h"

/** The strip's previous and next buttons: one list of the factory presets in the table's order,
    then the player's usable presets by name, stepped through from the preset that plays, or
    from the one that played last when a knob has moved off it, round at either end. */
class PresetStepper final
{
public:
    PresetStepper() = default;

    /** What the strip shows: the preset that plays, the one last played followed by " (edited)"
        once a knob has moved off it, or nothing before any preset played. */
    juce::String describe (PellmoraAudioProcessor& processor);

    /** Plays the preset that many places further on the list (-1 the previous, 1 the next). */
    void step (PellmoraAudioProcessor& processor, int places);

    static constexpr const char* editedSuffix = " (edited)";

private:
    struct Entry
    {
        juce::String name;
        int factoryIndex;   // -1 for one of the player's, at userPresetIndex
        size_t userPresetIndex;
    };

    std::vector<Entry> listPresets (const std::vector<UserPreset>& userPresets) const;

    PresetInUse presetInUse;
    juce::String lastPlayed;

    JUCE_DECLARE_NON_COPYABLE (PresetStepper)
};
