#pragma once

#include "MessageThreadWork.h"
#include "PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <chrono>
#include <thread>

/** Waits, for at most ten seconds, until the design's render thread has left its newest response
    in the mailbox, so the next block takes it: a test decides when the render has finished, the
    way a host would see it finish between two blocks. */
inline bool waitForDesignedResponse (PellmoraAudioProcessor& processor)
{
    for (int waited = 0; waited < 10000; ++waited)
    {
        if (processor.isImpulseResponseWaiting())
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return false;
}

/** A 200 Hz sine at -12 dBFS on both channels, continuing from sample start. */
inline void fillWithSine (juce::AudioBuffer<float>& block, juce::int64 start, double sampleRate)
{
    const auto amplitude = juce::Decibels::decibelsToGain (-12.0f);

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const auto value = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 200.0 * (double) (start + i) / sampleRate);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.setSample (channel, i, value);
    }
}
