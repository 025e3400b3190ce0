// Steady-state processBlock must neither allocate nor touch a file, whatever the knobs do.

#include "AudioThreadProbes.h"
#include "CabinetReadiness.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"

#include "Cabinets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace
{
// At 48 kHz a block of 256 samples lasts about 5.3 ms. The response fixture is written at 48000 Hz
// too.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr const char* knobs[] { "bass", "mid", "treble", "gain", "volume" };

// One combination of amp model and cabinet. withResponseFile decides whether a file is written for
// the cabinet, and is also the answer expected from isImpulseResponseActive().
struct SteadyStateCase
{
    int ampModel;
    int cabIndex;
    bool withResponseFile;
};

class SteadyStateProcessing : public ::testing::TestWithParam<SteadyStateCase> {};

TEST_P (SteadyStateProcessing, AllocatesNothingAndOpensNoFileWhileEveryKnobMoves)
{
    const auto& steadyCase = GetParam();
    std::unique_ptr<CabinetResponseFixture> response;

    // The file has to be in place before the processor looks for it. Declared ahead of the
    // processor, the fixture also outlives it, so the folder is put back only after the processor
    // has gone. Without a file the pointer stays null.
    if (steadyCase.withResponseFile)
        response = std::make_unique<CabinetResponseFixture> (cabinets[(size_t) steadyCase.cabIndex].impulseResponseFileName);

    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) steadyCase.cabIndex);
    setPlainValue (processor, "amp_model", (float) steadyCase.ampModel);

    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));
    // Makes sure the case runs the path it is named after: a stray file for cabinet 7, or a
    // response that failed to load for cabinet 5, would otherwise go unnoticed.
    ASSERT_EQ (processor.isImpulseResponseActive(), steadyCase.withResponseFile);

    {
        // The zeros expected further down mean something only if the probe can count at all.
        // makeLowShelf creates its coefficients on the heap, so a working probe must see at least
        // one allocation here.
        const AudioThreadProbe probe;
        const auto coefficients = juce::dsp::IIR::Coefficients<float>::makeLowShelf (sampleRate, 130.0f, 0.707f, 1.5f);
        ASSERT_GT (probe.allocations(), 0) << "the allocation probe does not see JUCE's allocations";
    }

    // 40 blocks of 256 are 10240 samples. The signal's swell restarts at sample 9600, inside block
    // 37, so the measured blocks also contain a sudden drop from full level to silence.
    auto signal = makeTestSignal (2, blockSize * 40);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    const auto processBlockNumber = [&] (int index)
    {
        // processBlock overwrites the block with its output, so each call starts from fresh input.
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, channel, index * blockSize, blockSize);

        // The host moves every knob between blocks, each to a new value every time.
        for (int knob = 0; knob < (int) std::size (knobs); ++knob)
            setPlainValue (processor, knobs[knob], std::fmod (1.37f * (float) index + 2.1f * (float) knob, 10.0f));

        // Created after the knobs have moved, so whatever the parameter notifications allocate on
        // the host's side is not counted, only what processBlock does.
        const AudioThreadProbe probe;
        processor.processBlock (block, midi);
        return std::make_pair (probe.allocations(), probe.fileAccesses());
    };

    // Warm-up: long enough for any convolution crossfade to end and for JUCE to hand its
    // retired engines to the loader thread.
    for (int index = 0; index < 20; ++index)
        processBlockNumber (index);

    // The index carries on from the warm-up, so the signal and the knob positions continue without
    // a jump: "bass" goes from 6.03 in block 19 to 7.4 in block 20.
    for (int index = 20; index < 40; ++index)
    {
        const auto [allocations, fileAccesses] = processBlockNumber (index);

        EXPECT_EQ (allocations, 0) << "block " << index;
        EXPECT_EQ (fileAccesses, 0) << "block " << index;
    }
}

INSTANTIATE_TEST_SUITE_P (VoicesAndCabinets, SteadyStateProcessing, ::testing::Values (
    SteadyStateCase { 0, 7, false }, SteadyStateCase { 1, 7, false }, SteadyStateCase { 2, 7, false },
    SteadyStateCase { 0, 5, true },  SteadyStateCase { 1, 5, true },  SteadyStateCase { 2, 5, true }),
    [] (const auto& testCase)
    {
        // Builds names such as "FullImpulseResponse" for { 1, 5, true }. They have to be unique
        // within the suite and hold only characters GoogleTest accepts.
        return std::string (testCase.param.ampModel == 0 ? "Clean" : testCase.param.ampModel == 1 ? "Full" : "HiGain")
             + (testCase.param.withResponseFile ? "ImpulseResponse" : "VoicingFilters");
    });

// The menu switches the amp quality between blocks; the block of the switch runs both stages.
TEST (AmpQualitySwitch, AllocatesNothingAndOpensNoFileInTheBlocksThatSwitchOrRunTheHighQualityStage)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", 7.0f);
    setPlainValue (processor, "amp_model", 2.0f);
    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));

    const auto signal = makeTestSignal (2, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // Blocks 0, 3, 6 and 9 are standard and the others high, so the run covers switching up (block
    // 1), staying high (block 2) and switching back (block 3). There is no warm-up, because the
    // switching blocks themselves are measured.
    for (int index = 0; index < 12; ++index)
    {
        processor.setAmpQuality (index % 3 == 0 ? AmpQuality::standard : AmpQuality::high);
        block.makeCopyOf (signal, true);

        const AudioThreadProbe probe;
        processor.processBlock (block, midi);
        EXPECT_EQ (probe.allocations(), 0) << "block " << index;
        EXPECT_EQ (probe.fileAccesses(), 0) << "block " << index;
    }
}

TEST (AudioThreadProbe, SeesFileAccess)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pellmora-probe.txt");
    // Starts after the path has been worked out, so the count comes from writing the file. It is
    // read before the file is deleted.
    const AudioThreadProbe probe;
    file.replaceWithText ("probe");
    EXPECT_GT (probe.fileAccesses(), 0);
    file.deleteFile();
}
}
