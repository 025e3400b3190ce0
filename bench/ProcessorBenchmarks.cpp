// Cost of the plug-in's work on the audio thread and around it. Built with the project, run
// by hand (see README.md); never part of the test suite.

#include "Dsp/AmpVoice.h"
#include "CabinetReadiness.h"
#include "ParameterTable.h"
#include "PluginProcessor.h"

#include "Responses/Cabinets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

juce::AudioBuffer<float> makeGuitarLevelNoise (int channels, int numSamples)
{
    juce::Random random (42);
    juce::AudioBuffer<float> noise (channels, numSamples);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));

    return noise;
}

/** What a host does to us: the arguments of the processBlock benchmarks. */
struct HostSetting
{
    int voice, cab, announced, delivered, channels;

    explicit HostSetting (const benchmark::State& state)
        : HostSetting ((int) state.range (0), (int) state.range (1), (int) state.range (2), (int) state.range (3), (int) state.range (4))
    {
    }

    HostSetting (int voiceIndex, int cabIndex, int announcedSize, int deliveredSize, int numChannelsToUse)
        : voice (voiceIndex), cab (cabIndex), announced (announcedSize), delivered (deliveredSize), channels (numChannelsToUse)
    {
    }
};

/** A processor prepared the way the host sets it up, its cabinet sounding, and a few seconds
    of input cycled block by block, so the compressor and the convolution see real signal. */
class HostedProcessor
{
public:
    HostedProcessor (benchmark::State& state, const HostSetting& setting)
        : delivered (setting.delivered),
          input (makeGuitarLevelNoise (setting.channels, setting.delivered * juce::jmax (1, (int) sampleRate * 2 / setting.delivered))),
          block (setting.channels, setting.delivered)
    {
        const auto layout = setting.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        processor.setBusesLayout ({ { layout }, { layout } });
        setParameter (processor, ParameterId::ampModel, (float) setting.voice);
        setParameter (processor, ParameterId::cab, (float) setting.cab);

        const auto expectsResponse = setting.cab != cabinetWithoutResponse;

        if (! prepareWithCabinetSounding (processor, sampleRate, setting.announced)
            || processor.isImpulseResponseActive() != expectsResponse)
            state.SkipWithError ("the cabinet's impulse response is not in any \"ir sounds\" folder");

        state.SetLabel (std::string (ampModelNames[(size_t) setting.voice]) + ", " + getCabinetNames()[setting.cab].toStdString()
                        + (setting.channels == 1 ? ", mono" : ", stereo"));
        state.counters["realtime_factor"] = benchmark::Counter ((double) setting.delivered / sampleRate,
                                                                benchmark::Counter::kIsIterationInvariantRate);
    }

    void processNextBlock()
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, input, channel, blockIndex * delivered, delivered);

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        blockIndex = (blockIndex + 1) % (input.getNumSamples() / delivered);
    }

    PellmoraAudioProcessor processor;

private:
    const int delivered;
    const juce::AudioBuffer<float> input;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    int blockIndex = 0;
};

/** One block through the whole chain, back to back, with warm caches. */
void processBlock (benchmark::State& state)
{
    HostedProcessor hosted (state, HostSetting (state));

    for (auto _ : state)
        hosted.processNextBlock();
}

/** How many bytes of memory one block reads or writes, counted by the pages the kernel marks
    as referenced (so rounded up to whole pages, code included). Linux only; 0 elsewhere. */
double bytesTouchedByOneBlock (HostedProcessor& hosted)
{
   #if JUCE_LINUX
    const auto referencedBytes = []
    {
        double total = 0.0;
        std::ifstream smaps ("/proc/self/smaps");

        for (std::string line; std::getline (smaps, line);)
            if (line.rfind ("Referenced:", 0) == 0)
                total += std::stod (line.substr (line.find (':') + 1)) * 1024.0;   // "Referenced:   12 kB"

        return total;
    };

    const auto clearReferencedBits = [] { std::ofstream ("/proc/self/clear_refs") << "1"; };

    // Reading the table touches pages of its own; the medians of a few readings with and
    // without a block in between leave that out.
    const auto medianOfFive = [&] (bool withBlock)
    {
        std::array<double, 5> readings {};

        for (auto& reading : readings)
        {
            clearReferencedBits();

            if (withBlock)
                hosted.processNextBlock();

            reading = referencedBytes();
        }

        std::sort (readings.begin(), readings.end());
        return readings[2];
    };

    return juce::jmax (0.0, medianOfFive (true) - medianOfFive (false));
   #else
    juce::ignoreUnused (hosted);
    return 0.0;
   #endif
}

