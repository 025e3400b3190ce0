#include "ImpulseResponseFixtures.h"
#include "ParameterValues.h"

#include <gtest/gtest.h>

// A host resets the plug-in when playback stops or jumps (VST3 setProcessing (false), CLAP
// reset): nothing of the sound before may ring on, and what follows must sound exactly as it
// would from a fresh start.
namespace
{
constexpr int sampleRate = 48000, blockSize = 128;
constexpr int responseCabinet = 1;   // a cabinet with a file, so the convolution plays

juce::AudioBuffer<float> loudNoise (int numSamples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, 0.9f * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

void processInBlocks (PellmoraAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        juce::jmin (blockSize, buffer.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

struct ResetCase
{
    const char* name;
    AmpQuality quality;
    int ampModel;
    bool resetDuringCabinetFade;
};

void PrintTo (const ResetCase& testCase, std::ostream* out) { *out << testCase.name; }
}

class ResetClearsEverything : public ScratchImpulseResponseFolder,
                              public ::testing::WithParamInterface<ResetCase>
{
protected:
    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();

        // Two responses, so a cabinet change fades from one to the other.
        for (const auto cabIndex : { responseCabinet, 0 })
            writeWav (fileOf (cabIndex), makeTestResponse (2, 600 + 100 * cabIndex));
    }

    void setUp (PellmoraAudioProcessor& processor)
    {
        processor.setAmpQuality (GetParam().quality);
        setPlainValue (processor, "amp_model", (float) GetParam().ampModel);
        setPlainValue (processor, "gain", 8.0f);
        setPlainValue (processor, "cab", (float) responseCabinet);
        processor.prepareToPlay (sampleRate, blockSize);
    }
};

TEST_P (ResetClearsEverything, SoundsLikeAFreshStartAndLeavesSilenceSilent)
{
    PellmoraAudioProcessor played, fresh;
    setUp (played);
    setUp (fresh);
    ASSERT_TRUE (played.isImpulseResponseActive());

    auto before = loudNoise (sampleRate / 4, 1);
    processInBlocks (played, before);

    if (GetParam().resetDuringCabinetFade)
    {
        // The message thread reads the new cabinet's file; the next block starts the fade.
        setPlainValue (played, "cab", 0.0f);
        auto oneBlock = loudNoise (blockSize, 2);
        processInBlocks (played, oneBlock);
        played.handleUpdateNowIfNeeded();
        played.forwardAudioThreadRequests();
        played.handleUpdateNowIfNeeded();
        processInBlocks (played, oneBlock);
        ASSERT_EQ (played.getLoadedImpulseResponsePath(), fileOf (0).getFullPathName());

        setPlainValue (fresh, "cab", 0.0f);
        fresh.prepareToPlay (sampleRate, blockSize);
    }

    // Straight after the reset, the next block sounds exactly as from a fresh start.
    played.reset();

    auto afterReset = loudNoise (sampleRate / 4, 3);
    auto fromFreshStart = afterReset;
    processInBlocks (played, afterReset);
    processInBlocks (fresh, fromFreshStart);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < afterReset.getNumSamples(); ++i)
            ASSERT_EQ (afterReset.getSample (channel, i), fromFreshStart.getSample (channel, i))
                << "channel " << channel << ", sample " << i;

    // And silence after a reset is digital silence: nothing of the loud sound rings on.
    played.reset();

    juce::AudioBuffer<float> silence (2, sampleRate / 10);
    silence.clear();
    processInBlocks (played, silence);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (silence.findMinMax (channel, 0, silence.getNumSamples()), juce::Range<float>())
            << "channel " << channel << " still rings after the reset";
}

INSTANTIATE_TEST_SUITE_P (Stages, ResetClearsEverything, ::testing::Values (
    ResetCase { "CleanStandard",               AmpQuality::standard, 0, false },
    ResetCase { "HiGainStandard",              AmpQuality::standard, 2, false },
    ResetCase { "FullHighQuality",             AmpQuality::high,     1, false },
    ResetCase { "HiGainDuringACabinetFade",    AmpQuality::standard, 2, true }));
