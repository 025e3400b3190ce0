/*
 * Turns blocks of samples into levels, and levels into what a meter shows. measure() publishes
 * peak and RMS per channel through atomics, read() collects them and restarts the peaks, and
 * MeterBallistics::update() converts a reading to decibels and applies the fall, hold and clip
 * times. Call prepare() before measure(): until then the coefficient of 1 makes the RMS follow the
 * last sample alone.
 */
#include "LevelMeasurement.h"

#include <cmath>

void LevelMeasurement::prepare (double sampleRate) noexcept
{
    // One-pole smoothing: at 48000 Hz the time constant is 14400 samples and the coefficient about
    // 0.00007, so a steady signal reaches 63 % of its mean square after 0.3 s.
    rmsCoefficient = sampleRate > 0.0 ? (float) (1.0 - std::exp (-1.0 / (rmsIntegrationSeconds * sampleRate))) : 1.0f;
    meanSquare.fill (0.0f);

    for (auto& level : rmsLevel)
        level.store (0.0f);
}

void LevelMeasurement::measure (const float* const* channels, int numChannels, int numSamples) noexcept
{
    const auto measured = juce::jmin (numChannels, maxChannels);
    channelsMeasured.store (measured, std::memory_order_relaxed);

    for (int channel = 0; channel < measured; ++channel)
    {
        const auto* samples = channels[channel];

        if (samples == nullptr)
            continue;

        auto peak = 0.0f;
        auto ms = meanSquare[(size_t) channel];

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            peak = juce::jmax (peak, std::abs (x));
            ms += rmsCoefficient * (x * x - ms);
        }

        meanSquare[(size_t) channel] = ms;
        // The mean square carries over between blocks; the root is needed only for publishing.
        rmsLevel[(size_t) channel].store (std::sqrt (ms), std::memory_order_relaxed);

        // The reader only ever lowers the value to zero: a raise lost to it is a peak it has just taken.
        auto& highest = peakSinceRead[(size_t) channel];
        auto seen = highest.load (std::memory_order_relaxed);

        // A failed exchange reloads seen, so the loop ends once this peak is stored or one at
        // least as high is there.
        while (peak > seen && ! highest.compare_exchange_weak (seen, peak, std::memory_order_relaxed))
        {
        }
    }
}

LevelMeasurement::Reading LevelMeasurement::read() noexcept
{
    Reading reading;
    reading.numChannels = channelsMeasured.load (std::memory_order_relaxed);

    for (size_t channel = 0; channel < (size_t) maxChannels; ++channel)
    {
        // Taking and zeroing in one step leaves no gap in which a new peak could be wiped unread.
        reading.peak[channel] = peakSinceRead[channel].exchange (0.0f, std::memory_order_relaxed);
        reading.rms[channel] = rmsLevel[channel].load (std::memory_order_relaxed);
    }

    return reading;
}

//==============================================================================
float MeterBallistics::toDecibels (float amplitude) noexcept
{
    return juce::jmax (floorDecibels, juce::Decibels::gainToDecibels (amplitude, floorDecibels));
}

void MeterBallistics::update (const LevelMeasurement::Reading& reading, double nowSeconds) noexcept
{
    // Zero on the first update, and if the clock steps back, so the bar never rises through a
    // negative fall.
    const auto elapsed = hasUpdated ? (float) juce::jmax (0.0, nowSeconds - lastUpdate) : 0.0f;
    lastUpdate = nowSeconds;
    hasUpdated = true;
    numChannels = reading.numChannels;

    for (size_t index = 0; index < channels.size(); ++index)
    {
        auto& channel = channels[index];
        const auto peak = toDecibels (reading.peak[index]);

        channel.rmsDecibels = toDecibels (reading.rms[index]);
        // From -10 dB, half a second of silence lowers the bar by 12 dB to -22 dB; a louder peak
        // lifts it at once.
        channel.peakDecibels = juce::jmax (peak, channel.peakDecibels - peakFallDecibelsPerSecond * elapsed);

        // An equal peak renews the hold; an expired one gives way to the present peak, however
        // low.
        if (peak >= channel.heldPeakDecibels || nowSeconds - channel.heldSince >= holdSeconds)
        {
            channel.heldPeakDecibels = peak;
            channel.heldSince = nowSeconds;
        }

        // A converter delivers nothing above full scale: a sample there is one that clipped.
        if (reading.peak[index] >= 1.0f)
        {
            channel.clipped = true;
            channel.clippedAt = nowSeconds;
        }
        else if (channel.clipped && nowSeconds - channel.clippedAt >= holdSeconds)
        {
            channel.clipped = false;
        }
    }
}

void MeterBallistics::clearHolds() noexcept
{
    for (auto& channel : channels)
    {
        // Drops to the bar, which may still be falling, rather than to the floor.
        channel.heldPeakDecibels = channel.peakDecibels;
        channel.heldSince = lastUpdate;
        channel.clipped = false;
    }
}