/** CPU time of the calling thread: unlike the wall clock it does not count the time other
    programs on a busy machine take the core away from us. */
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

/** The same, but between blocks the host runs through a buffer larger than the last-level
    cache, as a busy session does: each block starts with our state out of every cache.
    The time is the block's own CPU time. */
void processBlockColdCache (benchmark::State& state)
{
    constexpr size_t evictionBytes = 64 * 1024 * 1024;
    std::vector<char> eviction (evictionBytes, 1);
    HostedProcessor hosted (state, HostSetting (state));

    for (auto _ : state)
    {
        for (size_t i = 0; i < evictionBytes; i += 64)
            eviction[i] = (char) (eviction[i] + 1);

        benchmark::ClobberMemory();
        const auto start = threadCpuSeconds();
        hosted.processNextBlock();
        state.SetIterationTime (threadCpuSeconds() - start);
    }

    state.counters["touched_bytes"] = bytesTouchedByOneBlock (hosted);
}

// Arguments: voice (0 Clean, 1 Full, 2 Hi-Gain), cabinet index, the maximum block size the host
// announces to prepareToPlay, the block size it then delivers, channels.
const std::vector<std::string> hostArgNames { "voice", "cab", "announced", "delivered", "channels" };

// The default settings (Clean, "2x12 Blue") and the heaviest (Hi-Gain, "4x12 V30").
const std::vector<std::pair<int, int>> defaultAndHeaviest { { 0, 1 }, { 2, cabinetWithResponse } };

void hostBlockSizes (benchmark::internal::Benchmark* benchmark)
{
    for (const auto& [voice, cab] : defaultAndHeaviest)
        for (const auto& [announced, delivered] : std::vector<std::pair<int, int>> {
                 { 128, 128 }, { 1024, 128 }, { 8192, 128 }, { 1024, 1024 }, { 1000, 1000 }, { 64, 64 } })
            benchmark->Args ({ voice, cab, announced, delivered, numChannels });

    // Every voice, through an impulse response and through the voicing filters, and mono.
    for (int voice = 0; voice < 3; ++voice)
        for (auto cab : { cabinetWithResponse, cabinetWithoutResponse })
            if (! (voice == 2 && cab == cabinetWithResponse))
                benchmark->Args ({ voice, cab, 128, 128, numChannels });

    for (const auto& [voice, cab] : defaultAndHeaviest)
        benchmark->Args ({ voice, cab, 128, 128, 1 });

    benchmark->ArgNames (hostArgNames);
}

BENCHMARK (processBlock)->Apply (hostBlockSizes);

/** The same with the high-quality amp stage on. */
void processBlockHighQuality (benchmark::State& state)
{
    HostedProcessor hosted (state, HostSetting (state));
    hosted.processor.setAmpQuality (AmpQuality::high);

    for (auto _ : state)
        hosted.processNextBlock();
}

// Every voice through an impulse response and through the voicing filters, stereo, and the
// heaviest in mono: the rows of processBlock to set them against.
BENCHMARK (processBlockHighQuality)->Apply ([] (benchmark::internal::Benchmark* benchmark)
{
    for (int voice = 0; voice < 3; ++voice)
        for (auto cab : { cabinetWithResponse, cabinetWithoutResponse })
            benchmark->Args ({ voice, cab, 128, 128, numChannels });

    benchmark->Args ({ 2, cabinetWithResponse, 128, 128, 1 });
    benchmark->ArgNames (hostArgNames);
});

/** The same with the tuner closed (argument 6 = 0), open and muting (1) or open and sounding
    (2). Its thread empties the FIFO every 40 ms, and blocks back to back would fill the FIFO in
    a millisecond, after which a block would copy nothing; so every 64 blocks (less than the
    FIFO holds) the timing pauses 45 ms while the thread catches up. The closed rows pause
    alike, so the rows differ only by the tuner's own work on the audio thread. */
