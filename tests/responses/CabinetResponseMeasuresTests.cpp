#include "ResponseMeasures.h"
#include "ShippedResponses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>

// Every shipped response measures the way real guitar cabinets, close-miked, measure (the
// ranges beside the measures).
namespace
{
juce::AudioBuffer<float> shippedSamples (const char* fileName)
{
    auto shipped = readShippedResponse (fileName);
    EXPECT_NE (shipped.reader, nullptr) << fileName;
    return shipped.samples;
}
}

class ShippedResponseMeasures : public ::testing::TestWithParam<const char*>
{
};

TEST_P (ShippedResponseMeasures, FallWithinTheRangesOfMeasuredCabinets)
{
    const auto samples = shippedSamples (GetParam());
    ASSERT_GT (samples.getNumSamples(), 0);
    const auto measures = measureResponse (samples);

    for (const auto& range : measureRanges)
    {
        const auto value = measures.*range.value;
        std::cout << std::left << std::setw (40) << range.name << std::setprecision (4) << value << std::endl;
        EXPECT_GE (value, range.low) << range.name;
        EXPECT_LE (value, range.high) << range.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Shipped, ShippedResponseMeasures, ::testing::ValuesIn (shippedResponseFiles),
                          [] (const auto& instance) { return testNameOf (instance.param); });

// A response costs what the loader keeps of it: it trims the samples below -80 dBFS from both
// ends, and convolves what is left in 128-sample partitions. The responses the synthesiser
// replaced played 2445 to 3444 taps; each of today's must fit in as many partitions as the one
// it replaced, so a block through a response cabinet costs no more than it did.
namespace
{
constexpr int partitionSize = 128;

struct PlayedLengthLimit
{
    const char* file;
    int partitionsBefore;
};

constexpr PlayedLengthLimit playedLengthLimits[] {
    { "OD-E112-G12-65-DYN-US-8-EL34-1.wav",          23 },
    { "OD-E112-G12-65-DYN-US-8-6L6-1.wav",           27 },
    { "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav", 20 },
    { "TF MATCH DC30 G12H 545 3 - Enhanced.wav",     23 },
    { "TF MATCH DC30 G12H 57 1 - Top Boost.wav",     27 },
    { "TF ORANGE 4X12 V30 545 3 - Enhanced.wav",     25 },
};

void PrintTo (const PlayedLengthLimit& row, std::ostream* out) { *out << row.file; }

/** How many taps are left once every channel's samples below -80 dBFS are cut from both ends
    (one when nothing is left), as the plug-in's loader cuts them. */
int tapsAfterTrimmingSilentEnds (const juce::AudioBuffer<float>& taps)
{
    const auto threshold = juce::Decibels::decibelsToGain (-80.0f);
    const auto numSamples = taps.getNumSamples();
    auto silentAtStart = numSamples, silentAtEnd = numSamples;

    for (int channel = 0; channel < taps.getNumChannels(); ++channel)
    {
        const auto* samples = taps.getReadPointer (channel);
        int first = 0, last = numSamples - 1;

        while (first < numSamples && std::abs (samples[first]) < threshold)
            ++first;

        while (last >= 0 && std::abs (samples[last]) < threshold)
            --last;

        silentAtStart = juce::jmin (silentAtStart, first);
        silentAtEnd = juce::jmin (silentAtEnd, numSamples - 1 - last);
    }

    return silentAtStart == numSamples ? 1 : juce::jmax (1, numSamples - silentAtStart - silentAtEnd);
}
} // namespace

class ShippedResponsePlayedLength : public ::testing::TestWithParam<PlayedLengthLimit>
{
};

TEST_P (ShippedResponsePlayedLength, FitsThePartitionsOfTheResponseItReplaced)
{
    const auto& row = GetParam();
    const auto taps = tapsAfterTrimmingSilentEnds (shippedSamples (row.file));
    const auto partitions = (taps + partitionSize - 1) / partitionSize;
    std::cout << "taps played " << taps << ", partitions " << partitions << " of " << row.partitionsBefore << std::endl;
    EXPECT_LE (partitions, row.partitionsBefore);
}

INSTANTIATE_TEST_SUITE_P (Shipped, ShippedResponsePlayedLength, ::testing::ValuesIn (playedLengthLimits),
                          [] (const auto& instance) { return testNameOf (instance.param.file); });

// Every shipped file has its limit.
TEST (ShippedResponses, EachHasAPlayedLengthLimit)
{
    for (const auto* file : shippedResponseFiles)
        EXPECT_TRUE (std::any_of (std::begin (playedLengthLimits), std::end (playedLengthLimits),
                                  [file] (const auto& row) { return std::string (row.file) == file; }))
            << file;
}

// The late midrange share sees ringing in its band and only there: an impulse is over by 2 ms,
// a 750 Hz ring keeps at least what its 4 ms decay alone leaves after 2 ms (1/e), and a long
// 3 kHz ring beside an impulse stays outside the band.
namespace
{
struct BandCase
{
    const char* name;
    double ringHz, ringTimeConstantMs, impulse;
    double lowestShare, highestShare;
};

constexpr BandCase bandCases[] {
    { "Impulse",          0.0,     1.0, 1.0, 0.0,   0.001 },
    { "RingInTheBand",    750.0,   4.0, 0.0, 0.368, 0.45 },
    { "RingAboveTheBand", 3000.0, 10.0, 3.0, 0.0,   0.03 },
};

void PrintTo (const BandCase& row, std::ostream* out) { *out << row.name; }
} // namespace

class LateMidrangeShare : public ::testing::TestWithParam<BandCase>
{
};

TEST_P (LateMidrangeShare, CountsOnlyWhatRingsInTheBand)
{
    const auto& row = GetParam();
    juce::AudioBuffer<float> response (1, 9600);

    for (int n = 0; n < response.getNumSamples(); ++n)
    {
        const auto seconds = n / 48000.0;
        const auto ring = std::exp (-seconds * 1000.0 / row.ringTimeConstantMs) * std::sin (juce::MathConstants<double>::twoPi * row.ringHz * seconds);
        response.setSample (0, n, (float) (ring + (n == 0 ? row.impulse : 0.0)));
    }

    const auto share = measureResponse (response).lateShare500To1kHz;
    EXPECT_GE (share, row.lowestShare);
    EXPECT_LE (share, row.highestShare);
}

INSTANTIATE_TEST_SUITE_P (Responses, LateMidrangeShare, ::testing::ValuesIn (bandCases),
                          [] (const auto& instance) { return std::string (instance.param.name); });

// Two cabinets that measured alike would be one cabinet twice: every two curves differ by at
// least 0.8 dB RMS (1/6-octave, 100 Hz-8 kHz, their overall levels aside).
TEST (ShippedResponses, EveryTwoSoundApart)
{
    std::vector<std::vector<double>> curves;

    for (const auto* file : shippedResponseFiles)
        curves.push_back (smoothedCurveDb (shippedSamples (file), 100.0, 8000.0, 6.0));

    for (size_t a = 0; a < curves.size(); ++a)
    {
        for (size_t b = a + 1; b < curves.size(); ++b)
        {
            double sum = 0.0, sumOfSquares = 0.0;

            for (size_t i = 0; i < curves[a].size(); ++i)
            {
                const auto difference = curves[a][i] - curves[b][i];
                sum += difference;
                sumOfSquares += difference * difference;
            }

            const auto count = (double) curves[a].size();
            EXPECT_GT (std::sqrt (sumOfSquares / count - (sum / count) * (sum / count)), 0.8)
                << shippedResponseFiles[a] << " / " << shippedResponseFiles[b];
        }
    }
}
