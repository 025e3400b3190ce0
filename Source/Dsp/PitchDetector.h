#pragma once

#include <cstddef>
#include <vector>

//==============================================================================
/** Finds the pitch of the one note a guitar or a bass plays, from 40 Hz (a bass's low E and
    below) to 1.4 kHz (the high frets of a guitar), at any sample rate.

    Samples are pushed as they come, in pieces of any size; detect() looks at the newest 75 ms.
    It answers in two steps:
    - a coarse period from the cumulative mean normalised difference function (as in YIN) of a
      copy low-passed and decimated to about 12 kHz: the first lag whose dip is deep enough, so
      a weak fundamental under strong harmonics is still taken for the note, never the octave
      above or below;
    - that period refined on the input itself, over as many whole periods as the window holds
      (so a small error of the lag is divided among them), with a parabola through the deepest
      lag.
    Nothing is found for a window whose peak stays below -60 dBFS, or whose signal does not
    repeat closely enough (noise, a chord's clash, the pick's scrape); and a note shows only
    once two readings in a row agree on it.

    prepare() allocates; push() and detect() do not. Neither is meant for the audio thread:
    detect() costs about 0.2 ms at 48 kHz and 1 ms at 192 kHz on a 2.6 GHz core. */
class PitchDetector final
{
public:
    static constexpr double lowestFrequency = 40.0;
    static constexpr double highestFrequency = 1400.0;

    /** Below this peak level a window holds no note. */
    static constexpr float quietestPeakDb = -60.0f;

    /** How much of the newest input one detection looks at. */
    static constexpr double windowSeconds = 0.075;

    PitchDetector() = default;

    void prepare (double sampleRate);

    /** Forgets every sample pushed so far. */
    void reset() noexcept;

    /** The newest input, mono. */
    void push (const float* samples, int numSamples) noexcept;

    /** The fundamental of the newest window in Hz, or 0 when it holds no clear note or the
        reading before did not hear the same note (call it at the pace of the display, about
        25 times a second). */
    double detect() noexcept;

private:
    struct Biquad
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;

        float process (float x) noexcept;
    };

    /** The newest samples of one signal, oldest first when copied out. */
    struct History
    {
        std::vector<float> samples;
        std::size_t next = 0;

        void write (float sample) noexcept;
        void copyNewest (std::vector<float>& destination) const noexcept;
    };

    struct Dip
    {
        double lag, depth;
    };

    double findFundamental() noexcept;
    double findCoarsePeriod() noexcept;
    double refinePeriod (double coarsePeriod) noexcept;
    Dip deepestLagNear (double lag, int reach) const noexcept;

    double rate = 0.0;
    int decimation = 1;
    int phase = 0;
    Biquad antiAlias[2];

    // At the decimated rate: the lags searched, the difference function's window and buffers.
    int shortestLag = 1, longestLag = 1, decimatedWindow = 1;
    History decimatedHistory;
    std::vector<float> decimatedWindowSamples;
    std::vector<float> difference;

    // At the input's rate, for the refinement.
    int inputWindow = 1, longestInputLag = 1;
    History inputHistory;
    std::vector<float> inputWindowSamples;

    double lastHeard = 0.0;
};
