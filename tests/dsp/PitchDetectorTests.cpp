// The tuner's pitch detector on its own: sines, plucked strings from the demo's string model
// (a neck pickup, and a bridge pickup that leaves the fundamental weaker than its harmonics),
// and what must show nothing: silence, noise, a note below -60 dBFS.

#include "Dsp/MusicalNote.h"
#include "Dsp/PitchDetector.h"
#include "PluckedString.h"
#include "WavFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double readingInterval = 0.04;   // the tuner reads 25 times a second

// Along the string from the bridge: the demo's neck pickup, and a bridge pickup so near the
// string's end that the fundamental comes out weaker than its harmonics.
constexpr double neckPickup = 0.21, bridgePickup = 0.04;

double centsBetween (double frequency, double reference)
{
    return 1200.0 * std::log2 (frequency / reference);
}

std::vector<float> silence (double rate, double seconds)
{
    return std::vector<float> ((size_t) std::lround (rate * seconds), 0.0f);
}

/** Silence until onset, then a sine at the given peak level until the end. */
std::vector<float> sineFrom (double onsetSeconds, double frequency, float peakDb, double rate, double seconds)
{
    auto samples = silence (rate, seconds);
    const auto amplitude = std::pow (10.0, peakDb / 20.0);

    for (auto n = (size_t) std::lround (onsetSeconds * rate); n < samples.size(); ++n)
        samples[n] = (float) (amplitude * std::sin (2.0 * pi * frequency * ((double) n / rate - onsetSeconds)));

    return samples;
}

std::vector<float> pluckedAt (int midiNote, double pickupPosition, double rate, double seconds)
{
    std::vector<double> mix ((size_t) std::lround (rate * seconds), 0.0);
    NoiseSource noise (0x7e57u + (std::uint64_t) midiNote);
    renderPluck ({ 0.0, 0, midiNote, 0.8, 1.0e6, pickupPosition }, rate, noise, mix);
    return { mix.begin(), mix.end() };
}

std::vector<float> whiteNoise (float peakDb, double rate, double seconds)
{
    auto samples = silence (rate, seconds);
    NoiseSource noise (0xacedu);
    const auto amplitude = std::pow (10.0, peakDb / 20.0);

    for (auto& sample : samples)
        sample = (float) (amplitude * noise.next());

    return samples;
}

struct Reading
{
    double seconds, frequency;
};

/** Pushes the signal in blocks of blockSize, each cut where a reading is due, and reads the
    detector every interval: at the same samples whatever the block size. */
std::vector<Reading> readThrough (const std::vector<float>& signal, double rate, int blockSize, double interval = readingInterval)
{
    PitchDetector detector;
    detector.prepare (rate);

    std::vector<Reading> readings;
    const auto samplesPerReading = (size_t) std::lround (rate * interval);
    size_t pushed = 0;

    while (pushed < signal.size())
    {
        const auto nextReading = (pushed / samplesPerReading + 1) * samplesPerReading;
        const auto count = std::min ({ (size_t) blockSize, signal.size() - pushed, nextReading - pushed });
        detector.push (signal.data() + pushed, (int) count);
        pushed += count;

        if (pushed == nextReading)
            readings.push_back ({ (double) pushed / rate, detector.detect() });
    }

    return readings;
}

//==============================================================================
struct Setup
{
    double rate;
    int blockSize;
};

void PrintTo (const Setup& setup, std::ostream* out) { *out << setup.rate << " Hz, blocks of " << setup.blockSize; }

class EveryRateAndBlockSize : public ::testing::TestWithParam<Setup> {};

// From a bass's low E to the top of a guitar's range, and a note out of tune by 13 cents.
constexpr double sineFrequencies[] { 41.2034, 46.2493, 82.4069, 110.0, 196.0, 329.628, 440.0 * 1.00754, 987.767, 1318.51, 1396.91 };

