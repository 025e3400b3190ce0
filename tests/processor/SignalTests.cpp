#include "Dsp/AmpVoice.h"
#include "ParameterValues.h"
#include "ImpulseResponseFixtures.h"
#include "MessageThreadWork.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int studioIR = 7;   // the cabinet without an impulse-response file

void useLayout (PellmoraAudioProcessor& processor, const juce::AudioChannelSet& channels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);
    ASSERT_TRUE (processor.setBusesLayout (layout));
}

juce::AudioBuffer<float> seededNoise (int numChannels, int numSamples, float level = 0.5f)
{
    juce::Random random (1234);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, level * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

void process (PellmoraAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// The same signal through the processor in blocks of the given sizes, repeated in turn.
juce::AudioBuffer<float> processInBlocks (PellmoraAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                          std::initializer_list<int> blockSizes)
{
    auto output = input;
    int start = 0;

    while (start < output.getNumSamples())
    {
        for (auto size : blockSizes)
        {
            const auto length = juce::jmin (size, output.getNumSamples() - start);
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            process (processor, block);
            start += length;
        }
    }

    return output;
}

float magnitudeDb (const juce::dsp::IIR::Filter<float>& filter, double frequency, double sampleRate)
{
    return juce::Decibels::gainToDecibels ((float) filter.coefficients->getMagnitudeForFrequency (frequency, sampleRate), -300.0f);
}
}

//==============================================================================
struct VoiceCase
{
    int ampModel;
    float gain;
    float inputGain;
    float drive;
    float hardness;
    float makeupGain;
};

void PrintTo (const VoiceCase& c, std::ostream* out) { *out << "amp " << c.ampModel << " at gain " << c.gain; }

class AmpVoiceNumbers : public ::testing::TestWithParam<VoiceCase> {};

TEST_P (AmpVoiceNumbers, FollowTheVoiceTable)
{
    const auto& expected = GetParam();
    const auto voice = computeAmpVoiceSettings (expected.ampModel, expected.gain);

    EXPECT_NEAR (voice.inputGain, expected.inputGain, 1.0e-5f);
    EXPECT_NEAR (voice.drive, expected.drive, 1.0e-4f);
    EXPECT_NEAR (voice.makeupGain, expected.makeupGain, 1.0e-4f);

    if (expected.ampModel == 0)
    {
        EXPECT_NEAR (voice.hardness, expected.hardness, 1.0e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P (Voices, AmpVoiceNumbers, ::testing::Values (
    VoiceCase { 0, 0.0f, 0.88f, 0.512f, 0.06f, 1.0f },
    VoiceCase { 0, 10.0f, 2.4f, 9.6f, 0.2f, 1.0f },
    VoiceCase { 1, 4.0f, 1.38f, 60.75f, 0.35f, 1.3335214f },
    VoiceCase { 1, 10.0f, 2.4f, 149.85f, 0.35f, 1.3335214f },
    VoiceCase { 2, 0.0f, 0.7f, 2.0f, 0.0f, 1.7782794f },
    VoiceCase { 2, 10.0f, 2.4f, 222.0f, 0.0f, 1.7782794f }));

TEST (AmpVoice, WaveshapersStayWithinTheirCeilingsAndMapZeroToZero)
{
    const auto hiGainCeiling = 1.35f * std::tanh (1.6f);

    for (auto x : { -100.0f, -3.0f, -1.0f, -0.01f, 0.01f, 1.0f, 3.0f, 100.0f })
    {
        EXPECT_LE (std::abs (shapeCleanSample (x, 9.6f, 0.2f)), 1.2f) << x;
        EXPECT_LE (std::abs (shapeFullSample (x, 149.85f)), 1.2f) << x;
        EXPECT_LE (std::abs (shapeHiGainSample (x, 222.0f)), hiGainCeiling) << x;
        EXPECT_EQ (std::signbit (shapeHiGainSample (x, 222.0f)), std::signbit (x)) << x;
    }

    EXPECT_NEAR (std::abs (shapeHiGainSample (100.0f, 222.0f)), 1.2443f, 1.0e-4f);
    EXPECT_EQ (shapeCleanSample (0.0f, 9.6f, 0.2f), 0.0f);
    EXPECT_EQ (shapeFullSample (0.0f, 149.85f), 0.0f);
    EXPECT_EQ (shapeHiGainSample (0.0f, 222.0f), 0.0f);
}

TEST (AmpVoice, VolumeKnobMapsOntoMinus24ToPlus6Decibels)
{
    EXPECT_NEAR (volumeKnobToGain (0.0f), 0.0630957f, 1.0e-6f);
    EXPECT_NEAR (volumeKnobToGain (7.0f), 0.7079458f, 1.0e-6f);
    EXPECT_NEAR (volumeKnobToGain (10.0f), 1.9952623f, 1.0e-6f);
    EXPECT_NEAR (volumeKnobToGain (8.0f), 1.0f, 1.0e-6f);
}

//==============================================================================
class EveryVoice : public ::testing::TestWithParam<int> {};

TEST_P (EveryVoice, ZerosComeOutAsZerosAfterPrepare)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "amp_model", (float) GetParam());
    setPlainValue (processor, "gain", 10.0f);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();

    for (int block = 0; block < 4; ++block)
    {
        process (processor, buffer);
        EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
    }
}

TEST_P (EveryVoice, BypassPassesTheInputThroughBitForBit)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "amp_model", (float) GetParam());
    setPlainValue (processor, "bypass", 1.0f);
    processor.prepareToPlay (48000.0, 512);

    const auto input = seededNoise (2, 512, 3.0f);
    auto buffer = input;
    process (processor, buffer);

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (channel), input.getReadPointer (channel), 512 * sizeof (float)), 0);
}

