// A response read at another rate keeps its curve below the lower Nyquist frequency: a bright
// cabinet's highs must not fold onto its lows (linear interpolation folds what lies at 3.46 kHz
// onto 440 Hz when 48 kHz is read at 44.1 kHz).
#include "Dsp/ResponseResampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
constexpr double fileRate = 48000.0;
const double twoPi = 2.0 * std::acos (-1.0);

// Loud, decaying partials high up and a quiet one low down, as a bright cabinet has them. It
// fades in over a millisecond, as a recorded response does: a response that jumped at its first
// tap would hold content above any Nyquist frequency.
juce::AudioBuffer<float> brightResponse()
{
    juce::AudioBuffer<float> taps (1, 4800);
    constexpr double fadeInSeconds = 0.001;

    for (int n = 0; n < taps.getNumSamples(); ++n)
    {
        const auto t = n / fileRate;
        const auto fadeIn = t < fadeInSeconds ? std::pow (std::sin (0.25 * twoPi * t / fadeInSeconds), 2.0) : 1.0;
        const auto decay = fadeIn * std::exp (-t / 0.01);
        taps.setSample (0, n, (float) (decay * (std::sin (twoPi * 3460.0 * t) + 0.6 * std::sin (twoPi * 7100.0 * t)
                                                + 0.05 * std::sin (twoPi * 440.0 * t))));
    }

    return taps;
}

double gainDbAt (const juce::AudioBuffer<float>& taps, double rate, double hz)
{
    std::complex<double> sum;

    for (int n = 0; n < taps.getNumSamples(); ++n)
        sum += (double) taps.getSample (0, n) * std::polar (1.0, -twoPi * hz * n / rate);

    return 20.0 * std::log10 (std::abs (sum));
}
}

class ResponseAtAnotherRate : public ::testing::TestWithParam<double> {};

TEST_P (ResponseAtAnotherRate, KeepsItsCurveBelowTheLowerNyquistFrequency)
{
    const auto rate = GetParam();
    const auto original = brightResponse();
    const auto resampled = resampledResponse (original, fileRate, rate);

    EXPECT_EQ (resampled.getNumSamples(), juce::roundToInt (original.getNumSamples() * rate / fileRate));

    for (const auto hz : { 100.0, 440.0, 1000.0, 3460.0, 7100.0 })
        EXPECT_NEAR (gainDbAt (resampled, rate, hz), gainDbAt (original, fileRate, hz), 0.05) << hz << " Hz at " << rate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (Rates, ResponseAtAnotherRate, ::testing::Values (44100.0, 88200.0, 96000.0, 192000.0, 22050.0));

TEST (ResponseAtItsOwnRate, ComesBackUnchanged)
{
    const auto original = brightResponse();
    const auto same = resampledResponse (original, fileRate, fileRate);

    ASSERT_EQ (same.getNumSamples(), original.getNumSamples());
    for (int n = 0; n < original.getNumSamples(); ++n)
        ASSERT_EQ (same.getSample (0, n), original.getSample (0, n));
}

// A response that starts at full strength, as a file the loader has trimmed of its silent start
// does, keeps its level at every rate: the ringing its curve has before the first tap stays in.
TEST_P (ResponseAtAnotherRate, KeepsTheLevelOfOneThatStartsAbruptly)
{
    const auto rate = GetParam();
    juce::AudioBuffer<float> abrupt (1, 480);

    for (int n = 0; n < abrupt.getNumSamples(); ++n)
        abrupt.setSample (0, n, (float) (std::exp (-n / 48.0) * std::cos (twoPi * 440.0 * n / fileRate)));

    const auto resampled = resampledResponse (abrupt, fileRate, rate);

    for (const auto hz : { 0.0, 100.0, 440.0 })
        EXPECT_NEAR (gainDbAt (resampled, rate, hz), gainDbAt (abrupt, fileRate, hz), 0.05) << hz << " Hz at " << rate << " Hz";
}

