#include "AmpCompressor.h"

#include <algorithm>
#include <cmath>
#include <tuple>

void AmpCompressor::prepare (const juce::dsp::ProcessSpec& processSetup)
{
    sampleRate = processSetup.sampleRate;
    envelopeStates.assign (processSetup.numChannels, 0.0f);
    detectorHistories.assign (processSetup.numChannels, DetectorHistory {});
    envelope.assign (juce::jmax ((size_t) 1, (size_t) processSetup.maximumBlockSize), 0.0f);
    halfwayValues.assign (envelope.size(), 0.0f);
    detectorInput.assign (envelope.size() + std::tuple_size<DetectorHistory>::value, 0.0f);
    setAttack (attackMs);
    setRelease (releaseMs);
}

void AmpCompressor::reset() noexcept
{
    std::fill (envelopeStates.begin(), envelopeStates.end(), 0.0f);
    std::fill (detectorHistories.begin(), detectorHistories.end(), DetectorHistory {});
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
    attackSmoothing = smoothingFor (attackMs, sampleRate);
    attackSmoothingAtTwiceTheRate = smoothingFor (attackMs, 2.0 * sampleRate);
}

void AmpCompressor::setRelease (float newReleaseMs) noexcept
{
    releaseMs = newReleaseMs;
    releaseSmoothing = smoothingFor (releaseMs, sampleRate);
    releaseSmoothingAtTwiceTheRate = smoothingFor (releaseMs, 2.0 * sampleRate);
}

// JUCE's BallisticsFilter coefficient, computed the same way in double and rounded to float.
float AmpCompressor::smoothingFor (float timeMs, double rate) const noexcept
{
    const auto expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / rate;
    return timeMs < 1.0e-3f ? 0.0f : (float) std::exp (expFactor / timeMs);
}

void AmpCompressor::process (juce::dsp::AudioBlock<float>& block, float makeUpGain, bool betweenSamples) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), envelopeStates.size());
    const auto numSamples = (int) block.getNumSamples();
    const auto chunk = (int) envelope.size();

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        for (int start = 0; start < numSamples; start += chunk)
        {
            auto* samples = block.getChannelPointer (channel) + start;
            const auto length = juce::jmin (chunk, numSamples - start);

            if (betweenSamples)
            {
                followAtTwiceTheRate (samples, length, envelopeStates[channel], detectorHistories[channel]);
            }
            else
            {
                followOnTheSamples (samples, length, envelopeStates[channel]);
                remember (detectorHistories[channel], samples, length);   // for a switch to high quality
            }

            applyGains (samples, length, makeUpGain);
        }
    }
}

void AmpCompressor::remember (DetectorHistory& history, const float* samples, int numSamples) noexcept
{
    const auto kept = (int) history.size() - juce::jmin ((int) history.size(), numSamples);
    std::copy (history.end() - kept, history.end(), history.begin());
    std::copy (samples + numSamples - ((int) history.size() - kept), samples + numSamples, history.begin() + kept);
}

// The peak envelope: each sample depends on the one before, so this part stays scalar.
void AmpCompressor::followOnTheSamples (const float* samples, int numSamples, float& envelopeState) noexcept
{
    auto level = envelopeState;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto input = std::abs (samples[i]);
        const auto smoothing = input > level ? attackSmoothing : releaseSmoothing;
        level = input + smoothing * (level - input);
        envelope[(size_t) i] = level;
    }

    envelopeState = level;
}

// Rectifying folds: |x| has harmonics far above the signal's own, and at the host rate those fold
// into the envelope as slow ripples (beats of the waveform's peaks against the sample grid, tones
// below the note), which the gain then imprints on the sound as inharmonic sidebands. Followed at
// twice the rate, on every sample and on the value halfway to the next (an eight-tap windowed
// sinc), those harmonics land an octave higher, where the attack and release smoothing removes
// them before the envelope is read back at the host rate. The envelope is late by three and a
// half samples, the interpolator's reach; the gain is still applied to the sample as it is.
void AmpCompressor::followAtTwiceTheRate (const float* samples, int numSamples, float& envelopeState,
                                          DetectorHistory& history) noexcept
{
    // sinc (k + 1/2) under a Hann window four samples wide each side, summing to one.
    constexpr float halfway[] { 0.61053f, -0.14626f, 0.03918f, -0.00345f };
    constexpr auto reach = (int) std::tuple_size<DetectorHistory>::value;

    // heard[j] is the input sample j - reach: the history, then this block.
    auto* heard = detectorInput.data();
    std::copy (history.begin(), history.end(), heard);
    std::copy (samples, samples + numSamples, heard + reach);

    // The values halfway between heard[i + 3] and heard[i + 4], in a loop of their own that
    // vectorises; the envelope's recursion then runs over both.
    for (int i = 0; i < numSamples; ++i)
        halfwayValues[(size_t) i] = halfway[0] * (heard[i + 3] + heard[i + 4]) + halfway[1] * (heard[i + 2] + heard[i + 5])
                                   + halfway[2] * (heard[i + 1] + heard[i + 6]) + halfway[3] * (heard[i] + heard[i + 7]);

    auto level = envelopeState;

    const auto follow = [&level, this] (float input)
    {
        const auto smoothing = input > level ? attackSmoothingAtTwiceTheRate : releaseSmoothingAtTwiceTheRate;
        level = input + smoothing * (level - input);
    };

    for (int i = 0; i < numSamples; ++i)
    {
        follow (std::abs (heard[i + 3]));
        follow (std::abs (halfwayValues[(size_t) i]));
        envelope[(size_t) i] = level;
    }

    envelopeState = level;
    std::copy (heard + numSamples, heard + numSamples + reach, history.begin());
}

// The gains, with the make-up gain in the same pass; powf only where the envelope is above the
// threshold. The C library's powf keeps every sample exactly as JUCE's compressor gives it.
void AmpCompressor::applyGains (float* samples, int numSamples, float makeUpGain) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto gain = envelope[(size_t) i] < threshold ? 1.0f
                                                           : std::pow (envelope[(size_t) i] * thresholdInverse, gainExponent);
        samples[i] = (gain * samples[i]) * makeUpGain;
    }
}
