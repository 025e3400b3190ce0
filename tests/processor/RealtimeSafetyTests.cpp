// processBlock must neither allocate, free nor touch a file: not in steady state, not in the
// first block after any preparation, not while the host automates every parameter between
// short blocks, changes the cabinet and toggles bypass, nor while the tuner opens and closes.
// Counted at the C library's level on the processing thread only, so FFTW's and JUCE's C
// allocations count as much as operator new.

#include "AudioThreadProbes.h"
#include "CabinetReadiness.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"

#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <thread>

namespace
{
constexpr const char* knobs[] { "bass", "mid", "treble", "gain", "volume" };

const char* responseFileOf (int cabIndex) { return cabinets[(size_t) cabIndex].impulseResponseFileName; }

struct HeapUse
{
    long allocations = 0, releases = 0, fileAccesses = 0;

    bool isNone() const { return allocations == 0 && releases == 0 && fileAccesses == 0; }
};

std::ostream& operator<< (std::ostream& out, const HeapUse& use)
{
    return out << use.allocations << " allocations, " << use.releases << " releases, "
               << use.fileAccesses << " file accesses";
}

HeapUse processProbed (PellmoraAudioProcessor& processor, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    const AudioThreadProbe probe;
    processor.processBlock (block, midi);
    return { probe.allocations(), probe.releases(), probe.fileAccesses() };
}

void fillFrom (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& signal, int start)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        block.copyFrom (channel, 0, signal, channel % signal.getNumChannels(),
                        start % (signal.getNumSamples() - block.getNumSamples()), block.getNumSamples());
}

//==============================================================================
// The probe must see every way C and C++ code can take memory, or a zero below means nothing.
struct HeapCall
{
    const char* name;
    std::function<void()> allocateAndRelease;
};

void PrintTo (const HeapCall& c, std::ostream* out) { *out << c.name; }

void* volatile escaped = nullptr;   // keeps the compiler from eliding a pair of calls

const HeapCall heapCalls[] {
    { "malloc",         [] { escaped = std::malloc (100); std::free (escaped); } },
    { "calloc",         [] { escaped = std::calloc (10, 10); std::free (escaped); } },
    { "realloc",        [] { escaped = std::realloc (nullptr, 100); escaped = std::realloc (escaped, 100000); std::free (escaped); } },
    { "posix_memalign", [] { void* memory = nullptr; if (posix_memalign (&memory, 64, 100) == 0) escaped = memory; std::free (escaped); } },
    { "aligned_alloc",  [] { escaped = std::aligned_alloc (64, 128); std::free (escaped); } },
    { "memalign",       [] { escaped = memalign (64, 100); std::free (escaped); } },
    { "new",            [] { auto* value = new int (1); escaped = value; delete value; } },
    { "new_array",          [] { auto* values = new float[100]; escaped = values; delete[] values; } },
    { "aligned_new",    [] { struct alignas (64) Wide { float x[16]; }; auto* wide = new Wide(); escaped = wide; delete wide; } },
    { "HeapBlock", [] { juce::HeapBlock<float> block (100); escaped = block.get(); } },
};

class HeapCalls : public ::testing::TestWithParam<HeapCall> {};

TEST_P (HeapCalls, AreEachSeenByTheProbe)
{
    const AudioThreadProbe probe;
    GetParam().allocateAndRelease();

    EXPECT_GT (probe.allocations(), 0);
    EXPECT_GT (probe.releases(), 0);
}

INSTANTIATE_TEST_SUITE_P (EveryWayToAllocate, HeapCalls, ::testing::ValuesIn (heapCalls),
                          [] (const auto& call) { return std::string (call.param.name); });

TEST (AudioThreadProbe, CountsOnlyItsOwnThread)
{
    std::atomic<bool> go { false }, done { false };
    std::thread other ([&]
    {
        while (! go.load())
            std::this_thread::yield();

        escaped = std::malloc (100);
        std::free (escaped);
        done = true;
    });

    {
        const AudioThreadProbe probe;
        go = true;

        while (! done.load())
            std::this_thread::yield();

        EXPECT_EQ (probe.allocations(), 0);
        EXPECT_EQ (probe.releases(), 0);
    }

    other.join();
}

