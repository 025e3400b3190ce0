#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

/** The nine amp settings of the reference renders (README.md beside this file): channel i of a
    reference file is setting i, rendered through "Studio IR"'s voicing filters, so only the amp
    stage and the filters are compared. Free of JUCE: the VST3 test host reads it too. */
struct ReferenceAmpSetting
{
    const char* name;
    float ampModel, gain, bass, mid, treble, volume;
};

inline constexpr ReferenceAmpSetting referenceAmpSettings[] {
    { "CleanLow",   0, 2.0f,  3.0f, 7.0f,  4.0f, 5.0f },
    { "CleanMid",   0, 5.0f,  5.0f, 5.0f,  5.0f, 7.0f },
    { "CleanHigh",  0, 10.0f, 10.0f, 0.0f, 10.0f, 10.0f },
    { "FullLow",    1, 2.0f,  3.0f, 7.0f,  4.0f, 5.0f },
    { "FullMid",    1, 5.0f,  5.0f, 5.0f,  5.0f, 7.0f },
    { "FullHigh",   1, 10.0f, 10.0f, 0.0f, 10.0f, 10.0f },
    { "HiGainLow",  2, 2.0f,  3.0f, 7.0f,  4.0f, 5.0f },
    { "HiGainMid",  2, 5.0f,  5.0f, 5.0f,  5.0f, 7.0f },
    { "HiGainHigh", 2, 10.0f, 10.0f, 0.0f, 10.0f, 10.0f },
};

/** How far a render lies from its reference channel, summed over as many pieces as it takes. */
struct ReferenceDifference
{
    double differenceEnergy = 0.0, referenceEnergy = 0.0;
    float largestDifference = 0.0f;

    void add (const float* rendered, const float* expected, std::size_t numSamples)
    {
        for (std::size_t i = 0; i < numSamples; ++i)
        {
            const auto difference = rendered[i] - expected[i];
            differenceEnergy += (double) difference * difference;
            referenceEnergy += (double) expected[i] * expected[i];
            largestDifference = std::max (largestDifference, std::abs (difference));
        }
    }

    double relativeRms() const   { return std::sqrt (differenceEnergy / referenceEnergy); }

    /** What the tests print, so a run shows how close it came. */
    void print (const char* settingName) const
    {
        std::cout << settingName << ": relative RMS difference " << relativeRms() << ", largest sample difference "
                  << largestDifference << std::endl;
    }
};
