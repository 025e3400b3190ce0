/*
 * Checks the amp's sound from single formulas up to the whole processor. The first tests call the
 * voice, waveshaper and volume functions directly and compare them with fixed numbers; later ones
 * build a PellmoraAudioProcessor, set its parameters, prepare it and send noise or silence through
 * processBlock, which overwrites the buffer it is given. Where a test picks a cabinet for its
 * sound, it does so before prepareToPlay, so that the first block finds no change to ask for. The
 * SignalChain tests on cabinet requests change or restore it afterwards and look at what the block
 * leaves for the message thread. The closing test runs an AmpChain beside the processor and
 * demands equal samples.
 */
#include "Dsp/AmpChain.h"
#include "ParameterValues.h"
#include "ImpulseResponseFixtures.h"
#include "MessageThreadWork.h"
#include "Responses/Cabinets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int studioIR = 7;   // the cabinet without an impulse-response file

// Call it before prepareToPlay, so the processor is prepared for the channels it will get.
// ASSERT_TRUE returns from the function it stands in, so this helper has to return void; a refused
// layout fails the test, but the caller still runs on.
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

    // At least one size must be positive, or start never advances and the loop does not end.
    while (start < output.getNumSamples())
    {
        // The list is always finished, even once the signal has run out: 10 samples in sizes 8, 4,
        // 2 become blocks of 8, 2 and 0, so the processor may be given an empty block at the end.
        for (auto size : blockSizes)
        {
            const auto length = juce::jmin (size, output.getNumSamples() - start);
            // This buffer owns no samples; it points into output at start, so processing the block
            // writes the result straight into what is returned.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
            process (processor, block);
            start += length;
        }
    }

    return output;
}
}

//==============================================================================
struct VoiceCase
{
    // Voice and gain are the inputs; the fields after them are the expected results.
    AmpVoice voice;
    float gain;
    float inputGain;
    float drive;
    float hardness;
    float makeupGain;
};

// GoogleTest finds this overload by the argument's type and prints its text for a failing case, in
// place of the struct's raw bytes.
void PrintTo (const VoiceCase& c, std::ostream* out) { *out << "voice " << (int) c.voice << " at gain " << c.gain; }

class AmpVoiceNumbers : public ::testing::TestWithParam<VoiceCase> {};

// The tolerances follow the size of the numbers: near a drive of 222 neighbouring floats are about
// 0.000015 apart, so 0.0001 leaves room for a few rounding steps.
TEST_P (AmpVoiceNumbers, FollowTheVoiceTable)
{
    const auto& expected = GetParam();
    const auto voice = computeAmpVoiceSettings (expected.voice, expected.gain);

    EXPECT_NEAR (voice.inputGain, expected.inputGain, 1.0e-5f);
    EXPECT_NEAR (voice.drive, expected.drive, 1.0e-4f);
    EXPECT_NEAR (voice.makeupGain, expected.makeupGain, 1.0e-4f);

    // Hardness is compared for the clean voice alone, so the hardness in the full and hi-gain rows
    // has no effect on the result.
    if (expected.voice == AmpVoice::clean)
    {
        EXPECT_NEAR (voice.hardness, expected.hardness, 1.0e-6f);
    }
}

// The full and hi-gain input gains lie on one line, 0.7 + 0.17 * gain: gain 4 gives 1.38 and gain
// 10 gives 2.4. The makeup gains are whole or half decibels: 1.3335214 is +2.5 dB, 1.7782794 is +5
// dB and 1.0 is 0 dB.
INSTANTIATE_TEST_SUITE_P (Voices, AmpVoiceNumbers, ::testing::Values (
    VoiceCase { AmpVoice::clean, 0.0f, 0.88f, 0.512f, 0.06f, 1.0f },
    VoiceCase { AmpVoice::clean, 10.0f, 2.4f, 9.6f, 0.2f, 1.0f },
    VoiceCase { AmpVoice::full, 4.0f, 1.38f, 60.75f, 0.35f, 1.3335214f },
    VoiceCase { AmpVoice::full, 10.0f, 2.4f, 149.85f, 0.35f, 1.3335214f },
    VoiceCase { AmpVoice::hiGain, 0.0f, 0.7f, 2.0f, 0.0f, 1.7782794f },
    VoiceCase { AmpVoice::hiGain, 10.0f, 2.4f, 222.0f, 0.0f, 1.7782794f }));