TEST_P (EveryRateAndBlockSize, ReadsASineWithinHalfACentFrom150MillisecondsAfterItStarts)
{
    const auto [rate, blockSize] = GetParam();
    constexpr double onset = 0.3;

    for (const auto frequency : sineFrequencies)
    {
        double worst = 0.0;

        for (const auto& reading : readThrough (sineFrom (onset, frequency, -12.0f, rate, 0.9), rate, blockSize))
        {
            if (reading.seconds < onset)
            {
                EXPECT_EQ (reading.frequency, 0.0) << frequency << " Hz at " << reading.seconds << " s: a note in the silence";
            }
            else if (reading.seconds >= onset + 0.15)
            {
                ASSERT_GT (reading.frequency, 0.0) << frequency << " Hz at " << reading.seconds << " s";
                worst = std::max (worst, std::abs (centsBetween (reading.frequency, frequency)));
            }
        }

        EXPECT_LE (worst, 0.5) << frequency << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EveryRateAndBlockSize, ::testing::Values (
    Setup { 44100.0, 512 }, Setup { 48000.0, 1 }, Setup { 48000.0, 333 }, Setup { 88200.0, 64 },
    Setup { 96000.0, 4096 }, Setup { 192000.0, 128 }));

TEST (PitchDetector, ReadsTheSameWhateverTheBlockSize)
{
    const auto signal = pluckedAt (45, 0.21, 48000.0, 1.0);
    const auto whole = readThrough (signal, 48000.0, 48000);

    for (const auto blockSize : { 1, 7, 512 })
    {
        const auto pieces = readThrough (signal, 48000.0, blockSize);
        ASSERT_EQ (pieces.size(), whole.size());

        for (size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ (pieces[i].frequency, whole[i].frequency) << "blocks of " << blockSize << ", reading " << i;
    }
}

//==============================================================================
struct PluckCase
{
    const char* name;
    int midiNote;
};

// Every open string of a guitar and its 12th fret, a bass's, a seven's and an eight-string's
// lowest, and a guitar's 24th fret.
constexpr PluckCase pluckCases[] {
    { "E2", 40 }, { "A2", 45 }, { "D3", 50 }, { "G3", 55 }, { "B3", 59 }, { "E4", 64 },
    { "E3", 52 }, { "A3", 57 }, { "D4", 62 }, { "G4", 67 }, { "B4", 71 }, { "E5", 76 },
    { "E1", 28 }, { "A1", 33 }, { "B1", 35 }, { "Fsharp1", 30 }, { "E6", 88 },
};

struct StringCase
{
    PluckCase note;
    double pickupPosition;
    double rate;
};

void PrintTo (const StringCase& pluck, std::ostream* out)
{
    *out << pluck.note.name << (pluck.pickupPosition < 0.1 ? ", bridge pickup, " : ", neck pickup, ") << pluck.rate << " Hz";
}

class EveryString : public ::testing::TestWithParam<StringCase> {};

/** The magnitude of one frequency in the signal (a single DFT bin over whole periods). */
double magnitudeAt (const std::vector<float>& signal, double frequency, double rate, double fromSeconds)
{
    const auto start = (size_t) (fromSeconds * rate);
    const auto length = (size_t) (std::floor (0.2 * frequency) / frequency * rate);
    double re = 0.0, im = 0.0;

    for (size_t n = 0; n < length; ++n)
    {
        const auto phase = 2.0 * pi * frequency * (double) n / rate;
        re += signal[start + n] * std::cos (phase);
        im += signal[start + n] * std::sin (phase);
    }

    return std::hypot (re, im);
}

float peakBefore (const std::vector<float>& signal, double seconds, double rate)
{
    const auto end = signal.begin() + (std::ptrdiff_t) std::lround (seconds * rate);
    const auto start = end - (std::ptrdiff_t) std::lround (PitchDetector::windowSeconds * rate);
    return std::abs (*std::max_element (start, end, [] (float a, float b) { return std::abs (a) < std::abs (b); }));
}

TEST_P (EveryString, ReadsThePluckedNoteWithinTwoCentsWhileItSoundsAndNeverAnotherNote)
{
    const auto [note, pickupPosition, rate] = GetParam();
    const auto tuned = getPluckFrequency (note.midiNote);
    const auto signal = pluckedAt (note.midiNote, pickupPosition, rate, 2.5);

    if (pickupPosition < 0.1)
    {
        // What makes the case: the fundamental lies at least 6 dB under the strongest harmonic.
        double strongestHarmonic = 0.0;

        for (int harmonic = 2; harmonic <= 6; ++harmonic)
            strongestHarmonic = std::max (strongestHarmonic, magnitudeAt (signal, harmonic * tuned, rate, 0.2));

        EXPECT_LT (2.0 * magnitudeAt (signal, tuned, rate, 0.2), strongestHarmonic);
    }

    double worst = 0.0, lowestHeld = 1.0e9, highestHeld = -1.0e9;

    for (const auto& reading : readThrough (signal, rate, 256))
    {
        // During the pick's attack it may show nothing yet, but never another note.
        if (reading.frequency > 0.0)
        {
            EXPECT_LT (std::abs (centsBetween (reading.frequency, tuned)), 50.0) << reading.seconds << " s: " << reading.frequency << " Hz";
        }

        // While the note sounds: from 150 ms on, as long as it stays 6 dB above the level gate.
        if (reading.seconds < 0.15 || peakBefore (signal, reading.seconds, rate) < std::pow (10.0, -54.0 / 20.0))
            continue;

        ASSERT_GT (reading.frequency, 0.0) << "nothing at " << reading.seconds << " s";
        const auto cents = centsBetween (reading.frequency, tuned);
        worst = std::max (worst, std::abs (cents));

        if (reading.seconds >= 0.5 && reading.seconds < 1.5)
        {
            lowestHeld = std::min (lowestHeld, cents);
            highestHeld = std::max (highestHeld, cents);
        }
    }

    EXPECT_LE (worst, 2.0);
    EXPECT_LE (highestHeld - lowestHeld, 1.0) << "the readout jitters on the held note";
}

std::vector<StringCase> everyStringWithBothPickups()
{
    std::vector<StringCase> strings;

    // At the 24th fret no harmonic is left above the fundamental to be stronger.
    for (const auto& note : pluckCases)
        for (const auto pickup : { neckPickup, bridgePickup })
            if (pickup == neckPickup || note.midiNote < 88)
                strings.push_back ({ note, pickup, 48000.0 });

    for (const auto rate : { 44100.0, 88200.0, 96000.0, 192000.0 })
        for (const auto& note : { pluckCases[0], pluckCases[11], pluckCases[12] })
            strings.push_back ({ note, bridgePickup, rate });

    return strings;
}

INSTANTIATE_TEST_SUITE_P (Strings, EveryString, ::testing::ValuesIn (everyStringWithBothPickups()),
                          [] (const auto& testCase)
                          {
                              return std::string (testCase.param.note.name) + (testCase.param.pickupPosition < 0.1 ? "Bridge" : "Neck")
                                   + std::to_string ((int) testCase.param.rate);
                          });

// The demo's lick plucks B3 on the open B string at 10.625 s while the G string's B3 (fourth
// fret) still rings: the fresh pick's attack over the ringing string must never read as the
// octave or the twelfth below, which the coarse search alone finds there.
TEST (PitchDetector, ReadsTheDemosBPluckedOverTheBStillRinging)
{
    const auto demo = readWav (juce::File (PELLMORA_SOURCE_FOLDER).getChildFile ("demo/clean-guitar-di.wav"));
    ASSERT_EQ (demo.sampleRate, 48000.0);

    const auto* samples = demo.samples.getReadPointer (0);
    const std::vector<float> lick (samples + 480000, samples + 527000);   // 10.0 to 10.98 s
    const auto b3 = getPluckFrequency (59);
    int heard = 0;

    for (const auto& reading : readThrough (lick, demo.sampleRate, 480))
    {
        if (reading.seconds < 0.65 || reading.frequency <= 0.0)
            continue;

        ++heard;
        EXPECT_LT (std::abs (centsBetween (reading.frequency, b3)), 50.0) << 10.0 + reading.seconds << " s: " << reading.frequency << " Hz";
    }

    EXPECT_GE (heard, 4) << "the B hardly shows";
}

// Strings whose attack, or whose tail, fooled one step of the detector or another when 61
// notes with 12 seeds each were plucked once and again over themselves, read every 10 ms. Each
// row names the step that keeps it right (and the test fails with that step taken out).
struct TrickyString
{
    const char* keptRightBy;
    int midiNote;
    std::uint64_t seed;
    bool pluckedAgain;
};

TEST (PitchDetector, ShowsNoOtherNoteForTheStringsThatFooledItOnce)
{
    constexpr double rate = 48000.0;

    const TrickyString tricky[] {
        { "two readings in a row agree", 72, 7, true },
        { "the input repeats closely at the period", 84, 2, false },
        { "the input repeats closely at the period", 72, 2, true },
        { "a half of a multiple that repeats as well", 62, 12, false },
        { "a multiple that repeats far better", 72, 7, false },
    };

    for (const auto& string : tricky)
    {
        std::vector<double> mix ((size_t) (rate * 1.2), 0.0);
        NoiseSource noise (string.seed * 77 + (std::uint64_t) string.midiNote);
        renderPluck ({ 0.0, 3, string.midiNote, 0.8, 1.0e6, string.seed % 2 == 1 ? neckPickup : bridgePickup }, rate, noise, mix);

        if (string.pluckedAgain)
            renderPluck ({ 0.3125, 4, string.midiNote, 0.7 }, rate, noise, mix);

        const auto tuned = getPluckFrequency (string.midiNote);

        for (const auto& reading : readThrough ({ mix.begin(), mix.end() }, rate, 480, 0.01))
        {
            if (reading.frequency > 0.0)
            {
                EXPECT_LT (std::abs (centsBetween (reading.frequency, tuned)), 50.0)
                    << string.keptRightBy << ": MIDI note " << string.midiNote << " at " << reading.seconds << " s: " << reading.frequency << " Hz";
            }
        }
    }
}

//==============================================================================
struct QuietCase
{
    const char* name;
    std::vector<float> signal;
    bool showsANote;
};

void PrintTo (const QuietCase& quiet, std::ostream* out) { *out << quiet.name; }

class WhatShowsNothing : public ::testing::TestWithParam<QuietCase> {};

TEST_P (WhatShowsNothing, NeverShowsARandomNote)
{
    const auto& quiet = GetParam();
    int shown = 0;

    for (const auto& reading : readThrough (quiet.signal, 48000.0, 480))
        shown += reading.frequency > 0.0 && reading.seconds >= 0.15 ? 1 : 0;

    if (quiet.showsANote)
        EXPECT_GT (shown, 0);
    else
        EXPECT_EQ (shown, 0);
}

// The -57 dBFS sine is the case that shows the level gate is not set too high.
INSTANTIATE_TEST_SUITE_P (Signals, WhatShowsNothing, ::testing::Values (
    QuietCase { "Silence", silence (48000.0, 1.0), false },
    QuietCase { "LoudNoise", whiteNoise (-6.0f, 48000.0, 1.0), false },
    QuietCase { "QuietNoise", whiteNoise (-50.0f, 48000.0, 1.0), false },
    QuietCase { "SineAtMinus63dBFS", sineFrom (0.0, 110.0, -63.0f, 48000.0, 1.0), false },
    QuietCase { "SineAtMinus57dBFS", sineFrom (0.0, 110.0, -57.0f, 48000.0, 1.0), true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
struct NamedNote
{
    double frequency, referenceA4;
    const char* name;
    int octave;
    double cents;
};

TEST (MusicalNote, NamesTheNearestNoteAndTheCentsFromIt)
{
    const NamedNote notes[] {
        { 440.0, 440.0, "A", 4, 0.0 },
        { 82.4069, 440.0, "E", 2, 0.0 },
        { 41.2034, 440.0, "E", 1, 0.0 },
        { 261.626, 440.0, "C", 4, 0.0 },
        { 246.942 * 1.002892, 440.0, "B", 3, 5.0 },
        { 277.183 / 1.012272, 440.0, "C#", 4, -21.1 },
        { 415.0, 415.0, "A", 4, 0.0 },
        { 466.0, 466.0, "A", 4, 0.0 },
        { 440.0, 415.0, "A#", 4, 1.27 },
        { 440.0, 466.0, "G#", 4, 0.6 },
        { 8.17580, 440.0, "C", -1, 0.0 },
        { 7.71654, 440.0, "B", -2, 0.0 },
    };

    for (const auto& expected : notes)
    {
        const auto note = MusicalNote::nearestTo (expected.frequency, expected.referenceA4);
        EXPECT_STREQ (note.getName(), expected.name) << expected.frequency << " Hz";
        EXPECT_EQ (note.getOctave(), expected.octave) << expected.frequency << " Hz";
        EXPECT_NEAR (note.cents, expected.cents, 0.1) << expected.frequency << " Hz";
    }
}
} // namespace