TEST (AudioThreadProbe, SeesFileAccess)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pellmora-probe.txt");
    const AudioThreadProbe probe;
    file.replaceWithText ("probe");
    EXPECT_GT (probe.fileAccesses(), 0);
    file.deleteFile();
}

//==============================================================================
struct SteadyStateCase
{
    int ampModel;
    int cabIndex;
    bool withResponseFile;
};

void PrintTo (const SteadyStateCase& c, std::ostream* out) { *out << "amp " << c.ampModel << ", cab " << c.cabIndex << (c.withResponseFile ? " with its file" : " without a file"); }

class SteadyStateProcessing : public ::testing::TestWithParam<SteadyStateCase> {};

TEST_P (SteadyStateProcessing, AllocatesNothingAndOpensNoFileWhileEveryKnobMoves)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    const auto& steadyCase = GetParam();
    std::unique_ptr<CabinetResponseFixture> response;

    if (steadyCase.withResponseFile)
        response = std::make_unique<CabinetResponseFixture> (responseFileOf (steadyCase.cabIndex));

    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) steadyCase.cabIndex);
    setPlainValue (processor, "amp_model", (float) steadyCase.ampModel);

    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));
    ASSERT_EQ (processor.isImpulseResponseActive(), steadyCase.withResponseFile);

    const auto signal = makeTestSignal (2, blockSize * 40);
    juce::AudioBuffer<float> block (2, blockSize);

    // From the very first block on; the host moves every knob between blocks.
    for (int index = 0; index < 40; ++index)
    {
        fillFrom (block, signal, index * blockSize);

        for (int knob = 0; knob < (int) std::size (knobs); ++knob)
            setPlainValue (processor, knobs[knob], std::fmod (1.37f * (float) index + 2.1f * (float) knob, 10.0f));

        const auto use = processProbed (processor, block);
        EXPECT_TRUE (use.isNone()) << "block " << index << ": " << use;
    }
}

INSTANTIATE_TEST_SUITE_P (VoicesAndCabinets, SteadyStateProcessing, ::testing::Values (
    SteadyStateCase { 0, 7, false }, SteadyStateCase { 1, 7, false }, SteadyStateCase { 2, 7, false },
    SteadyStateCase { 0, 5, true },  SteadyStateCase { 1, 5, true },  SteadyStateCase { 2, 5, true }),
    [] (const auto& testCase)
    {
        return std::string (testCase.param.ampModel == 0 ? "Clean" : testCase.param.ampModel == 1 ? "Full" : "HiGain")
             + (testCase.param.withResponseFile ? "ImpulseResponse" : "VoicingFilters");
    });

//==============================================================================
// The menus switch the amp quality and the noise gate between blocks; the block of a quality
// switch runs both stages.
TEST (AmpQualitySwitch, AllocatesNothingAndOpensNoFileInTheBlocksThatSwitchOrRunTheHighQualityStage)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 7.0f);
    setPlainValue (processor, "amp_model", 2.0f);
    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));

    const auto signal = makeTestSignal (2, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);

    for (int index = 0; index < 12; ++index)
    {
        processor.setAmpQuality (index % 3 == 0 ? AmpQuality::standard : AmpQuality::high);
        processor.setNoiseGate (allNoiseGateSettings[index % 4]);
        block.makeCopyOf (signal, true);

        const auto use = processProbed (processor, block);
        EXPECT_TRUE (use.isNone()) << "block " << index << ": " << use;
    }
}

