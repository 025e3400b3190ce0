// The tone stack and the cabinet voicing rewrite their coefficient objects in place instead of
// making new ones on the audio thread; the numbers must stay exactly those of JUCE's factories.

#include "Responses/Cabinets.h"
#include "ParameterValues.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using FilterPair = std::array<juce::dsp::IIR::Filter<float>, 2>;

// 8 kHz puts the treble shelf and the voicing's low-pass above the corners' limit below Nyquist.
constexpr double sampleRates[] { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
// Both ends, the centre and uneven values between them, so that rounding differences have a chance
// to show.
constexpr float knobValues[] { 0.0f, 0.01f, 1.37f, 2.5f, 4.99f, 5.0f, 6.2f, 8.75f, 9.99f, 10.0f };

// Maps a knob from 0 to 10 linearly onto -12 to +12 dB and returns the linear gain: 0 gives -12
// dB, 5 gives 0 dB, a gain of 1, and 10 gives +12 dB. Values outside the range are held at its
// ends.
float toneGain (float knob)
{
    return juce::Decibels::decibelsToGain (24.0f * juce::jlimit (0.0f, 1.0f, knob / 10.0f) - 12.0f);
}

// Caps a corner frequency at 45 % of the sample rate. At 8000 Hz the cap is 3600 Hz, so 3100 Hz
// passes unchanged while 5000 Hz would become 3600 Hz.
float belowNyquist (float frequency, double sampleRate)
{
    return juce::jmin (frequency, 0.45f * (float) sampleRate);
}

// Both channels on one object whose numbers equal, bit for bit, those of the factory's object.
void expectSameBits (const FilterPair& filters, const Coefficients& expected, const std::string& what)
{
    // Compares the pointers, not the numbers. Only because both channels share one object does
    // checking the first channel's numbers below cover the second as well.
    ASSERT_EQ (filters[0].coefficients, filters[1].coefficients) << what;

    const auto& actual = filters[0].coefficients->coefficients;
    // The sizes must agree before memcmp reads that many floats from both arrays.
    ASSERT_EQ (actual.size(), expected.coefficients.size()) << what;
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
    // differ here.
    EXPECT_EQ (std::memcmp (actual.begin(), expected.coefficients.begin(), sizeof (float) * (size_t) actual.size()), 0)
        << what;
}

// The addresses of the first channel's six coefficient objects, for comparing identity only. The
// pointers own nothing and do not keep the objects alive.
std::array<const Coefficients*, 6> coefficientObjects (PellmoraAudioProcessorTestAccess& access)
{
    return { access.bassFilters()[0].coefficients.get(), access.midFilters()[0].coefficients.get(),
             access.trebleFilters()[0].coefficients.get(), access.cabHighPassFilters()[0].coefficients.get(),
             access.cabPeakFilters()[0].coefficients.get(), access.cabLowPassFilters()[0].coefficients.get() };
}
}

//==============================================================================
TEST (ToneStackCoefficients, EqualTheFactoriesBitForBitOverTheKnobsAndRates)
{
    PellmoraAudioProcessor processor;
    PellmoraAudioProcessorTestAccess access { processor };

    // Seven rates with ten settings for each of three knobs make 7000 combinations, each checked
    // on three filters. The processor is prepared once per rate and then only its tone stack is
    // updated.
    for (auto rate : sampleRates)
    {
        processor.prepareToPlay (rate, 64);

        for (auto bass : knobValues)
            for (auto mid : knobValues)
                for (auto treble : knobValues)
                {
                    setPlainValue (processor, "bass", bass);
                    setPlainValue (processor, "mid", mid);
                    setPlainValue (processor, "treble", treble);
                    // Called directly, after all three knobs are set, so that no audio has to be
                    // processed for each combination.
                    access.updateToneStack();

                    const auto where = " at " + std::to_string (rate) + " Hz, knobs " + std::to_string (bass) + " "
                                     + std::to_string (mid) + " " + std::to_string (treble);

                    // The corners, Q values and gain law are written out again here on purpose as
                    // the reference. A change to the tone stack's tuning must be made in both
                    // places, or these comparisons fail.
                    expectSameBits (access.bassFilters(),
                                    *Coefficients::makeLowShelf (rate, belowNyquist (130.0f, rate), 0.707f, toneGain (bass)),
                                    "bass" + where);
                    expectSameBits (access.midFilters(),
                                    *Coefficients::makePeakFilter (rate, belowNyquist (850.0f, rate), 0.8f, toneGain (mid)),
                                    "mid" + where);
                    expectSameBits (access.trebleFilters(),
                                    *Coefficients::makeHighShelf (rate, belowNyquist (3100.0f, rate), 0.707f, toneGain (treble)),
                                    "treble" + where);

                    // An ASSERT in expectSameBits leaves only that function, so the loops would
                    // carry on. Stopping here keeps one wrong formula from filling the log with
                    // thousands of messages.
                    if (::testing::Test::HasFailure())
                        return;
                }
    }
}

