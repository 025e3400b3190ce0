#pragma once

#include "AmpQuality.h"
#include "PluginProcessor.h"

#include <vector>

/** The player's own presets. Each is the plug-in's state block exactly as getStateInformation
    writes it (what a host keeps in a project), in a file of its own named after the preset,
    in the "presets" folder of the player's data folder: ~/.local/share/pellmora/presets
    ($XDG_DATA_HOME honoured), %APPDATA%\PELLMORA\presets on Windows.

    A file there that is damaged, or that is not a PELLMORA state, is listed as unusable and is
    never handed to the processor. Everything here runs on the message thread. */
struct UserPreset
{
    juce::String name;      // the file's name without its extension
    juce::File file;
    juce::MemoryBlock state;

    /** The eight parameters the state sets, as plain values; empty for an unusable file. */
    std::vector<std::pair<juce::String, float>> parameterValues;
    AmpQuality quality = AmpQuality::standard;

    bool isUsable() const noexcept    { return ! parameterValues.empty(); }
};

/** The folder the presets are kept in; nothing on disk is read or created. */
juce::File getUserPresetFolder();

/** How a preset's file name ends. */
extern const char* const userPresetFileExtension;

/** Every preset file in the folder, usable or not, in the order of their names (case ignored).
    What a usable state sets is judged by the processor's own parameter tree. */
std::vector<UserPreset> findUserPresets (const juce::AudioProcessorValueTreeState& parameters);

/** Reads one preset file; an unusable one keeps its name and file, and nothing else. */
UserPreset readUserPreset (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters);

/** The usable or unusable preset of that name (case ignored), or nullptr. */
const UserPreset* findUserPresetNamed (const std::vector<UserPreset>& presets, const juce::String& name);

/** Saves the processor's state as the preset of that name, replacing one of the same name.
    The name becomes a file name: characters no file name may hold are left out. */
juce::Result saveUserPreset (PellmoraAudioProcessor& processor, const juce::String& name);

/** Moves the preset's file to the desktop's trash, or deletes it where there is none. */
bool deleteUserPreset (const UserPreset& preset);

/** Restores the preset's state, as a host restores a project; an unusable preset changes nothing. */
void applyUserPreset (PellmoraAudioProcessor& processor, const UserPreset& preset);

/** Whether all eight parameters are at the preset's values now (as a factory preset is ticked). */
bool isAtUserPreset (const PellmoraAudioProcessor& processor, const UserPreset& preset);
