// The app's meters: what the audio callback measures of real audio (peaks, RMS, both channels of
// a stereo input) and what the strip makes of it over time, on a clock the test sets.

#include "Standalone/LevelMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

/** Sines of these amplitudes, one per channel, fed to the measurement block by block. */
void feedSines (LevelMeasurement& measurement, double rate, int blockSize, double seconds,
                std::vector<float> amplitudes, double frequency = 997.0)
{
    const auto numChannels = (int) amplitudes.size();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    const auto total = (int) (seconds * rate);

    for (int start = 0; start < total; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, total - start);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < length; ++i)
                block.setSample (channel, i, amplitudes[(size_t) channel]
                                                 * (float) std::sin (2.0 * pi * frequency * (start + i) / rate));

        measurement.measure (block.getArrayOfReadPointers(), numChannels, length);
    }
}

LevelMeasurement::Reading readingOf (float peak, float rms)
{
    LevelMeasurement::Reading reading;
    reading.numChannels = 1;
    reading.peak[0] = peak;
    reading.rms[0] = rms;
    return reading;
}

struct Run
{
    double rate;
    int block;
};

void PrintTo (const Run& run, std::ostream* out) { *out << run.rate << " Hz, " << run.block << " samples"; }

class EveryRate : public ::testing::TestWithParam<Run> {};
} // namespace

// A stereo input with a -6 dBFS sine on the left and a -18 dBFS one on the right reads as
// exactly that on two channels: peaks -6.02 and -18.06 dBFS, RMS 3 dB below each.
TEST_P (EveryRate, ReadsPeakAndRmsOfEachChannelOfAStereoInput)
{
    const auto [rate, blockSize] = GetParam();
    LevelMeasurement measurement;
    measurement.prepare (rate);
    feedSines (measurement, rate, blockSize, 2.0, { 0.5f, 0.125f });

    const auto reading = measurement.read();
    ASSERT_EQ (reading.numChannels, 2);

    for (const auto& [channel, amplitude] : { std::pair { 0, 0.5f }, std::pair { 1, 0.125f } })
    {
        const auto peak = juce::Decibels::gainToDecibels (amplitude);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (reading.peak[(size_t) channel]), peak, 0.01) << "channel " << channel;
        EXPECT_NEAR (juce::Decibels::gainToDecibels (reading.rms[(size_t) channel]), peak - 3.0103, 0.1) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EveryRate,
                          ::testing::Values (Run { 44100, 512 }, Run { 48000, 1 }, Run { 48000, 128 },
                                             Run { 96000, 333 }, Run { 192000, 4096 }));

// The window looks about 60 times a second, the audio runs hundreds of blocks meanwhile: a
// peak in one of them is read, once, and the next read starts again from what plays now.
TEST (LevelMeasurement, KeepsAPeakBetweenTwoReadsAndStartsAgainAfterIt)
{
    LevelMeasurement measurement;
    measurement.prepare (48000.0);
    feedSines (measurement, 48000.0, 128, 0.5, { 0.01f });

    juce::AudioBuffer<float> spike (1, 128);
    spike.clear();
    spike.setSample (0, 64, -0.8f);
    measurement.measure (spike.getArrayOfReadPointers(), 1, 128);
    feedSines (measurement, 48000.0, 128, 0.1, { 0.01f });

    EXPECT_FLOAT_EQ (measurement.read().peak[0], 0.8f);

    feedSines (measurement, 48000.0, 128, 0.1, { 0.01f });
    const auto next = measurement.read();
    EXPECT_NEAR (next.peak[0], 0.01f, 1.0e-4f);
    EXPECT_EQ (next.numChannels, 1) << "a mono input is one channel";
}

// A clipped sine (what an interface delivers when its gain is too high) lights the clip mark,
// which holds for two seconds of quiet playing and then goes; a peak just below full scale
// never lights it.
TEST (MeterBallistics, ClipMarkHoldsTwoSecondsAfterRealClippingAndOnlyAfterIt)
{
    for (const auto& [amplitude, clips] : { std::pair { 1.5f, true }, std::pair { 0.99f, false } })
    {
        SCOPED_TRACE (amplitude);
        LevelMeasurement measurement;
        measurement.prepare (48000.0);
        MeterBallistics meter;

        juce::AudioBuffer<float> block (1, 480);

        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, juce::jlimit (-1.0f, 1.0f, amplitude * (float) std::sin (2.0 * pi * 100.0 * i / 48000.0)));

        measurement.measure (block.getArrayOfReadPointers(), 1, block.getNumSamples());
        meter.update (measurement.read(), 10.0);
        EXPECT_EQ (meter.getChannel (0).clipped, clips);

        // Sixty frames a second of quiet playing.
        for (int frame = 1; frame <= 150; ++frame)
        {
            feedSines (measurement, 48000.0, 128, 1.0 / 60.0, { 0.05f });
            const auto now = 10.0 + frame / 60.0;
            meter.update (measurement.read(), now);

            if (now < 10.0 + MeterBallistics::holdSeconds - 0.01)
            {
                ASSERT_EQ (meter.getChannel (0).clipped, clips) << "at " << now - 10.0 << " s";
            }
        }

        EXPECT_FALSE (meter.getChannel (0).clipped) << "still lit 2.5 s after";
    }
}

// The number holds the highest peak for two seconds, then follows what plays; the bar's peak
// falls back at its own pace; a click clears the number and the clip mark at once.
TEST (MeterBallistics, HoldsTheHighestPeakAsANumberAndLetsTheBarFallBack)
{
    MeterBallistics meter;
    const auto minus3 = juce::Decibels::decibelsToGain (-3.0f);
    const auto minus20 = juce::Decibels::decibelsToGain (-20.0f);

    meter.update (readingOf (minus3, minus3 / 2.0f), 0.0);
    EXPECT_NEAR (meter.getChannel (0).heldPeakDecibels, -3.0f, 1.0e-3f);

    meter.update (readingOf (minus20, minus20), 0.5);
    EXPECT_NEAR (meter.getChannel (0).heldPeakDecibels, -3.0f, 1.0e-3f) << "the number let go of the peak early";
    EXPECT_NEAR (meter.getChannel (0).peakDecibels, -3.0f - 0.5f * MeterBallistics::peakFallDecibelsPerSecond, 1.0e-3f);
    EXPECT_NEAR (meter.getChannel (0).rmsDecibels, -20.0f, 1.0e-3f);

    meter.update (readingOf (minus20, minus20), 1.9);
    EXPECT_NEAR (meter.getChannel (0).heldPeakDecibels, -3.0f, 1.0e-3f);
    EXPECT_NEAR (meter.getChannel (0).peakDecibels, -20.0f, 1.0e-3f) << "the bar stops at what plays";

    meter.update (readingOf (minus20, minus20), 2.1);
    EXPECT_NEAR (meter.getChannel (0).heldPeakDecibels, -20.0f, 1.0e-3f) << "the number held on after two seconds";

    meter.update (readingOf (1.0f, 0.5f), 2.2);
    ASSERT_TRUE (meter.getChannel (0).clipped);
    meter.update (readingOf (minus20, minus20), 2.3);
    meter.clearHolds();
    EXPECT_FALSE (meter.getChannel (0).clipped);
    EXPECT_LT (meter.getChannel (0).heldPeakDecibels, -0.5f);

    meter.update (readingOf (0.0f, 0.0f), 10.0);
    EXPECT_EQ (meter.getChannel (0).rmsDecibels, MeterBallistics::floorDecibels) << "silence sits on the floor";
    EXPECT_EQ (meter.getChannel (0).heldPeakDecibels, MeterBallistics::floorDecibels);
}
