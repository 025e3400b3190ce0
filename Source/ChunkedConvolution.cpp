#include "ChunkedConvolution.h"

juce::dsp::ProcessSpec makeConvolutionSpec (const juce::dsp::ProcessSpec& hostSpec) noexcept
{
    auto spec = hostSpec;
    spec.maximumBlockSize = juce::jlimit ((juce::uint32) 1, maximumConvolutionChunk, hostSpec.maximumBlockSize);
    return spec;
}

void convolveInChunks (juce::dsp::Convolution& convolution, const juce::dsp::AudioBlock<float>& block,
                       size_t chunkSize) noexcept
{
    const auto numSamples = block.getNumSamples();

    for (size_t start = 0; start < numSamples; start += chunkSize)
    {
        auto chunk = block.getSubBlock (start, juce::jmin (chunkSize, numSamples - start));
        convolution.process (juce::dsp::ProcessContextReplacing<float> (chunk));
    }
}