//==============================================================================
// A host may reset the plug-in on its audio thread (a CLAP host does, on a transport jump), in
// the middle of the sound, with every stage that has memory running.
TEST (Reset, OnTheAudioThreadWithTheHighQualityStageAndTheGateRunningAllocatesNothing)
{
    const CabinetResponseFixture response (responseFileOf (5));
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 5.0f);
    setPlainValue (processor, "amp_model", 2.0f);
    processor.setAmpQuality (AmpQuality::high);
    processor.setNoiseGate (NoiseGateSetting::heavy);
    ASSERT_TRUE (prepareWithCabinetSounding (processor, 48000.0, 256));

    const auto signal = makeTestSignal (2, 256 * 8);
    juce::AudioBuffer<float> block (2, 256);

    for (int index = 0; index < 8; ++index)
    {
        fillFrom (block, signal, index * 256);
        processProbed (processor, block);

        const AudioThreadProbe probe;
        processor.reset();
        const HeapUse use { probe.allocations(), probe.releases(), probe.fileAccesses() };
        EXPECT_TRUE (use.isNone()) << "reset after block " << index << ": " << use;
    }
}

//==============================================================================
// The window opens and closes the tuner between blocks, with and without its mute; while it is
// open every block is copied into its FIFO and its thread reads them beside the audio thread.
TEST (TunerOpenAndClosed, AllocatesNothingAndOpensNoFileInTheBlocksThatOpenCloseOrFeedIt)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 7.0f);
    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));

    const auto signal = makeTestSignal (2, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    auto& tuner = processor.getTuner();

    for (int index = 0; index < 60; ++index)
    {
        const auto shouldBeOpen = (index / 5) % 2 == 1;

        if (shouldBeOpen != tuner.isOpen())
        {
            processor.setTunerMutes (index % 20 < 10);

            if (shouldBeOpen)
                tuner.open();
            else
                tuner.close();
        }

        block.makeCopyOf (signal, true);
        const auto use = processProbed (processor, block);
        EXPECT_TRUE (use.isNone()) << "block " << index << (tuner.isOpen() ? " (open)" : " (closed)") << ": " << use;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

//==============================================================================
// One processor, prepared again and again as a host does when the user changes the rate or the
// buffer size: the first blocks after every preparation must already be clean.
TEST (Preparation, FirstBlocksAfterEveryRateAndBlockSizeAllocateNothing)
{
    const CabinetResponseFixture response (responseFileOf (5));
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 5.0f);
    setPlainValue (processor, "amp_model", 2.0f);

    const auto signal = makeTestSignal (2, 48000);

    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto blockSize : { 64, 128, 256, 333, 512, 1024 })
        {
            ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));
            ASSERT_TRUE (processor.isImpulseResponseActive());

            juce::AudioBuffer<float> block (2, blockSize);

            for (int index = 0; index < 4; ++index)
            {
                fillFrom (block, signal, index * blockSize);
                const auto use = processProbed (processor, block);
                EXPECT_TRUE (use.isNone()) << sampleRate << " Hz, " << blockSize << " samples, block " << index << ": " << use;
            }
        }
    }
}

