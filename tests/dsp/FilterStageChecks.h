#pragma once

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>

/** The gain, in dB, that a filter stage gives a sine of one frequency, measured: a sine runs
    through the stage in blocks for half a second so that it settles, then the amplitude of the
    output over the next second is fitted (a sine and a cosine by least squares, so that the
    window need not hold whole periods). process (block) runs the stage on one block in place. */
template <typename Process>
float measuredGainDb (Process&& process, double frequency, double sampleRate)
{
    constexpr double amplitude = 0.5;
    constexpr int blockSize = 256;
    const auto settle = (int) (0.5 * sampleRate), measure = (int) sampleRate;
    const auto phaseStep = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    juce::AudioBuffer<float> buffer (1, blockSize);
    double ss = 0.0, cc = 0.0, sc = 0.0, ys = 0.0, yc = 0.0;

    for (int start = 0; start < settle + measure; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, (float) (amplitude * std::sin (phaseStep * (start + i))));

        juce::dsp::AudioBlock<float> block (buffer);
        process (block);

        for (int i = juce::jmax (0, settle - start); i < blockSize; ++i)
        {
            const auto s = std::sin (phaseStep * (start + i)), c = std::cos (phaseStep * (start + i));
            const auto y = (double) buffer.getSample (0, i);
            ss += s * s;  cc += c * c;  sc += s * c;
            ys += y * s;  yc += y * c;
        }
    }

    const auto determinant = ss * cc - sc * sc;
    const auto a = (ys * cc - yc * sc) / determinant, b = (yc * ss - ys * sc) / determinant;
    return (float) juce::Decibels::gainToDecibels (std::hypot (a, b) / amplitude, -300.0);
}

inline juce::AudioBuffer<float> seededNoise (int numChannels, int numSamples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> noise (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);

    return noise;
}

/** Both channels of a stereo block through a stage that was given the same settings for both:
    one signal on both comes out the same on both, and a second channel that stays silent while
    the first plays stays silent (each channel keeps its own memory). */
template <typename MakeStage>
void expectChannelsAlikeWithMemoriesOfTheirOwn (MakeStage&& makeStage)
{
    constexpr int numSamples = 2048;
    auto both = seededNoise (2, numSamples, 77);
    both.copyFrom (1, 0, both, 0, 0, numSamples);
    auto firstOnly = both;
    firstOnly.clear (1, 0, numSamples);

    for (auto* buffer : { &both, &firstOnly })
    {
        auto stage = makeStage();
        juce::dsp::AudioBlock<float> block (*buffer);
        stage->process (block);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        ASSERT_EQ (both.getSample (1, i), both.getSample (0, i)) << "sample " << i;
        ASSERT_EQ (firstOnly.getSample (0, i), both.getSample (0, i)) << "sample " << i;
        ASSERT_EQ (firstOnly.getSample (1, i), 0.0f) << "sample " << i;
    }
}

/** The same noise through two stages made alike, through one in a single block and through the
    other in blocks of 97 samples with beforeEveryBlock (stage) before each: the designs may be
    set again between blocks, but the filters' memory must carry over, sample for sample. */
template <typename MakeStage, typename BeforeEveryBlock>
void expectBlocksToGiveWhatOneBlockGives (MakeStage&& makeStage, BeforeEveryBlock&& beforeEveryBlock)
{
    auto whole = seededNoise (2, 3000, 9);
    auto inPieces = whole;
    auto once = makeStage(), everyBlock = makeStage();

    juce::dsp::AudioBlock<float> wholeBlock (whole), piecesBlock (inPieces);
    once->process (wholeBlock);

    for (size_t start = 0; start < piecesBlock.getNumSamples(); start += 97)
    {
        beforeEveryBlock (*everyBlock);
        everyBlock->process (piecesBlock.getSubBlock (start, juce::jmin ((size_t) 97, piecesBlock.getNumSamples() - start)));
    }

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < whole.getNumSamples(); ++i)
            ASSERT_EQ (inPieces.getSample (channel, i), whole.getSample (channel, i)) << "channel " << channel << ", sample " << i;
}
