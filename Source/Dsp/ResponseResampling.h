#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A cabinet's response at another sample rate: every tap is the response's band-limited curve
    (Kaiser-windowed sinc, cut below the lower of the two Nyquist frequencies) read at the new
    rate, so that what lies above a lower rate's Nyquist frequency is left out rather than folded
    onto the lows. Each tap's weight goes with the time it stands for, so the response keeps its
    gain (and the cabinet its level) at every rate. The same response at the same rate comes back
    unchanged. Allocates: never on the audio thread. */
juce::AudioBuffer<float> resampledResponse (const juce::AudioBuffer<float>& taps, double fromRate, double toRate);
