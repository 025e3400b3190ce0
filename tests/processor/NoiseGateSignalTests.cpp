// The noise gate in the whole chain: Hi-Gain at gain 10 lifts a pickup's hiss by some 40 dB,
// and the gate in front of it must take that hiss away between notes and leave a dying note
// alone until it has fallen below the close level. (While it is off the reference renders hold
// the chain to the samples it always played.)

#include "GateSignals.h"
#include "ParameterValues.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 128;
constexpr int studioIR = 7;   // the voicing filters: no response file needed

/** Hi-Gain at gain 10 through the voicing filters, prepared as a host prepares it. */
struct HiGain
{
    explicit HiGain (NoiseGateSetting gate)
    {
        setPlainValue (processor, "amp_model", 2.0f);
        setPlainValue (processor, "gain", 10.0f);
        setPlainValue (processor, "cab", (float) studioIR);
        processor.setNoiseGate (gate);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    juce::AudioBuffer<float> play (const juce::AudioBuffer<float>& input)
    {
        auto output = input;
        juce::MidiBuffer midi;

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                            juce::jmin (blockSize, output.getNumSamples() - start));
            processor.processBlock (block, midi);
        }

        return output;
    }

    PellmoraAudioProcessor processor;
};

juce::AudioBuffer<float> throughHiGain (const juce::AudioBuffer<float>& input, NoiseGateSetting gate)
{
    return HiGain (gate).play (input);
}

class EveryGateStrength : public ::testing::TestWithParam<NoiseGateSetting> {};
}

//==============================================================================
// A note opens the gate, then the hiss alone, 6 dB under the close level, has to shut it.
TEST_P (EveryGateStrength, HissBelowTheCloseLevelComesOutOfHiGainAtGain10AtLeast40dBQuieter)
{
    const auto closeDb = getNoiseGateCloseLevelDb (GetParam());
    const auto noteLength = (int) (0.5 * rate), hissLength = (int) (3.0 * rate);

    auto input = makeHiss (2, noteLength + hissLength, closeDb - 6.0f);
    auto note = makePluck (2, rate, 0.5, -12.0f, 20.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        note.applyGainRamp (channel, noteLength - 480, 480, 1.0f, 0.0f);   // the strings muted
        input.addFrom (channel, 0, note, channel, 0, noteLength);
    }

    const auto open = throughHiGain (input, NoiseGateSetting::off);
    const auto gated = throughHiGain (input, GetParam());

    const auto measure = [&] (const juce::AudioBuffer<float>& output, double fromSeconds, double seconds)
    {
        return levelDb (output, 0, noteLength + (int) (fromSeconds * rate), (int) (seconds * rate));
    };

    const auto firstSecond = measure (open, 0.0, 1.0) - measure (gated, 0.0, 1.0);
    const auto afterRelease = measure (open, 0.5, 2.5) - measure (gated, 0.5, 2.5);

    auto silentFrom = gated.getNumSamples();

    while (silentFrom > noteLength && gated.getSample (0, silentFrom - 1) == 0.0f && gated.getSample (1, silentFrom - 1) == 0.0f)
        --silentFrom;

    std::printf ("%s: hiss at %.0f dBFS comes out at %.1f dBFS without the gate; with it %.1f dB quieter over the "
                 "first second after the note, %.1f dB from 0.5 s on, digital silence from %.2f s on\n",
                 getNoiseGateName (GetParam()).toRawUTF8(), closeDb - 6.0f, measure (open, 0.5, 2.5),
                 firstSecond, afterRelease, (silentFrom - noteLength) / rate);

    EXPECT_GE (afterRelease, 40.0f);
    EXPECT_LT (silentFrom, noteLength + (int) (2.0 * rate)) << "the gate never shut";
}

