#pragma once

#include "AmpWaveshapers.h"

#include <array>

/** Input gain, drive, hardness and make-up gain for a voice at a Gain knob value of 0 to 10. */
AmpVoiceSettings computeAmpVoiceSettings (AmpVoice voice, float gain) noexcept;

/** Replaces every sample by the voice's waveshaper output, a vector of samples at a time with
    xsimd's vectorised tanh on the widest instruction set the processor has (within a few float
    roundings of shapeCleanSample and its siblings). For stages that are not held sample for
    sample to the reference renders, such as an oversampled one. */
void applyAmpWaveshaper (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples) noexcept;

/** The standard chain's input gain and waveshaper in one pass over the samples, with the C
    library's tanhf: exactly multiplying every sample by settings.inputGain and then shaping it. */
void applyInputGainAndWaveshaper (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples) noexcept;

/** Compressor setting of a voice, applied to the chain's compressor every block. */
struct AmpVoiceDynamics
{
    float thresholdDb;
    float ratio;
    float attackMs;
    float releaseMs;
};

/** One row per voice, in the order of AmpVoice. */
inline constexpr std::array<AmpVoiceDynamics, 3> ampVoiceDynamics {{
    { -10.0f, 1.45f, 10.0f, 100.0f },   // Clean
    { -11.0f, 2.0f,   6.0f, 110.0f },   // Full
    { -14.0f, 2.6f,   4.0f, 140.0f },   // Hi-Gain
}};

inline const AmpVoiceDynamics& dynamicsForAmpVoice (AmpVoice voice) noexcept
{
    return ampVoiceDynamics[static_cast<size_t> (voice)];
}

/** Output level: Volume 0..10 maps linearly onto -24..+6 dB. */
float volumeKnobToGain (float volume) noexcept;
