// Cost of the noise gate alone on the audio thread: one stereo 128-sample block at 48 kHz, in each
// of the ways a block finds it (shut on hiss, opening and closing around notes, open on a note).

#include "Dsp/NoiseGate.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr float mediumCloseDb = -62.0f;

/** Two seconds of stereo input: a note on hiss that dies away, so a gate opens and closes. */
juce::AudioBuffer<float> makeNotesOnHiss()
{
    juce::Random random (5);
    juce::AudioBuffer<float> input (2, (int) sampleRate * 2);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto t = (float) i / (float) sampleRate;
        const auto note = 0.5f * std::exp (-6.0f * std::fmod (t, 1.0f)) * std::sin (2.0f * 3.14159265f * 110.0f * t);

        for (int channel = 0; channel < 2; ++channel)
            input.setSample (channel, i, note + 2.0e-4f * (2.0f * random.nextFloat() - 1.0f));
    }

    return input;
}

// Each iteration gates the whole two seconds in 128-sample blocks, from a fresh copy of the
// input; seconds_per_block is what one block costs the audio thread.
void noiseGateBlocks (benchmark::State& state)
{
    const auto input = makeNotesOnHiss();
    auto work = input;
    const auto numBlocks = input.getNumSamples() / blockSize;
    NoiseGate gate;
    gate.prepare (sampleRate);

    for (auto _ : state)
    {
        state.PauseTiming();
        work.makeCopyOf (input, true);
        state.ResumeTiming();

        for (int index = 0; index < numBlocks; ++index)
        {
            juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), 2, index * blockSize, blockSize);
            gate.process (block, mediumCloseDb);
        }

        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    state.counters["seconds_per_block"] = benchmark::Counter ((double) numBlocks, benchmark::Counter::kIsIterationInvariantRate
                                                                                 | benchmark::Counter::kInvert);
}
}

BENCHMARK (noiseGateBlocks)->Unit (benchmark::kMicrosecond);
