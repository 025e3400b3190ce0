// The app's input trim and meters as its audio callback runs them: the gain in front of the
// processor, its ramp when it moves, the meters around it.

#include "Standalone/AppAudioStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::AudioBuffer<float> sineBlock (int numChannels, int numSamples, float amplitude)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (channel, i, amplitude * (float) std::sin (0.05 * (i + 1) + channel));

    return block;
}
} // namespace

// -6 dB of trim halves the input sample for sample; the input meter reads the input as the
// interface delivered it, before the trim.
TEST (AppAudioStage, TrimsTheInputByItsGainAndMetersItBeforeTheTrim)
{
    AppAudioStage stage;
    stage.setTrimDecibels (-6.0f);
    stage.prepare (2, 128, 48000.0);

    const auto input = sineBlock (2, 128, 0.5f);
    const auto* const* trimmed = stage.trimInput (input.getArrayOfReadPointers(), 2, 128);
    const auto gain = juce::Decibels::decibelsToGain (-6.0f);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 128; ++i)
            ASSERT_FLOAT_EQ (trimmed[channel][i], gain * input.getSample (channel, i)) << channel << ", " << i;

    EXPECT_NEAR (stage.inputLevels.read().peak[0], input.getMagnitude (0, 0, 128), 1.0e-6f);
}

// A trim moved between two blocks ramps across the next block, from the gain heard to the new
// one, and holds the new one after.
TEST (AppAudioStage, RampsAMovedTrimAcrossOneBlock)
{
    AppAudioStage stage;
    stage.prepare (1, 64, 48000.0);

    juce::AudioBuffer<float> ones (1, 64);
    juce::FloatVectorOperations::fill (ones.getWritePointer (0), 1.0f, 64);

    EXPECT_EQ (stage.trimInput (ones.getArrayOfReadPointers(), 1, 64)[0][63], 1.0f);

    stage.setTrimDecibels (24.0f);
    const auto* ramp = stage.trimInput (ones.getArrayOfReadPointers(), 1, 64)[0];
    const auto top = juce::Decibels::decibelsToGain (24.0f);
    EXPECT_FLOAT_EQ (ramp[0], 1.0f);
    EXPECT_NEAR (ramp[63], top, 0.02f * top);

    for (int i = 1; i < 64; ++i)
        ASSERT_GT (ramp[i], ramp[i - 1]) << i;

    EXPECT_FLOAT_EQ (stage.trimInput (ones.getArrayOfReadPointers(), 1, 64)[0][0], top);

    stage.setTrimDecibels (60.0f);
    stage.trimInput (ones.getArrayOfReadPointers(), 1, 64);
    EXPECT_FLOAT_EQ (stage.trimInput (ones.getArrayOfReadPointers(), 1, 64)[0][0], top) << "the trim went past +24 dB";
}

// A block larger than the device announced is handed on untrimmed rather than written past the buffer.
TEST (AppAudioStage, HandsOnABlockLargerThanPreparedForAsItCame)
{
    AppAudioStage stage;
    stage.setTrimDecibels (-12.0f);
    stage.prepare (2, 64, 48000.0);

    const auto input = sineBlock (2, 65, 0.5f);
    EXPECT_EQ (stage.trimInput (input.getArrayOfReadPointers(), 2, 65), input.getArrayOfReadPointers());

    const auto moreChannels = sineBlock (3, 64, 0.5f);
    EXPECT_EQ (stage.trimInput (moreChannels.getArrayOfReadPointers(), 3, 64), moreChannels.getArrayOfReadPointers());
}
