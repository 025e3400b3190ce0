// The noise gate on its own: how fast it opens, how it holds and lets go, that both channels
// move as one, that the host's block sizes change nothing, and that it never clicks.

#include "Dsp/NoiseGate.h"
#include "GateSignals.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

namespace
{
constexpr float closeDb = -62.0f;

juce::AudioBuffer<float> gated (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize = 128,
                                float closeLevelDb = closeDb)
{
    NoiseGate gate;
    gate.prepare (sampleRate);
    auto output = input;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                        juce::jmin (blockSize, output.getNumSamples() - start));
        gate.process (block, closeLevelDb);
    }

    return output;
}

/** Half a second of silence, half a second of a steady tone at toneDb, then two seconds of the
    same tone at tailDb. */
juce::AudioBuffer<float> toneSteps (double sampleRate, float toneDb, float tailDb)
{
    const auto half = (int) sampleRate / 2;
    juce::AudioBuffer<float> signal (2, 2 * half + 4 * half);
    signal.clear();

    for (int i = half; i < signal.getNumSamples(); ++i)
    {
        const auto level = juce::Decibels::decibelsToGain (i < 2 * half ? toneDb : tailDb) * std::sqrt (2.0f);
        const auto sample = level * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / sampleRate);
        signal.setSample (0, i, sample);
        signal.setSample (1, i, sample);
    }

    return signal;
}

/** The first sample from which on the two agree exactly, in every channel, up to `end`. */
int agreesFrom (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int begin, int end)
{
    const auto sameAt = [&] (int i)
    {
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

        return true;
    };

    auto from = end;

    while (from > begin && sameAt (from - 1))
        --from;

    return from;
}
}

//==============================================================================
class EveryGateRate : public ::testing::TestWithParam<double> {};

TEST_P (EveryGateRate, OpensWithinAMillisecondThenPassesTheNoteBitForBitAndHoldsBeforeLettingGo)
{
    const auto rate = GetParam();
    const auto half = (int) rate / 2, end = 6 * half;
    const auto input = toneSteps (rate, -30.0f, closeDb - 10.0f);
    const auto output = gated (input, rate);

    for (int i = 0; i < half; ++i)
        ASSERT_EQ (output.getSample (0, i), 0.0f);

    // Open: from less than a millisecond after the note starts, every sample passes untouched.
    const auto openFrom = agreesFrom (output, input, half, 2 * half);
    EXPECT_LT ((double) (openFrom - half) / rate, 0.001);

    // Below the close level it holds 30 to 50 ms, then falls away over about 100 ms to nothing.
    const auto lettingGo = [&]
    {
        for (int i = 2 * half; i < end; ++i)
            if (output.getSample (0, i) != input.getSample (0, i))
                return i - 2 * half;

        return end;
    }();

    EXPECT_GE ((double) lettingGo / rate, 0.030);
    EXPECT_LE ((double) lettingGo / rate, 0.050 + NoiseGate::pieceLength / rate);

    const auto afterRelease = 2 * half + lettingGo + (int) (0.1 * rate);
    const auto stretch = (int) (0.01 * rate);
    const auto loss = levelDb (input, 0, afterRelease, stretch) - levelDb (output, 0, afterRelease, stretch);
    EXPECT_GT (loss, 6.0f) << "the release is far slower than 100 ms";
    EXPECT_LT (loss, 14.0f) << "the release is far faster than 100 ms";

    for (int i = end - stretch; i < end; ++i)
        ASSERT_EQ (output.getSample (0, i), 0.0f) << "the gate never shut";
}

INSTANTIATE_TEST_SUITE_P (Rates, EveryGateRate, ::testing::Values (44100.0, 48000.0, 96000.0));

//==============================================================================
TEST (NoiseGate, ANoteBetweenTheTwoLevelsNeverOpensItButKeepsItOpen)
{
    const auto between = closeDb + 0.5f * NoiseGate::hysteresisDb;

    const auto neverOpened = gated (toneSteps (48000.0, between, between), 48000.0);
    EXPECT_EQ (neverOpened.getMagnitude (0, neverOpened.getNumSamples()), 0.0f);

    const auto input = toneSteps (48000.0, -30.0f, between);
    const auto keptOpen = gated (input, 48000.0);
    EXPECT_LT (agreesFrom (keptOpen, input, 24000, 72000), 24000 + 48);
}