TEST_P (EveryVoice, MonoBufferIsShapedAndStaysFinite)
{
    PellmoraAudioProcessor processor;
    useLayout (processor, juce::AudioChannelSet::mono());
    setPlainValue (processor, "amp_model", (float) GetParam());
    setPlainValue (processor, "cab", (float) studioIR);
    processor.prepareToPlay (44100.0, 333);

    auto buffer = seededNoise (1, 333);
    const auto input = buffer;

    for (int block = 0; block < 8; ++block)
    {
        buffer = input;
        process (processor, buffer);
    }

    for (int i = 0; i < 333; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));

    EXPECT_GT (buffer.getRMSLevel (0, 0, 333), 0.01f);
    EXPECT_GT (std::abs (buffer.getSample (0, 100) - input.getSample (0, 100)), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Voices, EveryVoice, ::testing::Values (0, 1, 2));

//==============================================================================
TEST (SignalChain, EmptyBlockStillTakesHandOverAndNoticesCabinetChange)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) studioIR);
    processor.prepareToPlay (48000.0, 64);
    processor.cancelPendingUpdate();

    // A reload of Studio IR leaves "no response" in the mailbox, through the real loader.
    processor.reloadImpulseResponse();
    processor.handleUpdateNowIfNeeded();
    ASSERT_TRUE (processor.isImpulseResponseWaiting());

    setPlainValue (processor, "cab", 5.0f);
    juce::AudioBuffer<float> empty (2, 0);
    process (processor, empty);

    EXPECT_FALSE (processor.isImpulseResponseWaiting());
    EXPECT_EQ (processor.getRequestedCabinet(), 5);
    EXPECT_TRUE (messageThreadWorkRequested (processor));
}

TEST (SignalChain, SameCabinetRequestsNothingUntilAStateRestore)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) studioIR);
    processor.prepareToPlay (48000.0, 64);

    auto buffer = seededNoise (2, 64);
    process (processor, buffer);
    EXPECT_EQ (processor.getRequestedCabinet(), -1);
    EXPECT_FALSE (messageThreadWorkRequested (processor));

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    process (processor, buffer);
    EXPECT_EQ (processor.getRequestedCabinet(), studioIR);
    EXPECT_TRUE (messageThreadWorkRequested (processor));

    // Asked once: the next block sees the cabinet it asked for.
    runMessageThreadWork (processor);
    process (processor, buffer);
    EXPECT_EQ (processor.getRequestedCabinet(), -1);
    EXPECT_FALSE (messageThreadWorkRequested (processor));
}

