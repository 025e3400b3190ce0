// While the host renders offline, a cabinet chosen before or during the render sounds from the
// block it was chosen in, so two renders of the same input and automation are the same samples.

#include "Responses/Cabinets.h"
#include "ParameterValues.h"
#include "RenderFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// 200 blocks of 256 samples are 51200 samples, a little over one second at 48 kHz.
constexpr int numBlocks = 200;
constexpr int firstCabinet = 5, secondCabinet = 0, studioCabinet = 7;

/** An offline render: prepared with one cabinet, then automate (processor, block index) runs before each block. */
juce::AudioBuffer<float> renderOffline (int preparedCabinet, AmpQuality quality,
                                        const std::function<void (PellmoraAudioProcessor&, int)>& automate)
{
    // Each render gets a fresh processor, so no filter memory or loaded response carries over from
    // the one before.
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "amp_model", 2.0f);
    setPlainValue (processor, "cab", (float) preparedCabinet);
    processor.setAmpQuality (quality);
    // Set before prepareToPlay, so that the processor is already in offline mode while it
    // prepares.
    processor.setNonRealtime (true);
    processor.prepareToPlay (sampleRate, blockSize);

    auto audio = makeTestSignal (2, numBlocks * blockSize);
    juce::MidiBuffer midi;

    for (int index = 0; index < numBlocks; ++index)
    {
        automate (processor, index);
        // This buffer refers to the memory of audio and copies nothing, so processBlock writes its
        // result straight into the returned buffer. Block 3, for example, covers samples 768 to
        // 1023.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, index * blockSize, blockSize);
        processor.processBlock (block, midi);
    }

    return audio;
}

// Compares the samples byte by byte. The size is taken from a alone, so b must have at least as
// many channels and samples; the renders here all share one size.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}

// The response fixtures are members so that they are in place before a test body starts its first
// render and stay until its last one is done.
class OfflineRender : public ::testing::TestWithParam<AmpQuality>
{
protected:
    CabinetResponseFixture firstResponse { cabinets[firstCabinet].impulseResponseFileName };
    CabinetResponseFixture secondResponse { cabinets[secondCabinet].impulseResponseFileName };
};
}

TEST_P (OfflineRender, SoundsThroughACabinetChosenInTheFirstBlockFromThatBlockOn)
{
    const auto chosenInFirstBlock = renderOffline (studioCabinet, GetParam(), [] (auto& processor, int index)
    {
        // This runs after prepareToPlay but before the first processBlock, so the render has been
        // prepared with the studio cabinet and must switch without one block of the old sound.
        if (index == 0)
            setPlainValue (processor, "cab", (float) firstCabinet);
    });

    const auto preparedWithIt = renderOffline (firstCabinet, GetParam(), [] (auto&, int) {});

    EXPECT_TRUE (identical (chosenInFirstBlock, preparedWithIt));
}

TEST_P (OfflineRender, GivesTheSameSamplesEveryTimeWhateverIsAutomated)
{
    // The cabinet moves at blocks 0, 60 and 150, which start at samples 0, 15360 and 38400. At
    // block 120 the processor is given back its own state, so the second cabinet stays chosen
    // while everything is set up again.
    const auto automation = [] (PellmoraAudioProcessor& processor, int index)
    {
        if (index == 0)
            setPlainValue (processor, "cab", (float) firstCabinet);
        else if (index == 60)
            setPlainValue (processor, "cab", (float) secondCabinet);
        else if (index == 120)
        {
            // A state restore sets the cabinet up again, as a host's preset change does.
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
        else if (index == 150)
            setPlainValue (processor, "cab", (float) studioCabinet);
    };

    const auto first = renderOffline (secondCabinet, GetParam(), automation);

    // Two more renders are compared with the first, since a result that depends on thread timing
    // may match once by chance.
    for (int run = 0; run < 2; ++run)
        EXPECT_TRUE (identical (renderOffline (secondCabinet, GetParam(), automation), first)) << "run " << run;
}

// The names must be unique within the suite. Everything except standard is called HighQuality
// here, so a third quality in the list needs a name of its own.
INSTANTIATE_TEST_SUITE_P (Qualities, OfflineRender, ::testing::Values (AmpQuality::standard, AmpQuality::highForOfflineRenders),
                          [] (const auto& testCase) { return testCase.param == AmpQuality::standard ? "Standard" : "HighQuality"; });
