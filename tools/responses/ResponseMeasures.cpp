/*
 * Turns an impulse response into figures for its spectrum's smoothness and tilt, its decay and its
 * timing. Each public measurement first trims the response and scales it to unit energy, so
 * leading silence and loudness do not affect the results. The frequency measures then share one
 * Spectrum, whose running power sums make the average over any band a single subtraction, while
 * the decay measures work on the samples themselves. Curves are read on a common logarithmic grid,
 * which lets two of them be compared point by point.
 */
#include "ResponseMeasures.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int fftOrder = 16;
constexpr int fftSize = 1 << fftOrder;
// About 0.73 Hz, the distance between neighbouring bins.
constexpr double binWidth = sampleRate / fftSize;
constexpr double gridStepsPerOctave = 96.0;

// From the first sample within 40 dB of the peak on, at unit energy.
std::vector<double> prepared (const juce::AudioBuffer<float>& response)
{
    // Only the first channel is measured.
    const auto* samples = response.getReadPointer (0);
    const auto length = response.getNumSamples();
    const auto peak = response.getMagnitude (0, 0, length);
    // -40 dB is a factor of 0.01, so a peak of 0.5 starts the result at the first sample of at
    // least 0.005 in magnitude.
    const auto threshold = peak * juce::Decibels::decibelsToGain (-40.0f);
    const auto start = std::find_if (samples, samples + length, [threshold] (float x) { return std::abs (x) >= threshold; });

    std::vector<double> result (start, samples + length);
    // Dividing by the root of the energy makes the squares add up to 1, which shareIn relies on.
    // The response needs a sample other than zero for this division.
    const auto energy = std::inner_product (result.begin(), result.end(), result.begin(), 0.0);

    for (auto& x : result)
        x /= std::sqrt (energy);

    return result;
}

std::vector<std::complex<double>> transform (const std::vector<double>& samples)
{
    juce::dsp::FFT fft (fftOrder);
    // The real-only transform works in place and needs twice fftSize floats. Samples fill the
    // front and zeros the rest, so the response has to fit in fftSize samples, about 1.37 s.
    std::vector<float> data ((size_t) fftSize * 2, 0.0f);
    std::transform (samples.begin(), samples.end(), data.begin(), [] (double x) { return (float) x; });
    fft.performRealOnlyForwardTransform (data.data(), true);

    // Bins run from 0 Hz to half the sample rate, both included, hence the extra one.
    std::vector<std::complex<double>> bins ((size_t) fftSize / 2 + 1);

    for (size_t bin = 0; bin < bins.size(); ++bin)
        bins[bin] = { data[2 * bin], data[2 * bin + 1] };

    return bins;
}

std::vector<double> runningSum (const std::vector<double>& values)
{
    // The leading zero lets any range be read as sums[end] - sums[first]: 1, 2, 3 gives 0, 1, 3,
    // 6, and the last two values add up to 6 - 1 = 5.
    std::vector<double> sums (values.size() + 1, 0.0);
    std::partial_sum (values.begin(), values.end(), sums.begin() + 1);
    return sums;
}

std::vector<double> gridFrom (double low, double high)
{
    std::vector<double> frequencies;
    // Steps are counted from 1000 Hz and not from low, so grids over different ranges share their
    // points where they overlap. From 1000 to 6000 Hz the steps are 0 to 248.
    const auto first = (int) std::ceil (gridStepsPerOctave * std::log2 (low / 1000.0));
    const auto last = (int) std::floor (gridStepsPerOctave * std::log2 (high / 1000.0));

    for (int step = first; step <= last; ++step)
        frequencies.push_back (1000.0 * std::pow (2.0, step / gridStepsPerOctave));

    return frequencies;
}

// Divides by the number of values, not one less, and needs at least one value.
double standardDeviation (const std::vector<double>& values)
{
    const auto mean = std::accumulate (values.begin(), values.end(), 0.0) / (double) values.size();
    const auto squares = std::accumulate (values.begin(), values.end(), 0.0, [mean] (double sum, double x) { return sum + (x - mean) * (x - mean); });
    return std::sqrt (squares / (double) values.size());
}