TEST (SignalChain, CabinetChangeWhileBypassedIsNoticedWhenBypassEnds)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) studioIR);
    processor.prepareToPlay (48000.0, 64);

    setPlainValue (processor, "bypass", 1.0f);
    setPlainValue (processor, "cab", 0.0f);
    auto buffer = seededNoise (2, 64);
    process (processor, buffer);
    EXPECT_EQ (processor.getRequestedCabinet(), -1);
    EXPECT_FALSE (messageThreadWorkRequested (processor));

    setPlainValue (processor, "bypass", 0.0f);
    process (processor, buffer);
    EXPECT_EQ (processor.getRequestedCabinet(), 0);
    EXPECT_TRUE (messageThreadWorkRequested (processor));
}

TEST (SignalChain, ResultDoesNotDependOnBlockSizes)
{
    const auto input = seededNoise (2, 4096);

    auto run = [&input] (std::initializer_list<int> blockSizes)
    {
        PellmoraAudioProcessor processor;
        setPlainValue (processor, "amp_model", 1.0f);
        setPlainValue (processor, "cab", (float) studioIR);
        setPlainValue (processor, "bass", 7.5f);
        processor.prepareToPlay (48000.0, 1024);
        return processInBlocks (processor, input, blockSizes);
    };

    const auto oneLongBlockAtATime = run ({ 1024 });
    const auto mixedBlocks = run ({ 1, 7, 100, 1000 });

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (mixedBlocks.getSample (channel, i), oneLongBlockAtATime.getSample (channel, i), 1.0e-5f)
                << "channel " << channel << " sample " << i;
}

//==============================================================================
struct Run
{
    double rate;
    int block;
};

void PrintTo (const Run& c, std::ostream* out) { *out << c.rate << " Hz in blocks of " << c.block; }

// With every folder empty, each cabinet sounds through its voicing filters.
class EveryRate : public ScratchImpulseResponseFolder, public ::testing::WithParamInterface<Run>
{
protected:
    const ScratchUserFolder player;
};

TEST_P (EveryRate, NoiseStaysFiniteAndAudibleThroughEveryCabinetVoicing)
{
    const auto [rate, blockSize] = GetParam();

    for (int cab = 0; cab < 8; ++cab)
    {
        PellmoraAudioProcessor processor;
        setPlainValue (processor, "amp_model", 2.0f);
        setPlainValue (processor, "treble", 10.0f);
        setPlainValue (processor, "cab", (float) cab);
        processor.prepareToPlay (rate, blockSize);
        ASSERT_FALSE (processor.isImpulseResponseActive()) << processor.getLoadedImpulseResponsePath();

        auto output = processInBlocks (processor, seededNoise (2, 8192), { blockSize });

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (output.getSample (channel, i))) << "cab " << cab;

        EXPECT_GT (output.getRMSLevel (0, 4096, 4096), 1.0e-3f) << "cab " << cab;
        EXPECT_LT (output.getMagnitude (0, 8192), 20.0f) << "cab " << cab;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EveryRate, ::testing::Values (
    Run { 44100.0, 512 }, Run { 48000.0, 1 }, Run { 96000.0, 333 },
    Run { 8000.0, 64 }, Run { 11025.0, 100 }));   // low rates put corners at or past Nyquist

//==============================================================================
struct ToneCase
{
    const char* knob;
    float value;
    double frequency;
    float expectedDb;
};

void PrintTo (const ToneCase& c, std::ostream* out) { *out << c.knob << " at " << c.value << ", " << c.frequency << " Hz"; }

class ToneStack : public ::testing::TestWithParam<ToneCase> {};

TEST_P (ToneStack, InstallsTheBandGainAtTheCurrentRate)
{
    const auto& toneCase = GetParam();

    for (auto rate : { 44100.0, 48000.0 })
    {
        PellmoraAudioProcessor processor;
        PellmoraAudioProcessorTestAccess access { processor };
        setPlainValue (processor, toneCase.knob, toneCase.value);
        processor.prepareToPlay (rate, 128);

        const auto& filters = juce::String (toneCase.knob) == "bass" ? access.bassFilters()
                            : juce::String (toneCase.knob) == "mid"  ? access.midFilters()
                                                                     : access.trebleFilters();

        EXPECT_NEAR (magnitudeDb (filters[0], toneCase.frequency, rate), toneCase.expectedDb, 0.05f)
            << toneCase.knob << " at " << rate;
        EXPECT_EQ (filters[0].coefficients, filters[1].coefficients);
    }
}

