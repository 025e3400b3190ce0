#include "ResponseResampling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int zeroCrossings = 24;      // of the sinc, either side, at the lower rate
constexpr double kaiserBeta = 9.0;     // side lobes about 90 dB down
constexpr double passBand = 0.95;      // of the lower Nyquist frequency: the transition band above it

const double pi = std::acos (-1.0);

/** The modified Bessel function of the first kind, order zero, by its power series. */
double besselI0 (double x) noexcept
{
    double sum = 1.0, term = 1.0;

    for (int k = 1; k < 50 && term > 1.0e-12 * sum; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }

    return sum;
}

/** The low-pass kernel for a cutoff in cycles per input sample, windowed to halfWidth input
    samples either side, tabulated over offsets from 0 to halfWidth and read between its points:
    a long response at a high rate would otherwise cost seconds of sines and Bessel series. */
class Kernel final
{
public:
    Kernel (double cutoffToUse, double halfWidthToUse) : cutoff (cutoffToUse), halfWidth (halfWidthToUse)
    {
        const auto windowScale = 1.0 / besselI0 (kaiserBeta);

        for (int i = 0; i <= pointsPerSide; ++i)
        {
            const auto position = (double) i / pointsPerSide;
            const auto x = 2.0 * cutoff * position * halfWidth;
            const auto sinc = x == 0.0 ? 1.0 : std::sin (pi * x) / (pi * x);
            table[(size_t) i] = 2.0 * cutoff * sinc * besselI0 (kaiserBeta * std::sqrt (std::max (0.0, 1.0 - position * position))) * windowScale;
        }

        table.back() = 0.0;
    }

    double at (double offset) const noexcept
    {
        const auto index = std::abs (offset) / halfWidth * pointsPerSide;

        if (index >= pointsPerSide)
            return 0.0;

        const auto below = (int) index;
        const auto fraction = index - below;
        return table[(size_t) below] + fraction * (table[(size_t) below + 1] - table[(size_t) below]);
    }

private:
    static constexpr int pointsPerSide = zeroCrossings * 4096;

    double cutoff, halfWidth;
    std::vector<double> table = std::vector<double> ((size_t) pointsPerSide + 1);
};
} // namespace

juce::AudioBuffer<float> resampledResponse (const juce::AudioBuffer<float>& taps, double fromRate, double toRate)
{
    if (fromRate == toRate)
        return taps;

    const auto step = fromRate / toRate;   // input samples per output sample
    const auto cutoff = 0.5 * passBand * std::min (1.0, 1.0 / step);
    const auto halfWidth = zeroCrossings * std::max (1.0, step);
    const auto numInput = taps.getNumSamples();
    const auto length = juce::roundToInt (juce::jmax (1.0, numInput / step));

    const Kernel kernel (cutoff, halfWidth);
    juce::AudioBuffer<float> result (taps.getNumChannels(), length);

    for (int channel = 0; channel < taps.getNumChannels(); ++channel)
    {
        const auto* input = taps.getReadPointer (channel);
        auto* output = result.getWritePointer (channel);

        // The band-limited curve of a response that starts (or stops) abruptly rings a little
        // before its first tap and after its last; a response can hold nothing earlier, so that
        // ringing is added to its first and last taps, and none of its level is lost.
        const auto ringing = (int) std::ceil (halfWidth / step);
        std::vector<double> sums ((size_t) length, 0.0);

        for (int m = -ringing; m < length + ringing; ++m)
        {
            const auto centre = m * step;
            const auto first = juce::jmax (0, (int) std::ceil (centre - halfWidth));
            const auto last = juce::jmin (numInput - 1, (int) std::floor (centre + halfWidth));
            double sum = 0.0;

            for (int n = first; n <= last; ++n)
                sum += input[n] * kernel.at (centre - n);

            sums[(size_t) juce::jlimit (0, length - 1, m)] += sum;
        }

        for (int m = 0; m < length; ++m)
            output[m] = (float) (sums[(size_t) m] * step);
    }

    return result;
}
