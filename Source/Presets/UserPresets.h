#pragma once

#include "PluginProcessor.h"

#include <vector>

/** The player's own presets. Each is the plug-in's state block as getStateInformation writes
    it (what a host keeps in a project), with the preset's name as the player typed it on the
    root element, in a file of its own in the "presets" folder of the player's data folder:
    ~/.local/share/pellmora/presets ($XDG_DATA_HOME honoured), %APPDATA%\PELLMORA\presets on
    Windows. The file is named after the preset as far as file names allow (UserPresetNames.h);
    a file without a name inside (as the first ones were saved) is known by its file name.

    Names are unique without regard to case: saving a name that is there replaces that preset.
    A file that is damaged, or that is not a PELLMORA state, is listed as unusable and is never
    handed to the processor. Everything here runs on the message thread. */
struct UserPreset
{
    juce::String name;
    juce::File file;

    /** The whole state the preset plays, as the processor takes it (without the name); the
        processor alone reads what it holds beside the parameters. Empty for an unusable file. */
    juce::MemoryBlock state;

    /** The eight parameters the state sets, as plain values; empty for an unusable file. */
    std::vector<std::pair<juce::String, float>> parameterValues;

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

/** The usable or unusable preset of that name (made as makeUserPresetName makes it, case
    ignored; of two files that differ only in case, the one with the case typed), or nullptr. */
const UserPreset* findUserPresetNamed (const std::vector<UserPreset>& presets, const juce::String& name);

/** Saves the processor's state as the preset of that name. A preset of the same name (case
    ignored) is replaced in its own file, which then carries the name as typed now; a new name
    gets a file of its own, never one that another preset holds. */
juce::Result saveUserPreset (PellmoraAudioProcessor& processor, const juce::String& name);

/** Moves the preset's file to the desktop's trash, or deletes it where there is none. */
bool deleteUserPreset (const UserPreset& preset);

/** Restores the preset's state, as a host restores a project; an unusable preset changes nothing. */
void applyUserPreset (PellmoraAudioProcessor& processor, const UserPreset& preset);

/** Whether all eight parameters are at the preset's values now (as a factory preset is ticked). */
bool isAtUserPreset (const PellmoraAudioProcessor& processor, const UserPreset& preset);
