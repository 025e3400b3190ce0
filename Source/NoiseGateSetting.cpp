#include "NoiseGateSetting.h"

namespace
{
struct NoiseGateRow
{
    NoiseGateSetting setting;
    const char* name;
    const char* propertyText;
    float closeLevelDb;
};

// Where each strength closes, against a DI at a healthy level (played notes peak around -6 dBFS,
// and the demo phrase's quietest 10 ms stays above -35 dBFS): Light only takes the hiss of a
// quiet humbucker well below any note's tail, Heavy the hum and hiss of a noisy single-coil
// between phrases, at the price of the last part of a long tail.
constexpr NoiseGateRow noiseGateRows[] {
    { NoiseGateSetting::off,    "Off",    "off",    0.0f },
    { NoiseGateSetting::light,  "Light",  "light",  -72.0f },
    { NoiseGateSetting::medium, "Medium", "medium", -62.0f },
    { NoiseGateSetting::heavy,  "Heavy",  "heavy",  -52.0f },
};

const NoiseGateRow& rowOf (NoiseGateSetting setting) noexcept
{
    for (const auto& row : noiseGateRows)
        if (row.setting == setting)
            return row;

    return noiseGateRows[0];
}
}

const juce::Identifier noiseGateProperty { "gate" };

juce::String getNoiseGateName (NoiseGateSetting setting)          { return rowOf (setting).name; }
juce::String noiseGateToPropertyText (NoiseGateSetting setting)   { return rowOf (setting).propertyText; }
float getNoiseGateCloseLevelDb (NoiseGateSetting setting) noexcept { return rowOf (setting).closeLevelDb; }

NoiseGateSetting noiseGateFromPropertyText (const juce::String& text)
{
    for (const auto& row : noiseGateRows)
        if (text == row.propertyText)
            return row.setting;

    return NoiseGateSetting::off;
}
