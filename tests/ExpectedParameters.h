#pragma once

/** The eight parameters every format must show, in the order hosts list them, with their plain
    defaults. Knobs run from 0 to 10; a choice or switch has numSteps values from 0 upwards.
    Free of JUCE, so the LV2 host test can check its own bundle against it too. Written out here
    rather than read from the plug-in's parameter table: this is what hosts rely on, held against
    whatever the table builds. */
struct ParameterRow
{
    const char* id;
    const char* name;
    float defaultValue;
    int numSteps;   // 0: continuous

    constexpr float getMaximum() const noexcept { return numSteps == 0 ? 10.0f : (float) (numSteps - 1); }
};

inline constexpr ParameterRow expectedParameters[] {
    { "amp_model", "Amp Model", 0.0f, 3 },
    { "bass", "Bass", 5.0f, 0 },
    { "mid", "Mid", 5.0f, 0 },
    { "treble", "Treble", 5.0f, 0 },
    { "gain", "Gain", 4.0f, 0 },
    { "cab", "Cab", 1.0f, 8 },
    { "volume", "Volume", 7.0f, 0 },
    { "bypass", "Bypass", 0.0f, 2 },
};
