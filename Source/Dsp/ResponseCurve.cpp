/*
 * Turns an impulse response into a smoothed level curve: a zero-padded transform, a running sum of
 * bin powers, one band mean per point, then a shift that puts the loudest point at 0 dB.
 */
#include "ResponseCurve.h"

#include "ComplexFourierTransform.h"

#include <algorithm>
#include <cmath>

ResponseCurve measureResponseCurve (const juce::AudioBuffer<float>& taps, double sampleRate,
                                    int numPoints, double lowestHz, double highestHz)
{
    ResponseCurve curve;

    // One point alone would make the spacing below divide by zero; the caller gets an empty curve
    // instead.
    if (taps.getNumChannels() == 0 || taps.getNumSamples() == 0 || numPoints < 2 || sampleRate <= 0.0)
        return curve;

    // At least 8192 points, so the lowest sixth of an octave still spans a few bins.
    const auto size = juce::nextPowerOfTwo (juce::jmax (8192, taps.getNumSamples()));
    std::vector<std::complex<double>> bins ((size_t) size);
    const auto* samples = taps.getReadPointer (0);

    for (int i = 0; i < taps.getNumSamples(); ++i)
        bins[(size_t) i] = samples[i];

    ComplexFourierTransform (size).forward (bins);

    // The power of every bin up to each one, so each band's mean is one subtraction.
    const auto numBins = size / 2 + 1;
    std::vector<double> powerBelow ((size_t) numBins + 1, 0.0);

    for (int bin = 0; bin < numBins; ++bin)
        powerBelow[(size_t) bin + 1] = powerBelow[(size_t) bin] + std::norm (bins[(size_t) bin]);

    const auto binOf = [size, sampleRate] (double hz) { return hz * size / sampleRate; };
    const auto halfBand = std::pow (2.0, 1.0 / 12.0);
    auto loudest = -1.0e300;

    for (int point = 0; point < numPoints; ++point)
    {
        const auto hz = lowestHz * std::pow (highestHz / lowestHz, point / (double) (numPoints - 1));
        // Rounding outwards keeps low bands from being empty: at 48 kHz and 8192 points, 40 Hz
        // spans 6.4 to 7.2, so bins 6 to 8 are averaged.
        const auto first = juce::jlimit (0, numBins - 1, (int) std::floor (binOf (hz / halfBand)));
        const auto last = juce::jlimit (first, numBins - 1, (int) std::ceil (binOf (hz * halfBand)));
        const auto meanPower = (powerBelow[(size_t) last + 1] - powerBelow[(size_t) first]) / (last - first + 1);
        // The floor keeps the logarithm finite. A silent response gives -300 dB at every point,
        // and so a flat 0 dB curve after the shift.
        const auto db = 10.0 * std::log10 (std::max (meanPower, 1.0e-30));

        curve.frequencies.push_back (hz);
        curve.levelsDb.push_back (db);
        loudest = std::max (loudest, db);
    }

    for (auto& db : curve.levelsDb)
        db -= loudest;

    return curve;
}