// A pluck that dies away at 30 dB a second: its gated envelope follows the ungated one within
// 0.1 dB while the input is above the open level, and the gate only takes it away once it has
// fallen below the close level.
TEST_P (EveryGateStrength, APluckKeepsItsTailUntilItFallsBelowTheCloseLevel)
{
    const auto closeDb = getNoiseGateCloseLevelDb (GetParam());
    auto input = makePluck (2, rate, 4.0, -6.0f, 30.0f);
    input.addFrom (0, 0, makeHiss (1, input.getNumSamples(), -100.0f), 0, 0, input.getNumSamples());
    input.addFrom (1, 0, makeHiss (1, input.getNumSamples(), -100.0f, 7), 0, 0, input.getNumSamples());

    const auto open = throughHiGain (input, NoiseGateSetting::off);
    const auto gated = throughHiGain (input, GetParam());

    const auto window = (int) (0.01 * rate);
    auto keptUntil = 0.0;
    auto levelThere = 0.0f;
    auto belowCloseSince = -1;

    for (int start = window; start + window <= input.getNumSamples(); start += window)
    {
        const auto inputLevel = levelDb (input, 0, start, window);
        const auto difference = levelDb (open, 0, start, window) - levelDb (gated, 0, start, window);

        if (inputLevel >= closeDb + NoiseGate::hysteresisDb)
        {
            EXPECT_NEAR (difference, 0.0f, 0.1f) << "at " << start / rate << " s, input at " << inputLevel << " dBFS";
        }

        if (std::abs (difference) <= 1.0f)
        {
            keptUntil = (start + window) / rate;
            levelThere = inputLevel;
        }

        belowCloseSince = inputLevel < closeDb ? (belowCloseSince < 0 ? start : belowCloseSince) : -1;

        if (belowCloseSince >= 0 && start - belowCloseSince > (int) (0.5 * rate))
        {
            EXPECT_GT (difference, 20.0f) << "still open half a second below the close level, at " << start / rate << " s";
        }
    }

    std::printf ("%s: a pluck from -6 dBFS dying at 30 dB/s keeps its tail (within 1 dB) for %.2f s, down to an "
                 "input level of %.1f dBFS\n", getNoiseGateName (GetParam()).toRawUTF8(), keptUntil, levelThere);

    EXPECT_LE (levelThere, closeDb + NoiseGate::hysteresisDb);
    EXPECT_GE (levelThere, closeDb - 6.0f) << "the tail went on far below the close level";
}

// A note opens the gate; the gate is switched off while the strings still ring, and on again after
// a silence. It starts closed, as after a preparation, so hiss under the close level that follows
// is shut out at once, rather than passing through a gate that picks up the gain and level it had.
TEST_P (EveryGateStrength, SwitchedOffAndOnAgainItStartsClosedAsAfterAPreparation)
{
    const auto closeDb = getNoiseGateCloseLevelDb (GetParam());
    const auto hiss = makeHiss (2, (int) (0.03 * rate), closeDb - 6.0f);
    juce::AudioBuffer<float> silence (2, (int) (3.0 * rate));
    silence.clear();

    const auto isSilent = [] (const juce::AudioBuffer<float>& buffer)
    {
        return buffer.findMinMax (0, 0, buffer.getNumSamples()) == juce::Range<float>()
            && buffer.findMinMax (1, 0, buffer.getNumSamples()) == juce::Range<float>();
    };

    ASSERT_TRUE (isSilent (throughHiGain (hiss, GetParam()))) << "a gate from a preparation lets the hiss through";

    HiGain amp (GetParam());
    amp.play (makePluck (2, rate, 0.5, -12.0f, 20.0f));
    amp.processor.setNoiseGate (NoiseGateSetting::off);
    amp.play (silence);
    amp.processor.setNoiseGate (GetParam());

    EXPECT_TRUE (isSilent (amp.play (hiss))) << "the gate came back open";
}

INSTANTIATE_TEST_SUITE_P (Strengths, EveryGateStrength,
                          ::testing::Values (NoiseGateSetting::light, NoiseGateSetting::medium, NoiseGateSetting::heavy),
                          [] (const auto& strength) { return getNoiseGateName (strength.param).toStdString(); });
