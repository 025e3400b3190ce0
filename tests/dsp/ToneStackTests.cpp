// The tone stack as a player hears it: the gain its three bands give a sine at their own
// frequencies, for knob settings across the range and at the usual host rates.

#include "Dsp/ToneStack.h"
#include "FilterStageChecks.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
float measuredToneStackDb (const ToneStack::Knobs& knobs, double frequency, double sampleRate)
{
    ToneStack toneStack;
    toneStack.prepare (sampleRate);

    // As in the chain: the knobs are applied again before every block.
    return measuredGainDb ([&] (juce::dsp::AudioBlock<float>& block)
    {
        toneStack.update (knobs);
        toneStack.process (block);
    }, frequency, sampleRate);
}

struct ToneCase
{
    ToneStack::Knobs knobs;
    double frequency;
    float expectedDb;
};

void PrintTo (const ToneCase& c, std::ostream* out)
{
    *out << "bass " << c.knobs.bass << ", mid " << c.knobs.mid << ", treble " << c.knobs.treble << " at " << c.frequency << " Hz";
}

class ToneStackGain : public ::testing::TestWithParam<std::tuple<ToneCase, double>> {};
}

//==============================================================================
TEST_P (ToneStackGain, IsTheBandsGainAtItsFrequency)
{
    const auto& [toneCase, rate] = GetParam();
    EXPECT_NEAR (measuredToneStackDb (toneCase.knobs, toneCase.frequency, rate), toneCase.expectedDb, 0.05f) << rate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (KnobsAndRates, ToneStackGain, ::testing::Combine (::testing::Values (
    ToneCase { { 5.0f, 5.0f, 5.0f }, 130.0, 0.0f },
    ToneCase { { 5.0f, 5.0f, 5.0f }, 850.0, 0.0f },
    ToneCase { { 5.0f, 5.0f, 5.0f }, 3100.0, 0.0f },
    ToneCase { { 0.0f, 5.0f, 5.0f }, 130.0, -6.0f },     // a shelf is half-way at its corner
    ToneCase { { 2.5f, 5.0f, 5.0f }, 130.0, -3.0f },
    ToneCase { { 10.0f, 5.0f, 5.0f }, 130.0, 6.0f },
    ToneCase { { 0.0f, 5.0f, 5.0f }, 10.0, -12.0f },
    ToneCase { { 10.0f, 5.0f, 5.0f }, 10.0, 12.0f },
    ToneCase { { 5.0f, 0.0f, 5.0f }, 850.0, -12.0f },
    ToneCase { { 5.0f, 7.5f, 5.0f }, 850.0, 6.0f },
    ToneCase { { 5.0f, 10.0f, 5.0f }, 850.0, 12.0f },
    ToneCase { { 5.0f, -1.0f, 5.0f }, 850.0, -12.0f },   // past the ends: held to them
    ToneCase { { 5.0f, 11.0f, 5.0f }, 850.0, 12.0f },
    ToneCase { { 5.0f, 5.0f, 0.0f }, 3100.0, -6.0f },
    ToneCase { { 5.0f, 5.0f, 10.0f }, 3100.0, 6.0f },
    ToneCase { { 5.0f, 5.0f, 10.0f }, 21000.0, 12.0f },
    ToneCase { { 5.0f, 5.0f, 0.0f }, 21000.0, -12.0f }),
    ::testing::Values (44100.0, 48000.0, 96000.0)));

// Below about 6900 Hz the treble's 3100 Hz would reach Nyquist: its corner moves down to
// 0.45 of the rate, and the shelf is half-way there.
TEST (ToneStack, MovesTheTrebleCornerBelowNyquistAtLowRates)
{
    for (auto rate : { 6000.0, 4000.0 })
    {
        EXPECT_NEAR (measuredToneStackDb ({ 5.0f, 5.0f, 10.0f }, 0.45 * rate, rate), 6.0f, 0.05f) << rate << " Hz";
        EXPECT_NEAR (measuredToneStackDb ({ 5.0f, 5.0f, 0.0f }, 0.45 * rate, rate), -6.0f, 0.05f) << rate << " Hz";
        EXPECT_NEAR (measuredToneStackDb ({ 0.0f, 5.0f, 5.0f }, 130.0, rate), -6.0f, 0.05f) << rate << " Hz";
    }
}

TEST (ToneStack, BeforeAnyPreparationDesignsFor44100)
{
    ToneStack toneStack;

    EXPECT_NEAR (measuredGainDb ([&] (juce::dsp::AudioBlock<float>& block)
    {
        toneStack.update ({ 5.0f, 5.0f, 10.0f });
        toneStack.process (block);
    }, 3100.0, 44100.0), 6.0f, 0.05f);
}

TEST (ToneStack, AllKnobsAtCentrePassTheSignalUnchanged)
{
    ToneStack toneStack;
    toneStack.prepare (48000.0);
    toneStack.update ({ 5.0f, 5.0f, 5.0f });

    auto buffer = seededNoise (2, 4096, 5);
    const auto input = buffer;
    juce::dsp::AudioBlock<float> block (buffer);
    toneStack.process (block);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_NEAR (buffer.getSample (channel, i), input.getSample (channel, i), 1.0e-5f) << "channel " << channel << ", sample " << i;
}

TEST (ToneStack, FiltersBothChannelsAlikeWithMemoriesOfTheirOwn)
{
    expectChannelsAlikeWithMemoriesOfTheirOwn ([]
    {
        auto toneStack = std::make_unique<ToneStack>();
        toneStack->prepare (44100.0);
        toneStack->update ({ 8.0f, 2.0f, 9.0f });
        return toneStack;
    });
}

// The chain designs the bands again before every block.
TEST (ToneStack, UpdatingBetweenBlocksKeepsTheFiltersMemory)
{
    const ToneStack::Knobs knobs { 1.5f, 8.0f, 7.0f };

    expectBlocksToGiveWhatOneBlockGives ([&knobs]
    {
        auto toneStack = std::make_unique<ToneStack>();
        toneStack->prepare (48000.0);
        toneStack->update (knobs);
        return toneStack;
    },
    [&knobs] (ToneStack& toneStack) { toneStack.update (knobs); });
}
