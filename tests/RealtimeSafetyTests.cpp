// Steady-state processBlock must not allocate beyond the three tone-stack coefficient objects
// it creates every block, and must never touch a file.

#include "AudioThreadProbes.h"
#include "CabinetReadiness.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"

#include "Cabinets.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int toneStackCoefficientObjectsPerBlock = 3;

long allocationsOfOneCoefficientObject()
{
    const AudioThreadProbe probe;
    const auto coefficients = juce::dsp::IIR::Coefficients<float>::makeLowShelf (sampleRate, 130.0f, 0.707f, 1.5f);
    return probe.allocations();
}

struct SteadyStateCase
{
    const char* name;
    int cabIndex;
    bool withResponseFile;
};

class SteadyStateProcessing : public ::testing::TestWithParam<SteadyStateCase> {};

TEST_P (SteadyStateProcessing, AllocatesOnlyTheToneStackAndOpensNoFile)
{
    std::unique_ptr<CabinetResponseFixture> response;

    if (GetParam().withResponseFile)
        response = std::make_unique<CabinetResponseFixture> (cabinets[(size_t) GetParam().cabIndex].impulseResponseFileName);

    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) GetParam().cabIndex);
    setPlainValue (processor, "amp_model", 2.0f);

    ASSERT_TRUE (prepareWithCabinetSounding (processor, sampleRate, blockSize));
    ASSERT_EQ (processor.isImpulseResponseActive(), GetParam().withResponseFile);

    auto signal = makeTestSignal (2, blockSize * 40);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    const auto processBlockNumber = [&] (int index)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, channel, index * blockSize, blockSize);

        processor.processBlock (block, midi);
    };

    // Warm-up: long enough for any convolution crossfade to end and for JUCE to hand its
    // retired engines to the loader thread.
    for (int index = 0; index < 20; ++index)
        processBlockNumber (index);

    const auto expectedPerBlock = toneStackCoefficientObjectsPerBlock * allocationsOfOneCoefficientObject();
    ASSERT_GT (expectedPerBlock, 0) << "the allocation probe does not see JUCE's allocations";

    for (int index = 20; index < 40; ++index)
    {
        const AudioThreadProbe probe;
        processBlockNumber (index);

        EXPECT_EQ (probe.allocations(), expectedPerBlock) << "block " << index;
        EXPECT_EQ (probe.fileAccesses(), 0) << "block " << index;
    }
}

INSTANTIATE_TEST_SUITE_P (Cabinets, SteadyStateProcessing, ::testing::Values (
    SteadyStateCase { "VoicingFilters", 7, false },
    SteadyStateCase { "ImpulseResponse", 5, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (AudioThreadProbe, SeesFileAccess)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pellmora-probe.txt");
    const AudioThreadProbe probe;
    file.replaceWithText ("probe");
    EXPECT_GT (probe.fileAccesses(), 0);
    file.deleteFile();
}
}