class Spectrum final
{
public:
    explicit Spectrum (const std::vector<double>& samples)
        : bins (transform (samples))
    {
        std::vector<double> power (bins.size());
        std::transform (bins.begin(), bins.end(), power.begin(), [] (std::complex<double> bin) { return std::norm (bin); });
        runningPower = runningSum (power);
    }

    // Mean power, in dB, of the bins within half a band either side of the frequency, where
    // fraction 3 means a third of an octave. At 1000 Hz that spans 891 to 1122 Hz, bins 1217 to
    // 1532. The band's upper edge must not pass half the sample rate.
    double smoothedDb (double frequency, double fraction) const
    {
        auto first = (int) std::ceil (frequency * std::pow (2.0, -0.5 / fraction) / binWidth);
        auto last = (int) std::floor (frequency * std::pow (2.0, 0.5 / fraction) / binWidth);

        // Low down, a narrow band can fall between two bins: 1/48 octave at 20 Hz gives first 28
        // and last 27. The nearest bin, 27, then stands in.
        if (last < first)
            first = last = (int) std::lround (frequency / binWidth);

        return 10.0 * std::log10 (powerBetween (first, last + 1) / (last - first + 1));
    }

    std::vector<double> smoothedDb (const std::vector<double>& frequencies, double fraction) const
    {
        std::vector<double> levels;

        for (const auto frequency : frequencies)
            levels.push_back (smoothedDb (frequency, fraction));

        return levels;
    }

    /** Sum of the power of the bins from first up to (not including) end. */
    double powerBetween (int first, int end) const { return runningPower[(size_t) end] - runningPower[(size_t) first]; }

    const std::vector<std::complex<double>> bins;

private:
    std::vector<double> runningPower;
};

// Subtracting the 1/3-octave curve from the 1/48-octave one removes level and broad tone, leaving
// only the fine ripple around zero.
std::vector<double> fineMinusCoarse (const Spectrum& spectrum, double low, double high)
{
    auto difference = spectrum.smoothedDb (gridFrom (low, high), 48.0);
    const auto coarse = spectrum.smoothedDb (gridFrom (low, high), 3.0);
    std::transform (difference.begin(), difference.end(), coarse.begin(), difference.begin(), std::minus<>());
    return difference;
}

double roughnessDb (const Spectrum& spectrum, double low, double high)
{
    return standardDeviation (fineMinusCoarse (spectrum, low, high));
}

// Each rise above +3 dB and each fall below -3 dB counts once.
double peaksAndNotchesPerOctave (const Spectrum& spectrum, double low, double high)
{
    constexpr double depthDb = 3.0;
    const auto difference = fineMinusCoarse (spectrum, low, high);
    int excursions = 0;

    // Multiplying by the sign lets one test serve both directions. With values 1, 4, 5, 2, 4 the
    // first pass counts two rises, since 4 and 5 belong together. A range that begins outside the
    // limit counts as well.
    for (const auto sign : { 1.0, -1.0 })
    {
        auto wasOutside = false;

        for (const auto db : difference)
        {
            const auto isOutside = sign * db > depthDb;
            excursions += isOutside && ! wasOutside ? 1 : 0;
            wasOutside = isOutside;
        }
    }

    return excursions / std::log2 (high / low);
}

// Adds up the squares from the end backwards, so remaining[n] is the energy still to come at
// sample n and falls steadily even where the waveform swings. The result is the time at which that
// energy has dropped by fallDb; for 20 dB, 1 % is left.
double fallMs (const std::vector<double>& samples, double fallDb)
{
    std::vector<double> remaining (samples.size());
    std::transform (samples.rbegin(), samples.rend(), remaining.rbegin(), [] (double x) { return x * x; });
    std::partial_sum (remaining.rbegin(), remaining.rend(), remaining.rbegin());

    const auto target = remaining.front() * std::pow (10.0, -fallDb / 10.0);
    // If the target is never reached, the distance is the whole length of the samples.
    const auto reached = std::find_if (remaining.begin(), remaining.end(), [target] (double left) { return left <= target; });
    return (double) std::distance (remaining.begin(), reached) * 1000.0 / sampleRate;
}

