// Cost of the plug-in's work on the audio thread and around it. Built with the project, run
// by hand (see README.md); never part of the test suite.

#include "CabinetReadiness.h"
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;
constexpr int cabinetWithResponse = 5;     // "4x12 V30"
constexpr int cabinetWithoutResponse = 7;  // "Studio IR": the voicing filters

void setParameter (PellmoraAudioProcessor& processor, const char* parameterID, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

juce::AudioBuffer<float> makeGuitarLevelNoise (int numSamples)
{
    juce::Random random (42);
    juce::AudioBuffer<float> noise (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));

    return noise;
}

const char* const voiceNames[] { "Clean", "Full", "Hi-Gain" };

/** Arguments: voice, 1 for the impulse response or 0 for the voicing filters, block size. */
void processBlock (benchmark::State& state)
{
    const auto voice = (int) state.range (0);
    const auto withResponse = state.range (1) != 0;
    const auto blockSize = (int) state.range (2);

    PellmoraAudioProcessor processor;
    setParameter (processor, "amp_model", (float) voice);
    setParameter (processor, "cab", (float) (withResponse ? cabinetWithResponse : cabinetWithoutResponse));

    if (! prepareWithCabinetSounding (processor, sampleRate, blockSize) || processor.isImpulseResponseActive() != withResponse)
    {
        state.SkipWithError ("no impulse response for \"4x12 V30\" in any \"ir sounds\" folder");
        return;
    }

    // A few seconds of input, cycled, so the compressor and the convolution see real signal.
    const auto input = makeGuitarLevelNoise (blockSize * juce::jmax (1, (int) sampleRate * 2 / blockSize));
    const auto numBlocks = input.getNumSamples() / blockSize;
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    int blockIndex = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, input, channel, blockIndex * blockSize, blockSize);

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        blockIndex = (blockIndex + 1) % numBlocks;
    }

    state.SetLabel (std::string (voiceNames[voice]) + (withResponse ? " / impulse response" : " / voicing filters"));
    state.counters["realtime_factor"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK (processBlock)
    ->ArgsProduct ({ { 0, 1, 2 }, { 1, 0 }, { 32, 128, 512, 1000 } })
    ->ArgNames ({ "voice", "ir", "block" });

/** From choosing a new cabinet until the convolution runs its response: the audio thread's
    request, the file read on the message thread, the hand-over and the convolution's own
    background preparation. Blocks of 128 samples are processed back to back meanwhile. */
void cabinetChange (benchmark::State& state)
{
    constexpr int blockSize = 128;
    constexpr int maximumBlocks = 100000;
    const auto input = makeGuitarLevelNoise (blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    double blocksWaited = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        // A fresh processor whose convolution still runs its one-tap default.
        auto processor = std::make_unique<PellmoraAudioProcessor>();
        setParameter (*processor, "cab", (float) cabinetWithoutResponse);
        processor->prepareToPlay (sampleRate, blockSize);
        setParameter (*processor, "cab", (float) cabinetWithResponse);
        state.ResumeTiming();

        int blocks = 0;

        while (processor->getConvolution().getCurrentIRSize() <= 1 && blocks < maximumBlocks)
        {
            block.makeCopyOf (input, true);
            processor->processBlock (block, midi);
            processor->handleUpdateNowIfNeeded();   // the message thread's part, run here
            ++blocks;
        }

        state.PauseTiming();

        if (blocks == maximumBlocks)
            state.SkipWithError ("the new cabinet's impulse response never became active");

        blocksWaited += blocks;
        processor.reset();
        state.ResumeTiming();
    }

    state.counters["blocks_until_active"] = benchmark::Counter (blocksWaited, benchmark::Counter::kAvgIterations);
}

BENCHMARK (cabinetChange)->Unit (benchmark::kMillisecond)->UseRealTime();

void stateSaveAndRestore (benchmark::State& state)
{
    PellmoraAudioProcessor processor;
    setParameter (processor, "amp_model", 2.0f);
    setParameter (processor, "gain", 7.5f);

    for (auto _ : state)
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
    }
}

BENCHMARK (stateSaveAndRestore)->Unit (benchmark::kMicrosecond);

void editorConstruction (benchmark::State& state)
{
    PellmoraAudioProcessor processor;

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        benchmark::DoNotOptimize (editor.get());
    }
}

BENCHMARK (editorConstruction)->Unit (benchmark::kMillisecond);
}

int main (int argc, char** argv)
{
    // The parameter tree, the loader and the editor need JUCE's message manager.
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
