// The cabinet convolution is prepared for at most a fixed chunk and fed each block in pieces of
// that size, so its cost per sample does not follow the host's announced maximum. The result
// must be the convolution one call per block gives, up to float rounding, with no latency.

#include "ChunkedConvolution.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int responseLength = 2500;   // several partitions at every chunk size

juce::AudioBuffer<float> makeResponse()
{
    juce::Random random (3);
    juce::AudioBuffer<float> response (numChannels, responseLength);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < responseLength; ++i)
            response.setSample (channel, i, (2.0f * random.nextFloat() - 1.0f)
                                                * std::exp (-4.0f * (float) i / (float) responseLength));

    return response;
}

juce::AudioBuffer<float> makeInput (int numSamples)
{
    juce::Random random (11);
    juce::AudioBuffer<float> input (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            input.setSample (channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    return input;
}

// A convolution running the response at once, from clean state.
void prepareWithResponse (juce::dsp::Convolution& convolution, const juce::dsp::ProcessSpec& setup)
{
    auto response = makeResponse();
    convolution.loadImpulseResponse (std::move (response), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    convolution.prepare (setup);   // runs the queued load on this thread and installs it
}

template <typename ProcessOneBlock>
juce::AudioBuffer<float> processInBlocks (juce::AudioBuffer<float> signal, int blockSize, ProcessOneBlock&& processOneBlock)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::dsp::AudioBlock<float> block (signal);
        processOneBlock (block.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, signal.getNumSamples() - start)));
    }

    return signal;
}

struct HostSizes
{
    int announced;
    int delivered;
};

class ChunkedConvolution : public ::testing::TestWithParam<HostSizes> {};

TEST_P (ChunkedConvolution, EqualsOneCallPerBlockWithoutLatency)
{
    const auto [announced, delivered] = GetParam();
    const juce::dsp::ProcessSpec hostSetup { sampleRate, (juce::uint32) announced, (juce::uint32) numChannels };
    const auto chunkSetup = makeConvolutionSetup (hostSetup);

    EXPECT_EQ (chunkSetup.maximumBlockSize, juce::jmin ((juce::uint32) announced, maximumConvolutionChunk));
    EXPECT_EQ (chunkSetup.sampleRate, hostSetup.sampleRate);
    EXPECT_EQ (chunkSetup.numChannels, hostSetup.numChannels);

    juce::dsp::Convolution wholeBlocks, chunked;
    ConvolutionChunks chunks;
    prepareWithResponse (wholeBlocks, hostSetup);
    prepareWithResponse (chunked, chunkSetup);
    chunks.prepare (chunkSetup);
    ASSERT_EQ (wholeBlocks.getCurrentIRSize(), responseLength);
    ASSERT_EQ (chunked.getCurrentIRSize(), responseLength);
    EXPECT_EQ (chunked.getLatency(), 0);

    // Long enough to run through the whole response more than once at every size.
    const auto input = makeInput (delivered == 1 ? 3 * responseLength : 8 * responseLength);

    const auto expected = processInBlocks (input, delivered, [&] (juce::dsp::AudioBlock<float> block)
    {
        wholeBlocks.process (juce::dsp::ProcessContextReplacing<float> (block));
    });

    const auto actual = processInBlocks (input, delivered, [&] (juce::dsp::AudioBlock<float> block)
    {
        chunks.process (chunked, block);
    });

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto peak = expected.getMagnitude (channel, 0, expected.getNumSamples());
        ASSERT_GT (peak, 1.0f);

        // No latency: the first output sample is already the response's first tap times the input.
        EXPECT_NEAR (actual.getSample (channel, 0), input.getSample (channel, 0) * makeResponse().getSample (channel, 0),
                     1.0e-6f);

        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (channel, i), expected.getSample (channel, i), 2.0e-6f * peak)
                << "channel " << channel << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (HostBlockSizes, ChunkedConvolution, ::testing::Values (
    HostSizes { 128, 128 }, HostSizes { 1024, 128 }, HostSizes { 8192, 128 }, HostSizes { 1024, 1024 },
    HostSizes { 1000, 1000 }, HostSizes { 64, 64 }, HostSizes { 1000, 1 }, HostSizes { 1, 1 },
    HostSizes { 8192, 1000 }, HostSizes { 512, 333 }, HostSizes { 100, 100 }, HostSizes { 100, 37 }),
    [] (const auto& sizes) { return std::to_string (sizes.param.announced) + "_" + std::to_string (sizes.param.delivered); });

TEST (ChunkedConvolution, ProcessorPreparesItForTheChunkNotTheAnnouncedMaximum)
{
    for (auto announced : { 1, 100, 256, 8192 })
    {
        PellmoraAudioProcessor processor;
        PellmoraAudioProcessorTestAccess access { processor };
        processor.prepareToPlay (sampleRate, announced);

        EXPECT_EQ (access.convolutionChunkSize(), (size_t) juce::jmin ((juce::uint32) announced, maximumConvolutionChunk));
    }
}
}
