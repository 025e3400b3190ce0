#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

/** What a noise gate is tried with: a plucked note that dies away at a steady rate, as a string
    does, and the hiss of a pickup and its cable. Both seeded, so every run hears the same. */

/** A plucked string: a pick's 1 ms attack, then harmonics of the note dying away at the given
    rate, the higher ones faster, from a peak near peakDb. The same in every channel. */
inline juce::AudioBuffer<float> makePluck (int numChannels, double sampleRate, double seconds, float peakDb,
                                           float decayDbPerSecond, double frequency = 110.0)
{
    const auto numSamples = (int) (seconds * sampleRate);
    const auto peak = juce::Decibels::decibelsToGain (peakDb);
    juce::AudioBuffer<float> pluck (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = (double) i / sampleRate;
        const auto attack = juce::jmin (1.0, t / 0.001);
        auto sample = 0.0;

        for (int harmonic = 1; harmonic <= 4; ++harmonic)
        {
            const auto decayDb = decayDbPerSecond * (1.0 + 0.25 * (harmonic - 1)) * t;
            sample += std::sin (juce::MathConstants<double>::twoPi * frequency * harmonic * t)
                      * std::pow (10.0, -decayDb / 20.0) / harmonic;
        }

        for (int channel = 0; channel < numChannels; ++channel)
            pluck.setSample (channel, i, (float) (peak * attack * sample / 1.6));
    }

    return pluck;
}

/** White noise of the given RMS level in every channel, each channel its own. */
inline juce::AudioBuffer<float> makeHiss (int numChannels, int numSamples, float rmsDb, juce::int64 seed = 99)
{
    juce::Random random (seed);
    const auto amplitude = juce::Decibels::decibelsToGain (rmsDb) * std::sqrt (3.0f);
    juce::AudioBuffer<float> hiss (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            hiss.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return hiss;
}

/** The RMS level of a stretch of one channel, in dBFS; -200 for digital silence. */
inline float levelDb (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples)
{
    return juce::Decibels::gainToDecibels (buffer.getRMSLevel (channel, start, numSamples), -200.0f);
}