//==============================================================================
// A host with sample-accurate automation splits its blocks wherever a parameter moves: here every
// parameter, the cabinet and bypass included, moves every 32 samples. Between host blocks the
// message thread runs, so cabinet responses are read and handed over, and the convolution swaps
// engines and crossfades, all while the probe watches the processing thread. A cabinet change
// only raises a flag there; posting the loader's message is the background thread's work.
TEST (Automation, EveryParameterEvery32SamplesWithBypassTogglingAllocatesNothing)
{
    const CabinetResponseFixture vintage (responseFileOf (0)), blue (responseFileOf (1)), v30 (responseFileOf (5));

    constexpr double sampleRate = 48000.0;
    constexpr int hostBlockSize = 256, automationStep = 32, numHostBlocks = 200;

    PellmoraAudioProcessor processor;
    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, hostBlockSize));

    const auto signal = makeTestSignal (2, 48000);
    juce::AudioBuffer<float> piece (2, automationStep);
    int cabinetChanges = 0, handOvers = 0;
    auto cabinetSeenByProcessor = plainValue (processor, "cab");
    auto loadedPath = processor.getLoadedImpulseResponsePath();

    for (int hostBlock = 0; hostBlock < numHostBlocks; ++hostBlock)
    {
        for (int step = 0; step < hostBlockSize / automationStep; ++step)
        {
            const auto index = hostBlock * (hostBlockSize / automationStep) + step;

            for (int knob = 0; knob < (int) std::size (knobs); ++knob)
                setPlainValue (processor, knobs[knob], std::fmod (0.73f * (float) index + 2.1f * (float) knob, 10.0f));

            const auto bypassed = (index / 5) % 4 == 3;
            setPlainValue (processor, "amp_model", (float) ((index / 3) % 3));
            setPlainValue (processor, "bypass", bypassed ? 1.0f : 0.0f);

            // A bypassed block does not look at the cabinet; the next one that is not does.
            const auto cabIndex = (float) ((index / 12) % 8);
            const auto cabinetMoves = ! bypassed && cabIndex != cabinetSeenByProcessor;
            cabinetSeenByProcessor = bypassed ? cabinetSeenByProcessor : cabIndex;
            cabinetChanges += cabinetMoves ? 1 : 0;
            setPlainValue (processor, "cab", cabIndex);

            fillFrom (piece, signal, index * automationStep);
            const auto use = processProbed (processor, piece);

            EXPECT_TRUE (use.isNone()) << "piece " << index << ": " << use;

            handOvers += loadedPath != processor.getLoadedImpulseResponsePath() ? 1 : 0;
            loadedPath = processor.getLoadedImpulseResponsePath();
        }

        // The message thread's turn: the loader reads the cabinet's file for the next hand-over.
        processor.forwardAudioThreadRequests();
        processor.handleUpdateNowIfNeeded();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    EXPECT_GT (cabinetChanges, 20);
    EXPECT_GT (handOvers, 20);
}
}

//==============================================================================
// A player moves every control of a design while playing, and switches cabinets in between:
// the design's render thread renders and hands over responses, the message thread's loader reads
// the cabinets, and the audio thread fades between them, allocating and freeing nothing.
TEST (Automation, MovingEverySliderOfADesignWhilePlayingAllocatesNothing)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128, numBlocks = 600;

    PellmoraAudioProcessor processor;
    processor.useCabinetDesign ({});
    processor.prepareToPlay (sampleRate, blockSize);

    const auto signal = makeTestSignal (2, 48000);
    juce::AudioBuffer<float> block (2, blockSize);
    int handOvers = 0;
    auto playing = processor.getConvolution().getCurrentIRSize();

    for (int index = 0; index < numBlocks; ++index)
    {
        // Every control moves in turn, a slider at every other block.
        CabinetDesign design;
        design.speaker = (index / 7) % 4;
        design.box = (index / 11) % 4;
        design.amp = (index / 13) % 4;
        design.microphone = (index / 17) % 4;
        design.place = std::fmod (0.037 * index, 1.0);
        design.distanceCm = 1.0 + std::fmod (0.61 * index, 29.0);
        design.room = std::fmod (0.023 * index, 1.0);

        if (index % 2 == 0)
            processor.useCabinetDesign (design);

        // Now and then to a factory cabinet and back.
        setPlainValue (processor, "cab", (index / 100) % 3 == 2 ? 5.0f : 1.0f);

        fillFrom (block, signal, index * blockSize);
        const auto use = processProbed (processor, block);
        EXPECT_TRUE (use.isNone()) << "block " << index << ": " << use;

        const auto size = processor.getConvolution().getCurrentIRSize();
        handOvers += size != playing ? 1 : 0;
        playing = size;

        processor.forwardAudioThreadRequests();
        processor.handleUpdateNowIfNeeded();

        // Give the render thread time now and then, as the audio thread's period does.
        if (index % 10 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (15));
    }

    EXPECT_GT (handOvers, 20);
}
