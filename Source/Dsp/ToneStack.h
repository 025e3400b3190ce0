#pragma once

#include "FilterCascade.h"

/** The Bass/Mid/Treble tone stack: a low shelf at 130 Hz, a bell at 850 Hz and a high shelf at
    3100 Hz, each -12 to +12 dB from its knob, run in that order on one or two channels. */
class ToneStack final
{
public:
    /** The three knobs, 0 to 10 each; 5 is flat. Values outside are held to the ends. */
    struct Knobs
    {
        float bass, mid, treble;
    };

    /** Designs for this rate from the next update on, and starts from silence. */
    void prepare (double sampleRate) noexcept;

    /** Clears the filters' memory; the designs stay. Real-time safe. */
    void reset() noexcept;

    /** Designs the three bands for the knobs at the prepared rate (44100 Hz before any
        preparation), keeping the filters' memory. Real-time safe: it allocates nothing. */
    void update (const Knobs& knobs) noexcept;

    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** Every filter's memory exactly 0, as a reset leaves it. */
    bool isAtRest() const noexcept  { return bassFilters.isAtRest() && midFilters.isAtRest() && trebleFilters.isAtRest(); }

private:
    FilterPair bassFilters, midFilters, trebleFilters;
    double currentSampleRate = 44100.0;
};
