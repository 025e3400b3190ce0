#pragma once

#include "ParameterTable.h"

#include <array>
#include <cstddef>

/** The factory presets: the one list that the preset writer turns into .vstpreset files, the
    preset test checks them against, and the demo renders from. Plain values as the parameters
    take them: "amp_model" 0 Clean, 1 Full, 2 Hi-Gain; "cab" 0 "1x12 Vintage", 1 "2x12 Blue",
    2 "2x12 Match", 3 "4x12 Modern", 4 "4x12 Green", 5 "4x12 V30", 6 "Open Back", 7 "Studio IR";
    the knobs 0 to 10. Every preset leaves "bypass" off.

    Volumes are set so the presets play at about the same loudness (the demo DI phrase comes out
    at -22 to -21 dBFS RMS through each): the Clean voice adds little gain of its own, so it needs
    more Gain and Volume than the others.
    Free of JUCE, as the parameter table is: the VST3 and LV2 test hosts read it too. */
struct FactoryPreset
{
    const char* name;
    int ampModel;
    float bass, mid, treble, gain;
    int cab;
    float volume;
};

inline constexpr FactoryPreset factoryPresets[] {
    //  name                  amp  bass  mid   treble gain  cab  volume
    { "Clean Sparkle",        0,   4.5f, 5.0f, 7.0f,  5.5f, 1,   10.0f },
    { "Warm Jazz Clean",      0,   6.5f, 5.5f, 3.5f,  5.5f, 0,   10.0f },
    { "Studio Direct Clean",  0,   5.0f, 5.0f, 6.0f,  4.5f, 7,   8.0f },
    { "Edge of Break-up",     1,   5.0f, 6.0f, 6.0f,  3.5f, 2,   6.0f },
    { "Classic Crunch",       1,   5.5f, 6.5f, 6.0f,  6.0f, 4,   5.5f },
    { "Blues Drive",          1,   5.0f, 7.0f, 5.0f,  5.0f, 6,   6.0f },
    { "Tight Rhythm",         2,   5.5f, 4.0f, 6.5f,  6.5f, 5,   6.5f },
    { "Singing Lead",         2,   5.0f, 6.5f, 5.5f,  8.5f, 3,   6.0f },
    { "Modern Metal",         2,   6.5f, 3.0f, 7.0f,  7.5f, 5,   7.0f },
};

inline constexpr std::size_t numFactoryPresets = sizeof (factoryPresets) / sizeof (factoryPresets[0]);

/** One parameter of a preset: its ID and the plain value it takes. */
struct PresetParameterValue
{
    const char* parameterID;
    float plainValue;
};

/** All eight parameters of a preset, in the plug-in's parameter order, so a preset stands on
    its own whatever was set before it. */
inline constexpr std::array<PresetParameterValue, parameterTable.size()> getParameterValues (const FactoryPreset& preset)
{
    return { { { ParameterId::ampModel, (float) preset.ampModel },
               { ParameterId::bass,     preset.bass },
               { ParameterId::mid,      preset.mid },
               { ParameterId::treble,   preset.treble },
               { ParameterId::gain,     preset.gain },
               { ParameterId::cab,      (float) preset.cab },
               { ParameterId::volume,   preset.volume },
               { ParameterId::bypass,   0.0f } } };
}
