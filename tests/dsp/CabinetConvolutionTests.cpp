// A cabinet's response is played with the silence at both ends cut and scaled to a fixed energy,
// and a change while the host plays fades from the old response to the new one in a straight
// line over 50 ms, after which only the new one sounds. Both are checked on responses short
// enough to know their output by hand.

#include "Dsp/CabinetConvolution.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64, fadeLength = 2400;   // 50 ms at 48 kHz

std::unique_ptr<CabinetResponse> makeResponse (std::initializer_list<float> taps)
{
    juce::AudioBuffer<float> buffer (1, (int) taps.size());
    int i = 0;

    for (auto tap : taps)
        buffer.setSample (0, i++, tap);

    return std::make_unique<CabinetResponse> (buffer, sampleRate, sampleRate, 2);
}

// Runs a constant input through the convolution in host-sized blocks and returns channel 1's output.
std::vector<float> playConstant (CabinetConvolution& convolution, int numSamples, float value = 1.0f)
{
    std::vector<float> output;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, blockSize);

        convolution.process (juce::dsp::AudioBlock<float> (block));
        output.insert (output.end(), block.getReadPointer (1), block.getReadPointer (1) + blockSize);
    }

    return output;
}

CabinetConvolution makePrepared()
{
    CabinetConvolution convolution;
    convolution.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    return convolution;
}
}

TEST (CabinetConvolution, PlaysTheResponseWithoutItsSilentEndsAtAFixedEnergy)
{
    auto convolution = makePrepared();
    EXPECT_EQ (convolution.getCurrentIRSize(), 1);

    convolution.loadImpulseResponse (makeResponse ({ 0.0f, 0.0f, 0.5f, 0.25f, 0.0f, 0.0f }));
    ASSERT_EQ (convolution.getCurrentIRSize(), 2);

    juce::AudioBuffer<float> impulse (2, blockSize);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, 1.0f);
    convolution.process (juce::dsp::AudioBlock<float> (impulse));

    const auto scale = 0.125f / std::sqrt (0.5f * 0.5f + 0.25f * 0.25f);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_NEAR (impulse.getSample (channel, 0), 0.5f * scale, 1.0e-6f);
        EXPECT_NEAR (impulse.getSample (channel, 1), 0.25f * scale, 1.0e-6f);

        for (int i = 2; i < blockSize; ++i)
            ASSERT_NEAR (impulse.getSample (channel, i), 0.0f, 1.0e-6f) << i;
    }
}

// Found by the fuzzer: a float file whose taps lie near float's largest value, at another rate
// than the processing one. Resampling such taps used to overflow into infinities.
TEST (CabinetConvolution, ResponseNearTheLargestFloatIsResampledAndPlayedAtTheUsualLevel)
{
    juce::AudioBuffer<float> taps (1, 40);
    taps.clear();

    for (int i = 10; i < 30; ++i)
        taps.setSample (0, i, std::numeric_limits<float>::max() * (i % 2 == 0 ? 1.0f : -0.5f));

    auto convolution = makePrepared();
    convolution.loadImpulseResponse (std::make_unique<CabinetResponse> (taps, 2.0 * sampleRate, sampleRate, 2));

    const auto output = playConstant (convolution, 512);
    float largest = 0.0f;

    for (auto sample : output)
    {
        ASSERT_TRUE (std::isfinite (sample));
        largest = std::max (largest, std::abs (sample));
    }

    EXPECT_GT (largest, 0.0f);
    EXPECT_LT (largest, 1.0f);   // energy-normalised taps summed over a constant input
}

TEST (CabinetConvolution, ChangeFadesInAStraightLineOver50MillisecondsThenPlaysOnlyTheNewResponse)
{
    auto convolution = makePrepared();
    convolution.loadImpulseResponse (makeResponse ({ 1.0f, 1.0f }));   // 2 × 0.125 / √2 for a constant input
    playConstant (convolution, 256);

    const auto oldLevel = 0.25f / std::sqrt (2.0f), newLevel = 0.125f;
    EXPECT_EQ (convolution.fadeTo (makeResponse ({ 1.0f })), nullptr);   // nothing older to give back

    const auto output = playConstant (convolution, fadeLength + 256);

    for (int i = 0; i < fadeLength; i += 97)
    {
        const auto oldShare = (float) (fadeLength - 1 - i) / (float) fadeLength;
        ASSERT_NEAR (output[(size_t) i], oldLevel * oldShare + newLevel * (1.0f - oldShare), 1.0e-5f) << i;
    }

    for (size_t i = fadeLength; i < output.size(); ++i)
        ASSERT_NEAR (output[i], newLevel, 1.0e-6f) << i;

    // The next change hands back the response the first one replaced, for freeing elsewhere.
    const auto replaced = convolution.fadeTo (makeResponse ({ 1.0f }));
    ASSERT_NE (replaced, nullptr);
    EXPECT_EQ (replaced->engine->getResponseLength(), 2);
}