TEST (AmpVoice, ComesFromTheAmpModelChoiceIndex)
{
    EXPECT_EQ (ampVoiceFromIndex (0), AmpVoice::clean);
    EXPECT_EQ (ampVoiceFromIndex (1), AmpVoice::full);
    EXPECT_EQ (ampVoiceFromIndex (2), AmpVoice::hiGain);

    // An index that names no voice is Hi-Gain, as it always was.
    EXPECT_EQ (ampVoiceFromIndex (3), AmpVoice::hiGain);
    EXPECT_EQ (ampVoiceFromIndex (-1), AmpVoice::hiGain);
}

// The drives and the hardness passed here are those of the voice table at gain 10, the hardest
// setting it lists for each voice.
TEST (AmpVoice, WaveshapersStayWithinTheirCeilingsAndMapZeroToZero)
{
    // 1.35 * 0.92167 is about 1.2443, the level expected below for an input of 100.
    const auto hiGainCeiling = 1.35f * std::tanh (1.6f);

    for (auto x : { -100.0f, -3.0f, -1.0f, -0.01f, 0.01f, 1.0f, 3.0f, 100.0f })
    {
        EXPECT_LE (std::abs (shapeCleanSample (x, 9.6f, 0.2f)), 1.2f) << x;
        EXPECT_LE (std::abs (shapeFullSample (x, 149.85f)), 1.2f) << x;
        EXPECT_LE (std::abs (shapeHiGainSample (x, 222.0f)), hiGainCeiling) << x;
        EXPECT_EQ (std::signbit (shapeHiGainSample (x, 222.0f)), std::signbit (x)) << x;
    }

    // The upper bounds above would also hold for a shaper that gives almost nothing; this shows
    // that the hi-gain ceiling is really reached.
    EXPECT_NEAR (std::abs (shapeHiGainSample (100.0f, 222.0f)), 1.2443f, 1.0e-4f);
    // Exact zeros, without a tolerance: an offset here would put a constant level into the chain
    // while the input is silent.
    EXPECT_EQ (shapeCleanSample (0.0f, 9.6f, 0.2f), 0.0f);
    EXPECT_EQ (shapeFullSample (0.0f, 149.85f), 0.0f);
    EXPECT_EQ (shapeHiGainSample (0.0f, 222.0f), 0.0f);
}

// The knob is linear in decibels, -24 + 3 * knob: 7 gives -3 dB or 0.708, 8 gives 0 dB or 1.0, and
// 10 gives +6 dB or 1.995. Knob 0 is therefore quiet, at -24 dB, but not mute.
TEST (AmpVoice, VolumeKnobMapsOntoMinus24ToPlus6Decibels)
{
    EXPECT_NEAR (volumeKnobToGain (0.0f), 0.0630957f, 1.0e-6f);
    EXPECT_NEAR (volumeKnobToGain (7.0f), 0.7079458f, 1.0e-6f);
    EXPECT_NEAR (volumeKnobToGain (10.0f), 1.9952623f, 1.0e-6f);
    EXPECT_NEAR (volumeKnobToGain (8.0f), 1.0f, 1.0e-6f);
}

//==============================================================================
class EveryVoice : public ::testing::TestWithParam<int> {};

// Zero is demanded exactly and from the first block on, at the highest gain, where the smallest
// residue would be amplified most. The buffer is not cleared again between blocks, since each one
// must leave it at zero.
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

// The noise reaches plus and minus 3, far beyond full scale, so even a clamp to the range of -1 to
// 1 would show. memcmp compares the bytes, which also tells -0 from 0.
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

    // process overwrites the buffer, so the input is put back each time; otherwise the amp would
    // be fed its own output. The checks below look at the eighth block, after 8 * 333 = 2664
    // samples.
    for (int block = 0; block < 8; ++block)
    {
        buffer = input;
        process (processor, buffer);
    }

    for (int i = 0; i < 333; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));

    EXPECT_GT (buffer.getRMSLevel (0, 0, 333), 0.01f);
    // One changed sample is enough to show that the signal was not simply passed through.
    EXPECT_GT (std::abs (buffer.getSample (0, 100) - input.getSample (0, 100)), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Voices, EveryVoice, ::testing::Values (0, 1, 2));

