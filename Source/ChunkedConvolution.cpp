#include "ChunkedConvolution.h"

#include <fftw3.h>

namespace
{
// The convolution's transforms run on the FFTW linked into this module, which keeps its
// planner's memory until it is told to let go. A host that unloads the module and loads it
// again would lose that memory on every unload, so it is handed back when the module's static
// objects go; by then every instance, and with it every plan, is gone.
struct ReleaseFftwPlannerOnUnload
{
    ~ReleaseFftwPlannerOnUnload() { fftwf_cleanup(); }
} releaseFftwPlannerOnUnload;
}

juce::dsp::ProcessSpec makeConvolutionSetup (const juce::dsp::ProcessSpec& hostSetup) noexcept
{
    auto setup = hostSetup;
    setup.maximumBlockSize = juce::jlimit ((juce::uint32) 1, maximumConvolutionChunk, hostSetup.maximumBlockSize);
    return setup;
}

void ConvolutionChunks::prepare (const juce::dsp::ProcessSpec& convolutionSetup) noexcept
{
    chunkSize = juce::jmax ((size_t) 1, (size_t) convolutionSetup.maximumBlockSize);
    partitionSize = (size_t) juce::nextPowerOfTwo ((int) chunkSize);   // what JUCE's engine partitions by
    positionInPartition = 0;
}

void ConvolutionChunks::process (juce::dsp::Convolution& convolution, const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();

    for (size_t start = 0; start < numSamples;)
    {
        const auto length = juce::jmin (numSamples - start, chunkSize, partitionSize - positionInPartition);
        auto chunk = block.getSubBlock (start, length);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (chunk));

        positionInPartition = (positionInPartition + length) % partitionSize;
        start += length;
    }
}
