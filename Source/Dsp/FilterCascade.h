#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** Second-order filters run one after another over a block in a single pass, the channels side
    by side.

    Each filter does exactly the float operations of juce::dsp::IIR::Filter (transposed direct
    form II, its state snapped to zero below 1e-8 at the end of every block), in the same order, so
    the samples come out the same. But where JUCE's filters take a pass over the block each, one
    channel at a time, and wait out every sample's recursion before the next, here the filters'
    and channels' recursions overlap.

    The coefficients stay in the JUCE filters, each channel pair sharing one object, where the
    processor sets them; only the filters' state lives here. */
template <size_t numFilters>
class FilterCascade final
{
public:
    using FilterPair = std::array<juce::dsp::IIR::Filter<float>, 2>;

    void reset() noexcept { state = {}; }

    void process (const std::array<const FilterPair*, numFilters>& filters, const juce::dsp::AudioBlock<float>& block) noexcept
    {
        Coefficients coefficients;

        for (size_t f = 0; f < numFilters; ++f)
        {
            const auto& shared = *filters[f]->front().coefficients;
            jassert (shared.getFilterOrder() == 2);
            std::copy_n (shared.getRawCoefficients(), 5, coefficients[f].begin());
        }

        if (block.getNumChannels() >= 2)
            processChannels<2> (coefficients, block);
        else if (block.getNumChannels() == 1)
            processChannels<1> (coefficients, block);
    }

private:
    using Coefficients = std::array<std::array<float, 5>, numFilters>;   // b0, b1, b2, a1, a2
    struct FilterState { float lv1 = 0.0f, lv2 = 0.0f; };
    using ChannelState = std::array<FilterState, numFilters>;

    template <size_t numChannels>
    void processChannels (const Coefficients& c, const juce::dsp::AudioBlock<float>& block) noexcept
    {
        std::array<float*, numChannels> samples;
        std::array<ChannelState, numChannels> s;

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            samples[channel] = block.getChannelPointer (channel);
            s[channel] = state[channel];
        }

        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            for (size_t channel = 0; channel < numChannels; ++channel)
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

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            for (auto& [lv1, lv2] : s[channel])
            {
                juce::dsp::util::snapToZero (lv1);
                juce::dsp::util::snapToZero (lv2);
            }

            state[channel] = s[channel];
        }
    }

    std::array<ChannelState, 2> state {};
};
