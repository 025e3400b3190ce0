// The cabinet convolution alone, "4x12 V30" in stereo, fed blocks of the sizes hosts deliver:
// JUCE's dsp::Convolution, prepared for the block (at most 256 samples, longer blocks fed in
// pieces, as the plug-in used it before), against the plug-in's own partitioned engine.

#include "Dsp/CabinetConvolution.h"
#include "Dsp/ResponseResampling.h"
#include "Responses/Cabinets.h"
#include "Responses/ImpulseResponseFile.h"
#include "Folders/PluginFolders.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;

// Tries the development folder first, then the working directory, and stops reading once a
// response is found. The result stays empty when neither folder gives one.
std::optional<ImpulseResponse> readV30Response()
{
    std::optional<ImpulseResponse> response;

    for (const auto& folder : { getDevelopmentFolder(), juce::File::getCurrentWorkingDirectory() })
        if (! response)
            response = readImpulseResponseFile (folder.getChildFile (impulseResponseFolderName)
                                                      .getChildFile (cabinets[5].impulseResponseFileName));

    return response;
}

// The fixed seed gives the same noise for a given block size, so both engines start from identical
// input. Samples run from -0.3 up to 0.3.
juce::AudioBuffer<float> makeNoiseBlock (int numSamples)
{
    juce::Random random (5);
    juce::AudioBuffer<float> block (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (channel, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    return block;
}

/** Arguments: 0 JUCE's convolution, 1 our own; the block size delivered. */
void cabinetConvolution (benchmark::State& state)
{
    const auto ownEngine = state.range (0) == 1;
    const auto delivered = (int) state.range (1);
    auto response = readV30Response();

    if (! response)
    {
        // Without a response there is nothing to compare, so the row reports an error and never
        // enters the timed loop.
        state.SkipWithError ("no \"4x12 V30\" impulse response in the development folder or the working directory");
        return;
    }

    // A delivered block of 1000 reaches JUCE's engine as 256, 256, 256 and 232 samples; one of 64
    // goes in whole.
    const auto piece = juce::jmin (delivered, 256);
    const juce::dsp::ProcessSpec setup { sampleRate, (juce::uint32) piece, 2 };
    juce::dsp::Convolution theirs;
    CabinetConvolution ours;

    if (ownEngine)
    {
        ours.prepare (setup);
        ours.loadImpulseResponse (std::make_unique<CabinetResponse> (*response->buffer, response->sampleRate, sampleRate, 2));
    }
    else
    {
        theirs.loadImpulseResponse (std::move (*response->buffer), response->sampleRate, juce::dsp::Convolution::Stereo::yes,
                                    juce::dsp::Convolution::Trim::yes, juce::dsp::Convolution::Normalise::yes);
        // Prepared after loading: JUCE loads responses in the background, and preparing afterwards
        // makes this one active from the first processed block. In the other order the loop could
        // be timed before the response is in use.
        theirs.prepare (setup);
    }

    auto block = makeNoiseBlock (delivered);

    for (auto _ : state)
    {
        juce::dsp::AudioBlock<float> audio (block);

        if (ownEngine)
            ours.process (audio);
        else
            for (int start = 0; start < delivered; start += piece)
            {
                auto chunk = audio.getSubBlock ((size_t) start, (size_t) juce::jmin (piece, delivered - start));
                theirs.process (juce::dsp::ProcessContextReplacing<float> (chunk));
            }

        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // Samples per iteration times iterations, divided by the time and inverted, gives seconds per
    // sample, so block sizes compare directly: 1000 iterations of 128 samples in 1.28 ms come to
    // 10 ns.
    state.counters["time_per_sample"] = benchmark::Counter ((double) delivered,
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
}

BENCHMARK (cabinetConvolution)
    ->ArgsProduct ({ { 0, 1 }, { 64, 128, 1000, 1024 } })
    ->ArgNames ({ "engine", "delivered" });

// A response read at the host's rate when a cabinet is loaded or the rate changes (off the audio
// thread): the shipped 4x12 from 48 kHz to 44.1 and 96 kHz, and the longest response a file may
// hold at a low rate, four seconds at 44.1 kHz, to 192 kHz.
void responseAtHostRate (benchmark::State& state)
{
    const auto toRate = (double) state.range (0);
    const auto isLongest = state.range (1) != 0;
    juce::AudioBuffer<float> taps;
    double fromRate = sampleRate;

    if (isLongest)
    {
        fromRate = 44100.0;
        taps = makeNoiseBlock (4 * 44100);
    }
    else if (const auto response = readV30Response())
    {
        taps = *response->buffer;
    }
    else
    {
        state.SkipWithError ("the 4x12 V30 response was not found");
        return;
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (resampledResponse (taps, fromRate, toRate).getReadPointer (0));
}

BENCHMARK (responseAtHostRate)
    ->Args ({ 44100, 0 })->Args ({ 96000, 0 })->Args ({ 192000, 1 })
    ->ArgNames ({ "rate", "longest" })->Unit (benchmark::kMillisecond);
}

