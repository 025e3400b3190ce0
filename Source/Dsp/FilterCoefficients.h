#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** The designs of the tone stack and the cabinet voicing filters, as JUCE's coefficient
    factories make them, written into filters whose two channels share one coefficient object. */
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

/** Both filters of a pair read one coefficient object, made here once. From then on the
    coefficients are rewritten in place, so moving a knob never allocates on the audio thread. */
template <typename Filters>
void shareOneCoefficientObject (Filters& filters)
{
    const juce::dsp::IIR::Coefficients<float>::Ptr shared (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f,
                                                                                                     1.0f, 0.0f, 0.0f));
    for (auto& filter : filters)
        filter.coefficients = shared;
}

/** Writes a design into the pair's shared object. */
template <typename Filters>
void setCoefficients (Filters& filters, const std::array<float, 6>& design) noexcept
{
    jassert (filters[0].coefficients == filters[1].coefficients);
    *filters[0].coefficients = design;
}
