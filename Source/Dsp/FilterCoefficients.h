#pragma once

#include <juce_dsp/juce_dsp.h>

/** The designs of the tone stack and the cabinet voicing filters, as JUCE's coefficient
    factories make them; a FilterPair takes them from there. */
using FilterDesign = juce::dsp::IIR::ArrayCoefficients<float>;

/** A tone knob's 0 to 10 as its band's gain, -12 to +12 dB. */
inline float knobToToneGain (float knobValue) noexcept
{
    return juce::Decibels::decibelsToGain (24.0f * juce::jlimit (0.0f, 1.0f, knobValue / 10.0f) - 12.0f);
}

/** The filter designs only hold below Nyquist; at very low host rates the corners move down
    with it instead of turning the filters unstable. */
inline float cornerBelowNyquist (float frequency, double sampleRate) noexcept
{
    return juce::jmin (frequency, 0.45f * (float) sampleRate);
}