double shareIn (const std::vector<double>& samples, int milliseconds)
{
    // 2 ms is 96 samples. A shorter response is taken whole, giving a share of about 1.
    const auto end = samples.begin() + std::min ((std::ptrdiff_t) samples.size(), (std::ptrdiff_t) (sampleRate * milliseconds / 1000));
    // No division by the total is needed because prepared left the energy at 1.
    return std::inner_product (samples.begin(), end, samples.begin(), 0.0);
}

// A band with no phase of its own, so it keeps the response's timing: the transform weighted
// by the magnitudes of a 4th-order Butterworth high-pass at low and low-pass at high, back in
// time. Its energy from the given milliseconds on, over all of it; what rings
// before the start wraps into the transform's second half and counts as early.
double lateShareOfBand (const Spectrum& spectrum, double low, double high, int milliseconds)
{
    std::vector<float> data ((size_t) fftSize * 2, 0.0f);

    for (size_t bin = 0; bin < spectrum.bins.size(); ++bin)
    {
        const auto frequency = std::max ((double) bin * binWidth, 1.0e-9);
        // The exponent 8 is twice the filter order, since the root is taken of the squared
        // magnitude. At either edge the weight is about 0.71, or -3 dB.
        const auto weight = 1.0 / std::sqrt ((1.0 + std::pow (low / frequency, 8.0)) * (1.0 + std::pow (frequency / high, 8.0)));
        data[2 * bin] = (float) (spectrum.bins[bin].real() * weight);
        data[2 * bin + 1] = (float) (spectrum.bins[bin].imag() * weight);
    }

    juce::dsp::FFT (fftOrder).performRealOnlyInverseTransform (data.data());

    const auto lateFrom = (int) (sampleRate * milliseconds / 1000);
    double late = 0.0, all = 0.0;

    for (int n = 0; n < fftSize; ++n)
    {
        const auto energy = (double) data[(size_t) n] * data[(size_t) n];
        all += energy;
        // Both sums come from the same inverse transform, so its scaling cancels in the ratio.
        late += n >= lateFrom && n < fftSize / 2 ? energy : 0.0;
    }

    return late / all;
}

// The group delay of each bin is Re (FFT (n x) / FFT (x)); weighted by |FFT (x)|^2 and summed
// over a band, that is Re (FFT (n x) conj (FFT (x))) over the band's power.
double groupDelaySpreadMs (const std::vector<double>& samples, const Spectrum& spectrum, double low, double high)
{
    std::vector<double> timeWeighted (samples.size());

    for (size_t n = 0; n < samples.size(); ++n)
        timeWeighted[n] = (double) n * samples[n];

    const auto weightedBins = transform (timeWeighted);
    std::vector<double> weighted (weightedBins.size());

    for (size_t bin = 0; bin < weighted.size(); ++bin)
        weighted[bin] = std::real (weightedBins[bin] * std::conj (spectrum.bins[bin]));

    const auto runningWeighted = runningSum (weighted);
    const auto numBands = (int) std::floor (48.0 * std::log2 (high / low));
    std::vector<double> delays;

    for (int band = 0; band < numBands; ++band)
    {
        // Each band ends where the next begins, so no bin is counted twice. From 200 Hz the first
        // band holds bins 274 to 277.
        const auto first = (int) std::ceil (low * std::pow (2.0, band / 48.0) / binWidth);
        const auto end = (int) std::ceil (low * std::pow (2.0, (band + 1) / 48.0) / binWidth);
        // Dividing the summed values by the band's power, rather than averaging each bin's delay,
        // keeps nearly empty bins from dominating.
        delays.push_back ((runningWeighted[(size_t) end] - runningWeighted[(size_t) first]) / spectrum.powerBetween (first, end));
    }

    return standardDeviation (delays) * 1000.0 / sampleRate;
}

double lowResonanceHz (const Spectrum& spectrum)
{
    // The answer is the grid point with the highest 1/6-octave level, so it is exact to the grid's
    // 1/96 octave; of equal levels the lowest frequency wins.
    const auto frequencies = gridFrom (50.0, 300.0);
    const auto levels = spectrum.smoothedDb (frequencies, 6.0);
    return frequencies[(size_t) std::distance (levels.begin(), std::max_element (levels.begin(), levels.end()))];
}

