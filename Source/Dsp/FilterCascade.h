#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>

/** One second-order filter for the left (or only) and right channel: one design that both
    channels share, so they are always filtered alike, and each channel's own state. */
struct FilterPair
{
    /** Takes a design as JUCE's coefficient factories make it (b0, b1, b2, a0, a1, a2) and keeps
        it divided by a0, exactly as JUCE's filter coefficients do. Leaves the state alone, so a
        filter whose design changes plays on without a click. Real-time safe. */
    void setDesign (const std::array<float, 6>& design) noexcept
    {
        const auto a0 = design[3];
        const auto a0Inverse = a0 != 0.0f ? 1.0f / a0 : 0.0f;
        coefficients = { design[0] * a0Inverse, design[1] * a0Inverse, design[2] * a0Inverse,
                         design[4] * a0Inverse, design[5] * a0Inverse };
    }

    void reset() noexcept { state = {}; }

    /** Both channels' memory exactly 0, as a reset leaves it: silence then plays silence and
        changes nothing. The memory snaps to zero once it falls below 1e-8, so it gets there. */
    bool isAtRest() const noexcept
    {
        return std::all_of (state.begin(), state.end(), [] (const ChannelState& s) { return s.lv1 == 0.0f && s.lv2 == 0.0f; });
    }

    struct ChannelState { float lv1 = 0.0f, lv2 = 0.0f; };

    std::array<float, 5> coefficients { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };   // b0, b1, b2, a1, a2; passes until designed
    std::array<ChannelState, 2> state {};
};

//==============================================================================
/** Runs second-order filters one after another over a block in a single pass, the channels side
    by side.

    Each filter does exactly the float operations of juce::dsp::IIR::Filter (transposed direct
    form II, its state snapped to zero below 1e-8 at the end of every block), in the same order, so
    the samples come out the same. But where JUCE's filters take a pass over the block each, one
    channel at a time, and wait out every sample's recursion before the next, here the filters'
    and channels' recursions overlap. */
template <size_t numFilters>
void processInOnePass (const std::array<FilterPair*, numFilters>& filters, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    std::array<std::array<float, 5>, numFilters> c;
    std::array<std::array<FilterPair::ChannelState, numFilters>, 2> s;
    std::array<float*, 2> samples {};

    for (size_t f = 0; f < numFilters; ++f)
    {
        c[f] = filters[f]->coefficients;

        for (size_t channel = 0; channel < 2; ++channel)
            s[channel][f] = filters[f]->state[channel];
    }

    for (size_t channel = 0; channel < numChannels; ++channel)
        samples[channel] = block.getChannelPointer (channel);

    const auto runChannels = [&] (auto channelCount)
    {
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            for (size_t channel = 0; channel < channelCount; ++channel)
            {
                auto x = samples[channel][i];

                for (size_t f = 0; f < numFilters; ++f)
                {
                    auto& [lv1, lv2] = s[channel][f];
                    const auto output = (x * c[f][0]) + lv1;
                    lv1 = (x * c[f][1]) - (output * c[f][3]) + lv2;
                    lv2 = (x * c[f][2]) - (output * c[f][4]);
                    x = output;
                }

                samples[channel][i] = x;
            }
        }
    };

    if (numChannels == 2)
        runChannels (std::integral_constant<size_t, 2> {});
    else if (numChannels == 1)
        runChannels (std::integral_constant<size_t, 1> {});

    for (size_t f = 0; f < numFilters; ++f)
    {
        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto [lv1, lv2] = s[channel][f];
            juce::dsp::util::snapToZero (lv1);
            juce::dsp::util::snapToZero (lv2);
            filters[f]->state[channel] = { lv1, lv2 };
        }
    }
}