void processBlockWithTuner (benchmark::State& state)
{
    HostedProcessor hosted (state, HostSetting (state));
    const auto tunerState = state.range (5);
    auto& tuner = hosted.processor.getTuner();

    if (tunerState != 0)
    {
        hosted.processor.setTunerMutes (tunerState == 1);
        tuner.open();
    }

    int blocksSinceRest = 0;

    for (auto _ : state)
    {
        if (++blocksSinceRest == 64)
        {
            state.PauseTiming();
            std::this_thread::sleep_for (std::chrono::milliseconds (45));
            blocksSinceRest = 0;
            state.ResumeTiming();
        }

        hosted.processNextBlock();
    }

    if (tunerState != 0)
        tuner.close();
}

BENCHMARK (processBlockWithTuner)->Apply ([] (benchmark::internal::Benchmark* benchmark)
{
    for (int tunerState = 0; tunerState < 3; ++tunerState)
    {
        for (const auto& [voice, cab] : defaultAndHeaviest)
            benchmark->Args ({ voice, cab, 128, 128, numChannels, tunerState });

        benchmark->Args ({ 0, 1, 128, 128, 1, tunerState });
        benchmark->Args ({ 0, 1, 1024, 1024, numChannels, tunerState });
    }

    auto names = hostArgNames;
    names.push_back ("tuner");
    benchmark->ArgNames (names);
});
/** The high-quality stage's price: two processors with the same settings, one in Standard and
    one in high quality, each block processed by one and then the other, so both see the same
    machine at the same moment. The time is the pair's; standard_us and high_quality_us are each
    block's own thread CPU time, and ratio their quotient. Arguments: voice, cabinet, block size
    (announced and delivered), channels. */
void highQualityAgainstStandard (benchmark::State& state)
{
    const HostSetting setting ((int) state.range (0), (int) state.range (1), (int) state.range (2), (int) state.range (2),
                               (int) state.range (3));
    HostedProcessor standard (state, setting), highQuality (state, setting);
    highQuality.processor.setAmpQuality (AmpQuality::high);
    double standardSeconds = 0.0, highQualitySeconds = 0.0;

    for (auto _ : state)
    {
        const auto start = threadCpuSeconds();
        standard.processNextBlock();
        const auto between = threadCpuSeconds();
        highQuality.processNextBlock();
        const auto end = threadCpuSeconds();

        standardSeconds += between - start;
        highQualitySeconds += end - between;
        state.SetIterationTime (end - start);
    }

    const auto blocks = (double) state.iterations();
    state.counters["standard_us"] = 1.0e6 * standardSeconds / blocks;
    state.counters["high_quality_us"] = 1.0e6 * highQualitySeconds / blocks;
    state.counters["ratio"] = highQualitySeconds / standardSeconds;
}

BENCHMARK (highQualityAgainstStandard)
    ->ArgsProduct ({ { 0, 1, 2 }, { cabinetWithResponse, cabinetWithoutResponse }, { 64, 128 }, { 1, 2 } })
    ->ArgNames ({ "voice", "cab", "block", "channels" })
    ->UseManualTime();

BENCHMARK (processBlockColdCache)
    ->Args ({ 0, 1, 128, 128, numChannels })
    ->Args ({ 2, cabinetWithResponse, 128, 128, numChannels })
    ->ArgNames (hostArgNames)
    ->UseManualTime()
    ->Iterations (100);

/** Ten seconds of 128-sample blocks, each block's own CPU time recorded, reported as the median
    and the slow blocks, in microseconds per block. */
template <typename ProcessOneBlock>
void recordBlockTimes (benchmark::State& state, size_t numBlocks, ProcessOneBlock&& processOneBlock)
{
    std::vector<double> blockTimes;
    blockTimes.reserve (numBlocks);

    for (auto _ : state)
    {
        blockTimes.clear();

        for (size_t block = 0; block < numBlocks; ++block)
        {
            const auto start = threadCpuSeconds();
            processOneBlock();
            blockTimes.push_back (threadCpuSeconds() - start);
        }
    }

    std::sort (blockTimes.begin(), blockTimes.end());
    state.counters.erase ("realtime_factor");   // one iteration is ten seconds, not one block

    const auto microsecondsAt = [&] (double fraction)
    {
        return 1.0e6 * blockTimes[juce::jmin (blockTimes.size() - 1, (size_t) (fraction * (double) blockTimes.size()))];
    };

    state.counters["median_us"] = microsecondsAt (0.5);
    state.counters["p99_us"] = microsecondsAt (0.99);
    state.counters["p99.9_us"] = microsecondsAt (0.999);
    state.counters["max_us"] = 1.0e6 * blockTimes.back();
}

