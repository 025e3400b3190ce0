#pragma once

#include <cmath>

/** The per-block numbers of one amp voice: 0 "Clean", 1 "Full", anything else "Hi-Gain". */
struct AmpVoiceSettings
{
    float inputGain;
    float drive;
    float hardness;     // only the Clean voice varies it; Full uses a constant, Hi-Gain none
    float makeupGain;
};

/** One sample through the voice's waveshaper; the shapers have no memory. The block kernels
    repeat exactly these float operations, a vector of samples at a time. */
inline float shapeCleanSample (float x, float drive, float hardness) noexcept
{
    return 1.2f * std::tanh (((std::abs (x) * hardness + 1.0f) * x) * drive * 0.55f);
}

inline float shapeFullSample (float x, float drive) noexcept
{
    return 1.2f * std::tanh (((std::abs (x) * 0.35f + 1.0f) * x) * drive * 0.5f);
}

inline float shapeHiGainSample (float x, float drive) noexcept
{
    return 1.35f * std::tanh (1.6f * std::tanh ((x * drive) * 0.45f));
}