TEST (NoiseGate, AStereoPairOpensAndClosesAsOne)
{
    // The note is only in the left channel; the right one carries hiss far below the close level.
    auto input = makePluck (2, 48000.0, 3.0, -12.0f, 30.0f);
    const auto hiss = makeHiss (1, input.getNumSamples(), closeDb - 20.0f);
    input.copyFrom (1, 0, hiss, 0, 0, input.getNumSamples());

    const auto output = gated (input, 48000.0);
    int compared = 0;

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto left = input.getSample (0, i), right = input.getSample (1, i);

        if (std::abs (left) < 1.0e-3f || std::abs (right) < 1.0e-6f)
            continue;

        ++compared;
        ASSERT_NEAR (output.getSample (0, i) / left, output.getSample (1, i) / right, 1.0e-4f) << "sample " << i;
    }

    EXPECT_GT (compared, 10000);
    EXPECT_GT (output.getMagnitude (1, 0, 48000), 0.0f) << "the right channel never opened with the left";
}

TEST (NoiseGate, ComesOutTheSameWhateverBlocksTheHostDelivers)
{
    auto input = makePluck (2, 48000.0, 3.0, -12.0f, 30.0f);
    input.addFrom (0, 0, makeHiss (1, input.getNumSamples(), closeDb - 6.0f), 0, 0, input.getNumSamples());

    const auto inOneBlock = gated (input, 48000.0, input.getNumSamples());

    for (auto blockSize : { 1, 7, 128, 333, 4096 })
    {
        SCOPED_TRACE (blockSize);
        const auto inBlocks = gated (input, 48000.0, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (inBlocks.getSample (channel, i), inOneBlock.getSample (channel, i)) << "sample " << i;
    }
}

TEST (NoiseGate, ResetLeavesItAsALongSilenceDoes)
{
    const auto input = makePluck (2, 48000.0, 1.0, -12.0f, 10.0f);
    juce::AudioBuffer<float> silence (2, 5 * 48000);
    silence.clear();

    NoiseGate afterSilence, afterReset;
    afterSilence.prepare (48000.0);
    afterReset.prepare (48000.0);

    for (auto* gate : { &afterSilence, &afterReset })
    {
        auto played = input;
        gate->process (played, closeDb);
    }

    afterSilence.process (silence, closeDb);
    afterReset.reset();

    auto a = input, b = input;
    afterSilence.process (a, closeDb);
    afterReset.process (b, closeDb);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << "sample " << i;
}

//==============================================================================
// The demo phrase three times, the strings muted at the end of each, with hiss between, through
// the hardest gate: at every opening and closing, no step from one sample to the next is larger
// than the steps the ungated phrase itself takes within two milliseconds of it.
TEST (NoiseGate, OpeningAndClosingMakeNoStepLargerThanTheSignalsOwn)
{
    const auto demo = readWav (juce::File (PELLMORA_SOURCE_FOLDER).getChildFile ("demo/clean-guitar-di.wav"));
    ASSERT_EQ (demo.sampleRate, 48000.0);

    const auto phrase = 2 * 48000, mute = 14400, gap = 2 * 48000;
    auto input = makeHiss (1, 3 * (phrase + gap), -62.0f);

    for (int start : { 0, phrase + gap, 2 * (phrase + gap) })
    {
        const auto from = start == 0 ? 0 : 4 * 48000 + start;   // the first phrase starts from silence
        juce::AudioBuffer<float> part (1, phrase);
        part.copyFrom (0, 0, demo.samples, 0, from, phrase);
        part.applyGainRamp (0, phrase - mute, mute, 1.0f, 0.0f);
        input.addFrom (0, start, part, 0, 0, phrase);
    }

    const auto output = gated (input, 48000.0, 128, -52.0f);

    for (int start : { 0, phrase + gap, 2 * (phrase + gap) })
    {
        const auto middle = start + phrase / 2, endOfGap = start + phrase + gap - 4800;
        EXPECT_EQ (agreesFrom (output, input, middle - 4800, middle), middle - 4800) << "the phrase was touched";
        EXPECT_EQ (output.getMagnitude (0, endOfGap, 4800), 0.0f) << "the gate did not shut between phrases";
    }

    const auto window = 96;

    for (int i = 1; i < input.getNumSamples(); ++i)
    {
        auto ownLargestStep = 0.0f;

        for (int k = juce::jmax (1, i - window); k < juce::jmin (input.getNumSamples(), i + window); ++k)
            ownLargestStep = juce::jmax (ownLargestStep, std::abs (input.getSample (0, k) - input.getSample (0, k - 1)));

        ASSERT_LE (std::abs (output.getSample (0, i) - output.getSample (0, i - 1)), ownLargestStep * 1.0001f)
            << "a click at sample " << i;
    }
}
