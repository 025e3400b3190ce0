#pragma once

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
