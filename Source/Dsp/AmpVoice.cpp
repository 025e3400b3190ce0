#include "AmpVoice.h"
#include "AmpStageKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace
{
// The Full and Hi-Gain voices share their gain staging and differ in drive scale only.
float driveBaseOfFullAndHiGain (float gain) noexcept
{
    return 0.5f + 5.5f * juce::jlimit (0.0f, 10.0f, gain);
}
}

AmpVoiceSettings computeAmpVoiceSettings (AmpVoice voice, float gain) noexcept
{
    const auto c = juce::jlimit (0.0f, 1.0f, gain / 10.0f);

    if (voice == AmpVoice::clean)
        return { juce::jmap (std::pow (c, 2.1f), 0.88f, 2.4f),
                 1.6f * juce::jmap (std::pow (c, 2.4f), 0.32f, 6.0f),
                 0.06f + 0.14f * c,
                 1.0f };

    const auto inputGain = (1.7f * gain) / 10.0f + 0.7f;

    if (voice == AmpVoice::full)
        return { inputGain, 2.7f * driveBaseOfFullAndHiGain (gain), 0.35f, std::pow (10.0f, 0.125f) };

    return { inputGain, 4.0f * driveBaseOfFullAndHiGain (gain), 0.0f, std::pow (10.0f, 0.25f) };
}

void applyAmpWaveshaper (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples) noexcept
{
    // A gain of exactly 1 changes no sample, so this is the waveshaper alone.
    waveshapeBlock (voice, settings, 1.0f, samples, numSamples);
}

void applyInputGainAndWaveshaper (AmpVoice voice, const AmpVoiceSettings& settings, float* samples, int numSamples) noexcept
{
    // The standard chain keeps the C library's tanhf: the float IIR filters after the waveshaper
    // turn even a one-unit-in-the-last-place change of one sample into output differences of up
    // to 2e-4 at high Bass, Treble and Volume settings, beyond what the sound may move.
    waveshapeSamples (voice, settings, settings.inputGain, samples, numSamples);
}

float volumeKnobToGain (float volume) noexcept
{
    return juce::Decibels::decibelsToGain ((volume * 30.0f) / 10.0f - 24.0f);
}