//==============================================================================
TEST (SignalChain, EmptyBlockStillTakesHandOverAndNoticesCabinetChange)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) studioIR);
    processor.prepareToPlay (48000.0, 64);
    // Drops an update still pending from the setup, so that the one run below stems from the
    // reload.
    processor.cancelPendingUpdate();

    // A reload of Studio IR leaves "no response" in the mailbox, through the real loader.
    processor.reloadImpulseResponse();
    processor.handleUpdateNowIfNeeded();
    ASSERT_TRUE (processor.isImpulseResponseWaiting());

    // Changed while the hand-over is still waiting, so the one empty block has both jobs to do.
    // Returning early on zero samples, before either of them, would fail the checks below.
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
    // -1 means that the last block asked for no cabinet. prepareToPlay has already taken up
    // cabinet 7, so the first block sees nothing new.
    EXPECT_EQ (processor.getRequestedCabinet(), -1);
    EXPECT_FALSE (messageThreadWorkRequested (processor));

    // The processor gets its own state back, so the cabinet's value stays 7. The request that
    // follows comes from the restore itself, not from a changed value.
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
    // Cabinet 0 is a real request; code that tests for one must compare with -1, not with zero.
    EXPECT_EQ (processor.getRequestedCabinet(), 0);
    EXPECT_TRUE (messageThreadWorkRequested (processor));
}

TEST (SignalChain, ResultDoesNotDependOnBlockSizes)
{
    const auto input = seededNoise (2, 4096);

    // Each run builds its own processor, so no filter memory passes from one to the other. It is
    // prepared for 1024 samples, which no block in either list exceeds.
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
    // The four sizes add up to 1108, so three rounds cover 3324 of the 4096 samples; the last
    // round takes 1, 7, 100 and then the 664 that are left.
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
    // As a member it is built before the test body and destroyed after it, so it outlasts every
    // processor the body creates.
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
        // A response file found here would replace the voicing filters, and the test would measure
        // the wrong thing.
        ASSERT_FALSE (processor.isImpulseResponseActive()) << processor.getLoadedImpulseResponsePath();

        auto output = processInBlocks (processor, seededNoise (2, 8192), { blockSize });

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (output.getSample (channel, i))) << "cab " << cab;

        // Measured over the second half, so a short burst at the start cannot pass for lasting
        // sound. The limit of 20 below catches a filter that grows out of hand while its output is
        // still finite.
        EXPECT_GT (output.getRMSLevel (0, 4096, 4096), 1.0e-3f) << "cab " << cab;
        EXPECT_LT (output.getMagnitude (0, 8192), 20.0f) << "cab " << cab;
    }
}

// At 8000 Hz Nyquist is 4000 Hz, below both the 6000 Hz and the 4200 Hz low-pass of the voicings;
// at 11025 Hz it is 5512.5 Hz, below the first but not the second.
INSTANTIATE_TEST_SUITE_P (Rates, EveryRate, ::testing::Values (
    Run { 44100.0, 512 }, Run { 48000.0, 1 }, Run { 96000.0, 333 },
    Run { 8000.0, 64 }, Run { 11025.0, 100 }));   // low rates put corners at or past Nyquist

//==============================================================================
struct VoicingRow
{
    int cabIndex;
    CabinetVoicingSettings expected;
};

void PrintTo (const VoicingRow& c, std::ostream* out) { *out << "cab " << c.cabIndex; }

class CabinetVoicingRows : public ::testing::TestWithParam<VoicingRow> {};

TEST_P (CabinetVoicingRows, AreTheCabinetsOwnOrTheFallback)
{
    const auto& row = GetParam();
    const auto& voicing = cabinetVoicingFor (row.cabIndex);

    EXPECT_EQ (voicing.highPassHz, row.expected.highPassHz);
    EXPECT_EQ (voicing.peakHz, row.expected.peakHz);
    EXPECT_EQ (voicing.peakGainDb, row.expected.peakGainDb);
    EXPECT_EQ (voicing.peakQ, row.expected.peakQ);
    EXPECT_EQ (voicing.lowPassHz, row.expected.lowPassHz);
}

// Cabinets run from 0 to 7, so 8 and -1 lie just past either end, and both must give the same
// fallback row.
INSTANTIATE_TEST_SUITE_P (Cabinets, CabinetVoicingRows, ::testing::Values (
    VoicingRow { 1, { 80.0f, 1900.0f, 1.5f, 0.7f, 6000.0f } },
    VoicingRow { 3, { 80.0f, 1000.0f, -0.5f, 0.7f, 6000.0f } },   // shares its file with cab 5, not its voicing
    VoicingRow { 5, { 80.0f, 2200.0f, 2.0f, 0.7f, 6000.0f } },
    VoicingRow { 6, { 80.0f, 900.0f, -2.5f, 0.7f, 6000.0f } },
    VoicingRow { 7, { 95.0f, 2200.0f, -3.0f, 0.95f, 4200.0f } },
    VoicingRow { 8, { 80.0f, 1300.0f, -2.0f, 0.7f, 6000.0f } },
    VoicingRow { -1, { 80.0f, 1300.0f, -2.0f, 0.7f, 6000.0f } }));