TEST (CabinetVoicingCoefficients, EqualTheFactoriesBitForBitForEveryCabinetAndRate)
{
    PellmoraAudioProcessor processor;
    PellmoraAudioProcessorTestAccess access { processor };

    for (auto rate : sampleRates)
    {
        processor.prepareToPlay (rate, 64);
        const auto fs = (float) rate;

        // Runs one step past the table at both ends, -1 and size(), so that indices without a
        // cabinet are covered too.
        for (int cabIndex = -1; cabIndex <= (int) cabinets.size(); ++cabIndex)
        {
            access.updateCabFilters (cabIndex);

            const auto* cabinet = findCabinet (cabIndex);
            // When no cabinet is found for the index, the filters are expected to follow the
            // fallback voicing.
            const auto& voicing = cabinet != nullptr ? cabinet->voicing : fallbackCabinetVoicing;
            const auto where = " of cabinet " + std::to_string (cabIndex) + " at " + std::to_string (rate) + " Hz";

            expectSameBits (access.cabHighPassFilters(),
                            *Coefficients::makeHighPass (fs, belowNyquist (voicing.highPassHz, fs)), "high-pass" + where);
            // The peak gain goes from decibels to linear by the power formula, 6 dB giving about
            // 1.995. With a bit-for-bit comparison even an equivalent formula that rounds
            // differently could fail.
            expectSameBits (access.cabPeakFilters(),
                            *Coefficients::makePeakFilter (fs, belowNyquist (voicing.peakHz, fs), voicing.peakQ,
                                                           std::pow (10.0f, voicing.peakGainDb / 20.0f)),
                            "peak" + where);
            expectSameBits (access.cabLowPassFilters(),
                            *Coefficients::makeLowPass (fs, belowNyquist (voicing.lowPassHz, fs)), "low-pass" + where);
        }
    }
}

TEST (FilterCoefficients, KeepTheirObjectsAcrossPreparationsKnobMovesAndCabinetChanges)
{
    PellmoraAudioProcessor processor;
    PellmoraAudioProcessorTestAccess access { processor };
    // Taken before the first prepareToPlay, so the objects must exist from construction and the
    // first preparation may not replace them either.
    const auto objectsAtConstruction = coefficientObjects (access);

    processor.prepareToPlay (48000.0, 128);
    juce::AudioBuffer<float> block (2, 128);
    juce::MidiBuffer midi;

    // Every block brings a new bass, treble and cabinet value: bass rises from 0 to 7, treble
    // falls from 10 to 3 and cab goes through 0 to 7. The changes are picked up by processBlock
    // itself here, not by a direct update call.
    for (int step = 0; step < 8; ++step)
    {
        setPlainValue (processor, "bass", (float) step);
        setPlainValue (processor, "treble", 10.0f - (float) step);
        setPlainValue (processor, "cab", (float) step);
        block.clear();
        processor.processBlock (block, midi);
    }

    // Another rate and block size call for new coefficient numbers, yet the six addresses must
    // still be those from construction.
    processor.prepareToPlay (96000.0, 32);
    EXPECT_EQ (coefficientObjects (access), objectsAtConstruction);
}
