/*
 * Turns one half-band design into the per-lane coefficients that filterPaths() runs on, and keeps
 * the same alphas in double precision for responseAt(). design() comes before any processing and
 * ends in reset(), so a new design also starts from silence.
 */
#include "PolyphaseHalfBand.h"

#include <juce_dsp/juce_dsp.h>

template <int sectionsPerPath>
void PolyphaseHalfBand<sectionsPerPath>::design (double normalisedTransitionWidth, double stopbandDb)
{
    const auto coefficients = juce::dsp::FilterDesign<double>::designIIRLowpassHalfBandPolyphaseAllpassMethod (
                                  normalisedTransitionWidth, stopbandDb).alpha;
    jassert (coefficients.size() == 2 * sectionsPerPath || coefficients.size() == 2 * sectionsPerPath - 1);

    for (int path = 0; path < 2; ++path)
    {
        for (int k = 0; k < sectionsPerPath; ++k)
        {
            // With three sections per path and five coefficients, path 0 takes 0, 2 and 4 and path
            // 1 takes 1 and 3; its third index, 5, is past the end and marks the identity.
            const auto index = 2 * k + path;   // the design alternates between the paths
            isAllpass[(size_t) path][(size_t) k] = index < coefficients.size();
            alphas[(size_t) path][(size_t) k] = index < coefficients.size() ? coefficients[index] : 0.0;
        }
    }

    for (size_t k = 0; k < (size_t) sectionsPerPath; ++k)
    {
        const auto b0Of = [&] (size_t path) { return isAllpass[path][k] ? (float) alphas[path][k] : 1.0f; };
        const auto b1Of = [&] (size_t path) { return isAllpass[path][k] ? 1.0f : 0.0f; };
        // The identity's alpha is stored as 0, so this needs no case of its own.
        const auto a1Of = [&] (size_t path) { return (float) alphas[path][k]; };

        b0[k] = frameLanes::perPath (b0Of (0), b0Of (1));
        b1[k] = frameLanes::perPath (b1Of (0), b1Of (1));
        a1[k] = frameLanes::perPath (a1Of (0), a1Of (1));
    }

    reset();
}

template <int sectionsPerPath>
void PolyphaseHalfBand<sectionsPerPath>::reset() noexcept
{
    for (auto& lanes : state.lastInput)
        lanes = frameLanes::splat (0.0f);

    for (auto& lanes : state.lastOutput)
        lanes = frameLanes::splat (0.0f);

    delayedPath1 = frameLanes::splat (0.0f);
}

template <int sectionsPerPath>
std::complex<double> PolyphaseHalfBand<sectionsPerPath>::responseAt (double normalisedFrequency) const noexcept
{
    const auto delay = std::polar (1.0, -juce::MathConstants<double>::twoPi * normalisedFrequency);
    const auto delayAtLowerRate = delay * delay;
    std::array<std::complex<double>, 2> paths { 1.0, 1.0 };

    for (size_t path = 0; path < 2; ++path)
        for (size_t k = 0; k < (size_t) sectionsPerPath; ++k)
            if (isAllpass[path][k])
                paths[path] *= (alphas[path][k] + delayAtLowerRate) / (1.0 + alphas[path][k] * delayAtLowerRate);

    // At frequency 0 both paths and the delay are 1, giving 1; at 0.5 the delay is -1 while its
    // square is 1, so the paths cancel to 0.
    return 0.5 * (paths[0] + delay * paths[1]);
}

// Only these two sizes link, as design(), reset() and responseAt() are defined here and not in the
// header.
template class PolyphaseHalfBand<3>;
template class PolyphaseHalfBand<2>;