//==============================================================================
// The processor's part of the sound is the mapping from its parameters onto the chain: the
// same signal through the processor and through a chain given what the parameters mean must
// come out the same, sample for sample, also when the knobs move between blocks.
struct ParameterCase
{
    // The same choice in two forms: ampModel is set on the processor, voice is handed straight to
    // the chain. A row must keep them in step.
    float ampModel;
    AmpVoice voice;
    float gain, bass, mid, treble, volume;
    int cab;
};

void PrintTo (const ParameterCase& c, std::ostream* out) { *out << "amp_model " << c.ampModel << ", cab " << c.cab; }

// Empty folders, so every cabinet plays its voicing filters whatever the machine holds.
class ParametersOntoTheChain : public ScratchImpulseResponseFolder, public ::testing::WithParamInterface<ParameterCase>
{
protected:
    const ScratchUserFolder player;
};

TEST_P (ParametersOntoTheChain, GiveTheChainsSound)
{
    const auto& row = GetParam();
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    PellmoraAudioProcessor processor;
    setPlainValue (processor, "amp_model", row.ampModel);
    setPlainValue (processor, "cab", (float) row.cab);
    processor.prepareToPlay (rate, blockSize);
    ASSERT_FALSE (processor.isImpulseResponseActive()) << processor.getLoadedImpulseResponsePath();

    AmpChain chain;
    chain.prepare ({ rate, (juce::uint32) blockSize, 2 }, false);
    // The bare chain has no cabinet parameter, so it is given by hand the voicing that the
    // processor picks from its index.
    chain.setCabinetVoicing (cabinetVoicingFor (row.cab));

    const auto input = seededNoise (2, blockSize * 8);

    for (int block = 0; block < 8; ++block)
    {
        // The second half moves every knob a little, so a knob read from the wrong place shows.
        const auto moved = block < 4 ? 0.0f : 0.5f;
        // Neighbouring knobs move in opposite directions: bass 2.0, mid 8.5 and treble 6.1 become
        // 1.5, 9.0 and 5.6. To stay on the 0 to 10 scale, a row needs gain, mid and volume of at
        // most 9.5, and bass and treble of at least 0.5.
        setPlainValue (processor, "gain", row.gain + moved);
        setPlainValue (processor, "bass", row.bass - moved);
        setPlainValue (processor, "mid", row.mid + moved);
        setPlainValue (processor, "treble", row.treble - moved);
        setPlainValue (processor, "volume", row.volume + moved);

        juce::AudioBuffer<float> played (2, blockSize), expected (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
        {
            played.copyFrom (channel, 0, input, channel, block * blockSize, blockSize);
            expected.copyFrom (channel, 0, input, channel, block * blockSize, blockSize);
        }

        // The knobs as the audio thread reads them: their step of 0.01 rounds what was set.
        const AmpChain::Settings settings { row.voice, plainValue (processor, "gain"),
                                            { plainValue (processor, "bass"), plainValue (processor, "mid"),
                                              plainValue (processor, "treble") },
                                            plainValue (processor, "volume"), false, false };
        process (processor, played);
        // Both sides keep filter memory between blocks, so the chain must get each block once, in
        // the same order as the processor. The samples are then compared without a tolerance.
        chain.process (settings, expected);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (played.getSample (channel, i), expected.getSample (channel, i))
                    << "block " << block << ", channel " << channel << ", sample " << i;
    }
}

// In the first row the three tone knobs are equal, so a swap between bass and treble cannot show
// there; the other rows give each of them its own value.
INSTANTIATE_TEST_SUITE_P (Settings, ParametersOntoTheChain, ::testing::Values (
    ParameterCase { 0.0f, AmpVoice::clean, 4.0f, 5.0f, 5.0f, 5.0f, 7.0f, studioIR },
    ParameterCase { 1.0f, AmpVoice::full, 7.3f, 2.0f, 8.5f, 6.1f, 4.4f, 3 },
    ParameterCase { 2.0f, AmpVoice::hiGain, 9.5f, 8.0f, 1.5f, 9.0f, 5.5f, 0 },
    ParameterCase { 2.0f, AmpVoice::hiGain, 1.0f, 6.6f, 3.3f, 1.2f, 9.5f, studioIR }));
