#include "AmpCompressor.h"

#include <algorithm>
#include <cmath>

void AmpCompressor::prepare (const juce::dsp::ProcessSpec& processSetup)
{
    sampleRate = processSetup.sampleRate;
    envelopeStates.assign (processSetup.numChannels, 0.0f);
    envelope.assign (juce::jmax ((size_t) 1, (size_t) processSetup.maximumBlockSize), 0.0f);
    setAttack (attackMs);
    setRelease (releaseMs);
}

void AmpCompressor::reset() noexcept
{
    std::fill (envelopeStates.begin(), envelopeStates.end(), 0.0f);
}

bool AmpCompressor::isAtRest() const noexcept
{
    return std::all_of (envelopeStates.begin(), envelopeStates.end(), [] (float state) { return state == 0.0f; });
}

void AmpCompressor::setThreshold (float thresholdDb) noexcept
{
    threshold = juce::Decibels::decibelsToGain (thresholdDb, -200.0f);
    thresholdInverse = 1.0f / threshold;
}

void AmpCompressor::setRatio (float ratio) noexcept
{
    gainExponent = 1.0f / ratio - 1.0f;
}

void AmpCompressor::setAttack (float newAttackMs) noexcept
{
    attackMs = newAttackMs;
    attackSmoothing = smoothingFor (attackMs);
}

void AmpCompressor::setRelease (float newReleaseMs) noexcept
{
    releaseMs = newReleaseMs;
    releaseSmoothing = smoothingFor (releaseMs);
}

// JUCE's BallisticsFilter coefficient, computed the same way in double and rounded to float.
float AmpCompressor::smoothingFor (float timeMs) const noexcept
{
    const auto expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
    return timeMs < 1.0e-3f ? 0.0f : (float) std::exp (expFactor / timeMs);
}

void AmpCompressor::process (juce::dsp::AudioBlock<float>& block, float makeUpGain) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), envelopeStates.size());
    const auto numSamples = (int) block.getNumSamples();
    const auto chunk = (int) envelope.size();

    for (size_t channel = 0; channel < numChannels; ++channel)
        for (int start = 0; start < numSamples; start += chunk)
            processChannel (block.getChannelPointer (channel) + start, juce::jmin (chunk, numSamples - start),
                            envelopeStates[channel], makeUpGain);
}

void AmpCompressor::processChannel (float* samples, int numSamples, float& envelopeState, float makeUpGain) noexcept
{
    // The peak envelope: each sample depends on the one before, so this part stays scalar.
    auto level = envelopeState;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto input = std::abs (samples[i]);
        const auto smoothing = input > level ? attackSmoothing : releaseSmoothing;
        level = input + smoothing * (level - input);
        envelope[(size_t) i] = level;
    }

    envelopeState = level;

    // The gains, with the make-up gain in the same pass; powf only where the envelope is above
    // the threshold. The C library's powf keeps every sample exactly as JUCE's compressor gives it.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = envelope[(size_t) i] < threshold ? 1.0f
                                                           : std::pow (envelope[(size_t) i] * thresholdInverse, gainExponent);
        samples[i] = (gain * samples[i]) * makeUpGain;
    }
}