// The least-squares line through the 1/3-octave curve against octaves.
double slopeDbPerOctave (const Spectrum& spectrum, double low, double high)
{
    const auto frequencies = gridFrom (low, high);
    const auto levels = spectrum.smoothedDb (frequencies, 3.0);
    std::vector<double> octaves (frequencies.size());
    // With log2 as the horizontal axis the slope comes out per octave: a straight fall of 12 dB
    // from 5 to 10 kHz gives -12.
    std::transform (frequencies.begin(), frequencies.end(), octaves.begin(), [] (double f) { return std::log2 (f); });

    const auto count = (double) octaves.size();
    const auto meanOctave = std::accumulate (octaves.begin(), octaves.end(), 0.0) / count;
    const auto meanLevel = std::accumulate (levels.begin(), levels.end(), 0.0) / count;
    double covariance = 0.0, variance = 0.0;

    // Taking both means off first leaves the slope as covariance over variance, which needs at
    // least two grid points.
    for (size_t i = 0; i < octaves.size(); ++i)
    {
        covariance += (octaves[i] - meanOctave) * (levels[i] - meanLevel);
        variance += (octaves[i] - meanOctave) * (octaves[i] - meanOctave);
    }

    return covariance / variance;
}

// The standard 1/3-octave centres, 1000 Hz * 10^(band / 10).
double thirdOctaveDb (const Spectrum& spectrum, int band)
{
    // Band 0 is 1000 Hz, -10 is 100 Hz and 8 is about 6310 Hz.
    return spectrum.smoothedDb (1000.0 * std::pow (10.0, band / 10.0), 3.0);
}
} // namespace

ResponseMeasures measureResponse (const juce::AudioBuffer<float>& response)
{
    const auto samples = prepared (response);
    const Spectrum spectrum (samples);

    // The values are matched to the result by position, so their order here has to follow
    // ResponseMeasures.
    return { roughnessDb (spectrum, 300.0, 5000.0), roughnessDb (spectrum, 1000.0, 6000.0),
             peaksAndNotchesPerOctave (spectrum, 1000.0, 6000.0),
             fallMs (samples, 20.0), fallMs (samples, 40.0), shareIn (samples, 2), shareIn (samples, 10),
             lateShareOfBand (spectrum, 500.0, 1000.0, 2),
             groupDelaySpreadMs (samples, spectrum, 200.0, 5000.0), lowResonanceHz (spectrum),
             slopeDbPerOctave (spectrum, 5000.0, 10000.0),
             thirdOctaveDb (spectrum, -12), thirdOctaveDb (spectrum, -10), thirdOctaveDb (spectrum, -8),
             thirdOctaveDb (spectrum, -6), thirdOctaveDb (spectrum, -4), thirdOctaveDb (spectrum, -2),
             thirdOctaveDb (spectrum, 0), thirdOctaveDb (spectrum, 2),
             thirdOctaveDb (spectrum, 4), thirdOctaveDb (spectrum, 6), thirdOctaveDb (spectrum, 8) };
}

// Curves made with the same low, high and fraction have their points at the same frequencies, as
// curveDistanceDb expects.
std::vector<double> smoothedCurveDb (const juce::AudioBuffer<float>& response, double low, double high, double fraction)
{
    return Spectrum (prepared (response)).smoothedDb (gridFrom (low, high), fraction);
}

std::vector<double> thirdOctaveCurveDb (const juce::AudioBuffer<float>& response)
{
    const Spectrum spectrum (prepared (response));
    std::vector<double> levels;

    // Nineteen levels, from 100 Hz to about 6.3 kHz.
    for (int band = -10; band <= 8; ++band)
        levels.push_back (thirdOctaveDb (spectrum, band));

    return levels;
}

// Compares shape alone: a constant offset in level drops out, so 1, 2, 3 against 3, 4, 5 gives 0.
// The curves must not be empty, and b needs at least as many points as a.
double curveDistanceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> difference (a.size());
    std::transform (a.begin(), a.end(), b.begin(), difference.begin(), std::minus<>());
    return standardDeviation (difference);
}
