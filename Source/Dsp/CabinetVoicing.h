#pragma once

#include "CabinetVoicingSettings.h"
#include "FilterCascade.h"

/** What a cabinet sounds like when no impulse response plays it: a second-order high-pass, a
    bell and a second-order low-pass, run in that order on one or two channels. */
class CabinetVoicing final
{
public:
    /** Designs for this rate from the next update on, and starts from silence. */
    void prepare (double sampleRate) noexcept;

    /** Clears the filters' memory; the designs stay. Real-time safe. */
    void reset() noexcept;

    /** Designs the three filters for a voicing at the prepared rate (44100 Hz before any
        preparation), keeping the filters' memory. Real-time safe: it allocates nothing. */
    void update (const CabinetVoicingSettings& voicing) noexcept;

    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** Every filter's memory exactly 0, as a reset leaves it. */
    bool isAtRest() const noexcept  { return cabHighPassFilters.isAtRest() && cabPeakFilters.isAtRest() && cabLowPassFilters.isAtRest(); }

    /** Samples the three filters ring on after their input stops, down to where a response's
        silent end is trimmed (80 dB) and never more than a second; follows every update. */
    int getRingSamples() const noexcept     { return ringSamples; }

private:
    FilterPair cabHighPassFilters, cabPeakFilters, cabLowPassFilters;
    double currentSampleRate = 44100.0;
    int ringSamples = 0;
};
