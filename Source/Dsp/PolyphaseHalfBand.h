#pragma once

#include "FrameLanes.h"

#include <array>
#include <complex>

/** A half-band low-pass for changing the rate by two: two parallel paths of first-order allpass
    sections that run at the lower of the two rates (the polyphase IIR structure of Valenzuela
    and Constantinides, with the elliptic coefficients JUCE's FilterDesign computes). As an
    interpolator every frame becomes two at twice the rate, path 0 giving the first and path 1
    the second; as a decimator two frames become one, the mean of path 0 on the first and of
    path 1 on the second frame before.

    Nearly all of its cost is the recursion of each section, a few operations per sample, so both
    paths of both channels run side by side in one vector (FrameLanes.h), and a mono frame costs
    what a stereo one does. Each path has sectionsPerPath sections. Frames are interleaved. */
template <int sectionsPerPath>
class PolyphaseHalfBand final
{
public:
    /** normalisedTransitionWidth and the response are in fractions of the higher rate. The
        design must need 2 * sectionsPerPath coefficients, or one fewer (path 1 then gets a
        section that passes its input unchanged). */
    void design (double normalisedTransitionWidth, double stopbandDb);

    void reset() noexcept;

    /** numInputFrames frames in, twice as many out. */
    template <int numChannels>
    void interpolate (const float* input, float* output, int numInputFrames) noexcept;

    /** Twice numOutputFrames frames in, numOutputFrames out. */
    template <int numChannels>
    void decimate (const float* input, float* output, int numOutputFrames) noexcept;

    /** The filter's response at a frequency given as a fraction of the higher rate. */
    std::complex<double> responseAt (double normalisedFrequency) const noexcept;

private:
    using Lanes = frameLanes::Lanes;

    struct State
    {
        std::array<Lanes, (size_t) sectionsPerPath> lastInput, lastOutput;
    };

    // y[n] = b0 x[n] + b1 x[n-1] - a1 y[n-1] in every lane: an allpass (b0 = a1 = alpha, b1 = 1)
    // or, for a path with one section fewer, the identity (b0 = 1, b1 = a1 = 0). Written so that
    // only one multiplication and one subtraction lie on the recursion from sample to sample.
    Lanes filterPaths (Lanes x, State& memory) const noexcept
    {
        for (size_t k = 0; k < (size_t) sectionsPerPath; ++k)
        {
            const auto y = (b0[k] * x + b1[k] * memory.lastInput[k]) - a1[k] * memory.lastOutput[k];
            memory.lastInput[k] = x;
            memory.lastOutput[k] = y;
            x = y;
        }

        return x;
    }

    std::array<std::array<double, (size_t) sectionsPerPath>, 2> alphas {};   // per path; 0 marks the identity
    std::array<std::array<bool, (size_t) sectionsPerPath>, 2> isAllpass {};
    std::array<Lanes, (size_t) sectionsPerPath> b0 {}, b1 {}, a1 {};
    State state {};
    Lanes delayedPath1 {};   // the decimator's path-1 output, one input pair late
};

//==============================================================================
template <int sectionsPerPath>
template <int numChannels>
void PolyphaseHalfBand<sectionsPerPath>::interpolate (const float* input, float* output, int numInputFrames) noexcept
{
    auto local = state;

    for (int i = 0; i < numInputFrames; ++i)
        frameLanes::storeTwoFrames<numChannels> (output + 2 * numChannels * i,
                                                 filterPaths (frameLanes::loadFrameToBothPaths<numChannels> (input + numChannels * i), local));

    state = local;
}

template <int sectionsPerPath>
template <int numChannels>
void PolyphaseHalfBand<sectionsPerPath>::decimate (const float* input, float* output, int numOutputFrames) noexcept
{
    using namespace frameLanes;
    auto local = state;
    auto delayed = delayedPath1;
    const auto half = splat (0.5f);

    for (int i = 0; i < numOutputFrames; ++i)
    {
        const auto paths = filterPaths (loadTwoFrames<numChannels> (input + 2 * numChannels * i), local);
        storeFrame<numChannels> (output + numChannels * i, half * (paths + secondPathOf (delayed)));
        delayed = paths;
    }

    state = local;
    delayedPath1 = delayed;
}
