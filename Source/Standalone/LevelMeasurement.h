#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** What a level meter measures, on the audio thread, for the window to read at its own pace:
    per channel, the highest sample since the window last looked (so no peak between two frames
    is missed) and the RMS level, integrated over 300 ms as an interface's meters do. Up to two
    channels; the first two of more.

    measure() writes only atomics and its own plain state: it never allocates, locks or waits.
    read() is for one reader (the message thread). */
class LevelMeasurement final
{
public:
    static constexpr int maxChannels = 2;
    static constexpr double rmsIntegrationSeconds = 0.3;

    LevelMeasurement() = default;

    /** Before the audio starts, or again for a new rate: forgets every level. */
    void prepare (double sampleRate) noexcept;

    /** Audio thread: one block of the signal. */
    void measure (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** Levels as linear amplitudes (1.0 is 0 dBFS). */
    struct Reading
    {
        int numChannels = 0;
        std::array<float, maxChannels> peak {}, rms {};
    };

    /** The levels now; the peaks start again from silence for the next read. */
    Reading read() noexcept;

private:
    std::array<std::atomic<float>, maxChannels> peakSinceRead {}, rmsLevel {};
    std::atomic<int> channelsMeasured { 0 };

    // The audio thread's own.
    std::array<float, maxChannels> meanSquare {};
    float rmsCoefficient = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (LevelMeasurement)
};

/** What a meter shows of its readings over time, given the time of each frame: the peak bar
    falls back slowly after a peak; the highest peak is held as a number for holdSeconds, then the
    number follows the signal again; a clip mark stays lit for holdSeconds after a sample
    reached full scale. Levels in dBFS, never below floorDecibels. Message thread only. */
class MeterBallistics final
{
public:
    static constexpr float floorDecibels = -60.0f;
    static constexpr double holdSeconds = 2.0;
    static constexpr float peakFallDecibelsPerSecond = 24.0f;

    MeterBallistics() = default;

    void update (const LevelMeasurement::Reading& reading, double nowSeconds) noexcept;

    /** The player clicked the meter: forgets the held peak and the clip mark. */
    void clearHolds() noexcept;

    struct Channel
    {
        float peakDecibels = floorDecibels;      // the bar's peak, falling back
        float rmsDecibels = floorDecibels;
        float heldPeakDecibels = floorDecibels;  // the number
        bool clipped = false;

        double heldSince = 0.0, clippedAt = 0.0;
    };

    int getNumChannels() const noexcept                  { return numChannels; }
    const Channel& getChannel (int index) const noexcept { return channels[(size_t) index]; }

    static float toDecibels (float amplitude) noexcept;

private:
    std::array<Channel, LevelMeasurement::maxChannels> channels {};
    int numChannels = 0;
    double lastUpdate = 0.0;
    bool hasUpdated = false;
};