/** The whole chain: the median, and the slow blocks a partitioned convolution or a cache miss
    can make, which an average hides. Every iteration is one run of ten seconds. */
void blockTimeDistribution (benchmark::State& state)
{
    const HostSetting setting (state);
    HostedProcessor hosted (state, setting);
    recordBlockTimes (state, (size_t) (10.0 * sampleRate) / (size_t) setting.delivered, [&] { hosted.processNextBlock(); });
}

BENCHMARK (blockTimeDistribution)
    ->Args ({ 0, 1, 128, 128, numChannels })
    ->Args ({ 2, cabinetWithResponse, 128, 128, numChannels })
    ->ArgNames (hostArgNames)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);

/** The machine's own share of the slow blocks: a fixed piece of arithmetic that touches no memory,
    about as long as a block of the default chain, timed the same way. Whatever its p99.9 shows
    beyond its median is interrupts, other processes and the hypervisor, not the plug-in. */
void blockTimeNoiseFloor (benchmark::State& state)
{
    recordBlockTimes (state, (size_t) (10.0 * sampleRate) / 128, []
    {
        auto value = 0.5f;
        benchmark::DoNotOptimize (value);   // not known to the compiler, so the loop stays

        for (int i = 0; i < 6000; ++i)
            value = value * 0.999f + 0.0005f;

        benchmark::DoNotOptimize (value);
    });
}

BENCHMARK (blockTimeNoiseFloor)->Unit (benchmark::kMillisecond)->Iterations (1);

/** The waveshaper alone over one channel of a 128-sample block: the standard chain's pass on the
    C library's tanhf (argument 1 = 0) against the vectorised one (1) that an oversampled stage
    uses. Arguments: voice, vectorised. */
void ampWaveshaper (benchmark::State& state)
{
    const auto voiceIndex = (int) state.range (0);
    const auto voice = ampVoiceFromIndex (voiceIndex);
    const auto vectorised = state.range (1) != 0;
    const auto settings = computeAmpVoiceSettings (voice, 4.0f);
    const auto input = makeGuitarLevelNoise (1, 128);
    juce::AudioBuffer<float> block (1, 128);

    for (auto _ : state)
    {
        block.copyFrom (0, 0, input, 0, 0, 128);

        if (vectorised)
            applyAmpWaveshaper (voice, settings, block.getWritePointer (0), 128);
        else
            applyInputGainAndWaveshaper (voice, settings, block.getWritePointer (0), 128);

        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetLabel (std::string (ampModelNames[(size_t) voiceIndex]) + (vectorised ? ", vectorised tanh" : ", tanhf"));
}

BENCHMARK (ampWaveshaper)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->ArgNames ({ "voice", "vectorised" });

/** From choosing a new cabinet until the convolution runs its response: the audio thread's
    request, the file read on the message thread, the hand-over and the convolution's own
    background preparation. Blocks of 128 samples are processed back to back meanwhile. */
void cabinetChange (benchmark::State& state)
{
    constexpr int blockSize = 128;
    constexpr int maximumBlocks = 100000;
    const auto input = makeGuitarLevelNoise (numChannels, blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    double blocksWaited = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        // A fresh processor whose convolution still runs its one-tap default.
        auto processor = std::make_unique<PellmoraAudioProcessor>();
        setParameter (*processor, ParameterId::cab, (float) cabinetWithoutResponse);
        processor->prepareToPlay (sampleRate, blockSize);
        setParameter (*processor, ParameterId::cab, (float) cabinetWithResponse);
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
    setParameter (processor, ParameterId::ampModel, 2.0f);
    setParameter (processor, ParameterId::gain, 7.5f);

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