INSTANTIATE_TEST_SUITE_P (Bands, ToneStack, ::testing::Values (
    ToneCase { "bass", 5.0f, 130.0, 0.0f },
    ToneCase { "bass", 0.0f, 10.0, -12.0f },
    ToneCase { "bass", 0.0f, 130.0, -6.0f },     // a shelf is half-way at its corner
    ToneCase { "bass", 10.0f, 10.0, 12.0f },
    ToneCase { "mid", 5.0f, 850.0, 0.0f },
    ToneCase { "mid", 10.0f, 850.0, 12.0f },
    ToneCase { "mid", 0.0f, 850.0, -12.0f },
    ToneCase { "treble", 5.0f, 3100.0, 0.0f },
    ToneCase { "treble", 10.0f, 3100.0, 6.0f },
    ToneCase { "treble", 10.0f, 21000.0, 12.0f },
    ToneCase { "treble", 0.0f, 21000.0, -12.0f }));

TEST (ToneStack, AllKnobsAtCentrePassTheSignalUnchanged)
{
    PellmoraAudioProcessor processor;
    PellmoraAudioProcessorTestAccess access { processor };
    processor.prepareToPlay (48000.0, 128);

    for (const auto* filters : { &access.bassFilters(), &access.midFilters(), &access.trebleFilters() })
    {
        const auto* c = (*filters)[0].coefficients->getRawCoefficients();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (c[i], i == 0 ? 1.0f : c[i + 2], 1.0e-6f);   // b0 = 1, b1 = a1, b2 = a2
    }
}

//==============================================================================
struct VoicingCase
{
    int cabIndex;
    float highPassHz;
    float peakHz;
    float peakDb;
    float lowPassHz;
};

void PrintTo (const VoicingCase& c, std::ostream* out) { *out << "cab " << c.cabIndex; }

class CabinetVoicingFilters : public ::testing::TestWithParam<VoicingCase> {};

TEST_P (CabinetVoicingFilters, MatchTheirRowAtEitherRate)
{
    const auto& row = GetParam();

    for (auto rate : { 44100.0, 48000.0 })
    {
        PellmoraAudioProcessor processor;
        PellmoraAudioProcessorTestAccess access { processor };
        processor.prepareToPlay (rate, 128);
        access.updateCabFilters (row.cabIndex);

        EXPECT_NEAR (magnitudeDb (access.cabHighPassFilters()[1], row.highPassHz, rate), -3.01f, 0.02f);
        EXPECT_NEAR (magnitudeDb (access.cabPeakFilters()[1], row.peakHz, rate), row.peakDb, 0.01f);
        EXPECT_NEAR (magnitudeDb (access.cabLowPassFilters()[1], row.lowPassHz, rate), -3.01f, 0.02f);
        EXPECT_EQ (access.cabPeakFilters()[0].coefficients, access.cabPeakFilters()[1].coefficients);
    }
}

INSTANTIATE_TEST_SUITE_P (Cabinets, CabinetVoicingFilters, ::testing::Values (
    VoicingCase { 1, 80.0f, 1900.0f, 1.5f, 6000.0f },
    VoicingCase { 5, 80.0f, 2200.0f, 2.0f, 6000.0f },
    VoicingCase { 6, 80.0f, 900.0f, -2.5f, 6000.0f },
    VoicingCase { 7, 95.0f, 2200.0f, -3.0f, 4200.0f },
    VoicingCase { 8, 80.0f, 1300.0f, -2.0f, 6000.0f },
    VoicingCase { -1, 80.0f, 1300.0f, -2.0f, 6000.0f }));

TEST (CabinetVoicingFiltersBeforePrepare, AreComputedFor44100)
{
    PellmoraAudioProcessor processor;
    PellmoraAudioProcessorTestAccess access { processor };
    access.updateCabFilters (studioIR);

    EXPECT_NEAR (magnitudeDb (access.cabLowPassFilters()[0], 4200.0, 44100.0), -3.01f, 0.02f);
    EXPECT_NEAR (magnitudeDb (access.cabPeakFilters()[0], 2200.0, 44100.0), -3.0f, 0.01f);
}
