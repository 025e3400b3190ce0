// The cabinet convolution alone, prepared for a chunk of 64 to 512 samples and fed blocks of
// the sizes hosts deliver: the measurement behind maximumConvolutionChunk.

#include "Cabinets.h"
#include "ChunkedConvolution.h"
#include "ImpulseResponseFile.h"
#include "PluginFolders.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;

/** Arguments: the chunk the convolution is prepared for, the block size delivered. */
void cabinetConvolution (benchmark::State& state)
{
    const auto chunk = (juce::uint32) state.range (0);
    const auto delivered = (int) state.range (1);
    // "4x12 V30", from the first of the processor's own folders that has it.
    std::optional<ImpulseResponse> response;

    for (const auto& folder : { getDevelopmentFolder(), juce::File::getCurrentWorkingDirectory() })
        if (! response)
            response = readImpulseResponseFile (folder.getChildFile (impulseResponseFolderName)
                                                      .getChildFile (cabinets[5].impulseResponseFileName));

    if (! response)
    {
        state.SkipWithError ("no \"4x12 V30\" impulse response in the development folder or the working directory");
        return;
    }

    juce::dsp::Convolution convolution;
    convolution.loadImpulseResponse (std::move (*response->buffer), response->sampleRate, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::yes, juce::dsp::Convolution::Normalise::yes);
    const juce::dsp::ProcessSpec setup { sampleRate, chunk, 2 };
    convolution.prepare (setup);
    ConvolutionChunks chunks;
    chunks.prepare (setup);

    juce::Random random (5);
    juce::AudioBuffer<float> block (2, delivered);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < delivered; ++i)
            block.setSample (channel, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    for (auto _ : state)
    {
        chunks.process (convolution, juce::dsp::AudioBlock<float> (block));
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.counters["time_per_sample"] = benchmark::Counter ((double) delivered,
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
}

BENCHMARK (cabinetConvolution)
    ->ArgsProduct ({ { 64, 128, 256, 512 }, { 64, 128, 1000, 1024 } })
    ->ArgNames ({ "chunk", "delivered" });
}
