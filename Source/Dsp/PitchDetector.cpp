#include "PitchDetector.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// The coarse search runs near this rate: high enough for the highest note's eight samples a
// period, low enough that the longest lag (a low B on a bass) costs little.
constexpr double decimatedRate = 12000.0;

// The search reaches a semitone past both ends of the range, so a note at either end that is
// out of tune still shows, as a tuner's needle must.
constexpr double semitone = 1.0594630943592953;

// How deep the normalised difference must dip for the signal to count as one repeating note:
// a plucked string dips below 0.05 once the pick's scrape has gone, noise never below 0.5.
constexpr float clearNoteDip = 0.15f;

// A fundamental far weaker than its third harmonic (a string plucked where that harmonic's
// antinode is, heard by a pickup near the bridge) dips only a little below clearNoteDip at a
// third of the period. At the whole period the input repeats many times better; a multiple
// that repeats this much better than the first dip is the note.
constexpr double harmonicDipRatio = 4.0;
constexpr double harmonicDipMargin = 0.005;

// The other way round: while a fresh pick's attack sounds over a string still ringing, the
// coarse search may stop at two or three periods. A half or a third of that lag which repeats
// nearly as well is the note.
constexpr double subharmonicDipRatio = 2.0;
constexpr double subharmonicDipMargin = 0.005;

// How closely the input must repeat at the period found, as a part of its energy: a ringing
// string repeats within 1 %, its pick's attack within 15 % at its worst.
constexpr double clearNoteDepth = 0.2;

// Two readings in a row that lie within a third of a semitone of each other hear the same note.
constexpr double agreeingOctaves = 1.0 / 36.0;

// Above 2.5 kHz nothing helps the coarse search, and what lies above the decimated Nyquist
// frequency would fold back as false periodicity: two Butterworth sections, 24 dB an octave.
constexpr double antiAliasCutoff = 2500.0;
constexpr double butterworthQs[] { 0.54119610, 1.30656296 };

/** Where a parabola through three equally spaced values has its vertex, from the middle one,
    and its value there. */
struct Vertex
{
    double offset, value;
};

Vertex parabolaVertex (double before, double at, double after) noexcept
{
    const auto curvature = before - 2.0 * at + after;

    if (curvature <= 0.0)
        return { 0.0, at };

    // The middle value is the lowest of the three, so the vertex lies within half a step of it.
    const auto offset = std::clamp (0.5 * (before - after) / curvature, -0.5, 0.5);
    return { offset, at - 0.25 * (before - after) * offset };
}
}

//==============================================================================
float PitchDetector::Biquad::process (float x) noexcept
{
    const auto y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void PitchDetector::History::write (float sample) noexcept
{
    samples[next] = sample;
    next = next + 1 == samples.size() ? 0 : next + 1;
}

void PitchDetector::History::copyNewest (std::vector<float>& destination) const noexcept
{
    // The oldest sample is the one about to be overwritten.
    const auto older = samples.size() - next;
    std::copy (samples.begin() + (std::ptrdiff_t) next, samples.end(), destination.begin());
    std::copy (samples.begin(), samples.begin() + (std::ptrdiff_t) next, destination.begin() + (std::ptrdiff_t) older);
}

//==============================================================================
void PitchDetector::prepare (double sampleRate)
{
    rate = sampleRate;
    decimation = std::max (1, (int) std::lround (sampleRate / decimatedRate));
    const auto coarseRate = sampleRate / decimation;

    const auto cutoff = std::min (antiAliasCutoff, 0.4 * coarseRate);
    const auto w = 2.0 * pi * cutoff / sampleRate;

    for (size_t section = 0; section < 2; ++section)
    {
        const auto alpha = std::sin (w) / (2.0 * butterworthQs[section]);
        const auto a0 = 1.0 + alpha;
        auto& filter = antiAlias[section];
        filter.b0 = (float) ((1.0 - std::cos (w)) / (2.0 * a0));
        filter.b1 = (float) ((1.0 - std::cos (w)) / a0);
        filter.b2 = filter.b0;
        filter.a1 = (float) (-2.0 * std::cos (w) / a0);
        filter.a2 = (float) ((1.0 - alpha) / a0);
    }

    shortestLag = std::max (2, (int) std::floor (coarseRate / (highestFrequency * semitone)));
    longestLag = (int) std::ceil (coarseRate * semitone / lowestFrequency);
    decimatedWindow = (int) std::lround (coarseRate * windowSeconds) - longestLag - 1;

    decimatedHistory.samples.assign ((size_t) (decimatedWindow + longestLag + 2), 0.0f);
    decimatedWindowSamples.assign (decimatedHistory.samples.size(), 0.0f);
    difference.assign ((size_t) longestLag + 2, 0.0f);

    // The refinement looks one decimated lag and a little more either side of the coarse period.
    longestInputLag = longestLag * decimation;
    const auto inputSpan = (int) std::lround (sampleRate * windowSeconds) + 2 * decimation + 4;
    inputWindow = inputSpan - longestInputLag - 2 * decimation - 4;
    inputHistory.samples.assign ((size_t) inputSpan, 0.0f);
    inputWindowSamples.assign ((size_t) inputSpan, 0.0f);

    reset();
}

void PitchDetector::reset() noexcept
{
    for (auto& filter : antiAlias)
        filter.z1 = filter.z2 = 0.0f;

    for (auto* history : { &decimatedHistory, &inputHistory })
    {
        std::fill (history->samples.begin(), history->samples.end(), 0.0f);
        history->next = 0;
    }

    phase = 0;
    lastHeard = 0.0;
}

void PitchDetector::push (const float* samples, int numSamples) noexcept
{
    if (inputHistory.samples.empty())
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto sample = samples[i];
        inputHistory.write (sample);

        const auto lowPassed = antiAlias[1].process (antiAlias[0].process (sample));

        if (++phase == decimation)
        {
            phase = 0;
            decimatedHistory.write (lowPassed);
        }
    }
}

//==============================================================================
double PitchDetector::detect() noexcept
{
    const auto heard = findFundamental();

    // One reading alone is not yet a note: a fresh pick's attack over a string still ringing can
    // fool a single window, never two in a row.
    const auto agrees = heard > 0.0 && lastHeard > 0.0 && std::abs (std::log2 (heard / lastHeard)) < agreeingOctaves;
    lastHeard = heard;
    return agrees ? heard : 0.0;
}

double PitchDetector::findFundamental() noexcept
{
    if (inputHistory.samples.empty())
        return 0.0;

    inputHistory.copyNewest (inputWindowSamples);

    float peak = 0.0f;

    for (const auto sample : inputWindowSamples)
        peak = std::max (peak, std::abs (sample));

    if (peak < std::pow (10.0f, quietestPeakDb / 20.0f))
        return 0.0;

    decimatedHistory.copyNewest (decimatedWindowSamples);
    const auto coarsePeriod = findCoarsePeriod();

    if (coarsePeriod <= 0.0)
        return 0.0;

    const auto period = refinePeriod (coarsePeriod * decimation);

    if (period <= 0.0)
        return 0.0;

    const auto frequency = rate / period;

    return frequency >= lowestFrequency / semitone && frequency <= highestFrequency * semitone ? frequency : 0.0;
}

// The first lag, from the shortest on, where the cumulative mean normalised difference dips
// below clearNoteDip, taken at the bottom of that dip; 0 when there is none.
double PitchDetector::findCoarsePeriod() noexcept
{
    const auto* x = decimatedWindowSamples.data();
    double runningSum = 0.0;
    difference[0] = 1.0f;

    for (int lag = 1; lag <= longestLag + 1; ++lag)
    {
        double sum = 0.0;

        for (int j = 0; j < decimatedWindow; ++j)
        {
            const auto step = (double) (x[j] - x[j + lag]);
            sum += step * step;
        }

        runningSum += sum;
        difference[(size_t) lag] = runningSum > 0.0 ? (float) (sum * lag / runningSum) : 1.0f;
    }

    for (int lag = shortestLag; lag <= longestLag; ++lag)
    {
        if (difference[(size_t) lag] >= clearNoteDip)
            continue;

        while (lag < longestLag && difference[(size_t) lag + 1] < difference[(size_t) lag])
            ++lag;

        return lag + parabolaVertex (difference[(size_t) lag - 1], difference[(size_t) lag], difference[(size_t) lag + 1]).offset;
    }

    return 0.0;
}

// First the period itself near the coarse one (or a whole multiple of it, when the coarse
// one was a strong harmonic's, or a half or a third, when it was several periods; 0 when the
// input does not repeat there closely enough), then the lag of as many whole periods as the window holds: the
// parabola's small error is then shared among all of them.
double PitchDetector::refinePeriod (double coarsePeriod) noexcept
{
    // The coarse period is good to a decimated sample, and so is a multiple of a harmonic's (the
    // harmonic's dip need not lie at a whole part of the note's period). Once a dip is the
    // note's own, it is good to a small part of a sample, and so are its parts.
    const auto coarseReach = decimation + 2;
    auto dip = deepestLagNear (coarsePeriod, coarseReach);
    constexpr int refinedReach = 2;

    auto tookMultiple = false;

    for (int multiple = 2; multiple <= 3 && multiple * dip.lag <= longestInputLag && ! tookMultiple; ++multiple)
    {
        const auto longer = deepestLagNear (multiple * dip.lag, coarseReach);
        tookMultiple = longer.depth * harmonicDipRatio < dip.depth && longer.depth + harmonicDipMargin < dip.depth;

        if (tookMultiple)
            dip = longer;
    }

    // Also after a multiple: two thirds of the period (a strong third harmonic's two periods)
    // taken three times is two periods, which gives way to one here.
    for (int part = 2; part <= 3 && dip.lag / part >= shortestLag * decimation; ++part)
    {
        const auto shorter = deepestLagNear (dip.lag / part, refinedReach);

        if (shorter.depth < dip.depth * subharmonicDipRatio + subharmonicDipMargin)
        {
            dip = shorter;
            break;
        }
    }

    // The coarse search sees a copy without the upper harmonics; at the input's own rate a lag
    // that is not the note's period (a smooth pick burst that looks alike a little way on) does
    // not repeat.
    if (dip.depth > clearNoteDepth)
        return 0.0;

    const auto periods = (int) std::floor (longestInputLag / dip.lag);

    if (periods < 2)
        return dip.lag;

    const auto wholePeriodsReach = std::max (2, std::min (2 + periods / 4, (int) (dip.lag / 3.0)));
    return deepestLagNear (periods * dip.lag, wholePeriodsReach).lag / periods;
}

// The deepest dip of the difference function near a lag, on the input itself; its depth as a
// part of the energy of the two stretches it compares (0 when they are the same, 1 when
// unrelated).
PitchDetector::Dip PitchDetector::deepestLagNear (double lag, int reach) const noexcept
{
    const auto* x = inputWindowSamples.data();
    const auto longest = (int) inputWindowSamples.size() - inputWindow - 1;
    const auto first = std::max (1, std::min (longest, (int) std::lround (lag) - reach));
    const auto last = std::max (first, std::min (longest, (int) std::lround (lag) + reach));

    const auto differenceAt = [&] (int tau)
    {
        double mismatch = 0.0, energy = 0.0;

        for (int j = 0; j < inputWindow; ++j)
        {
            const auto step = (double) (x[j] - x[j + tau]);
            mismatch += step * step;
            energy += (double) x[j] * x[j] + (double) x[j + tau] * x[j + tau];
        }

        return energy > 0.0 ? mismatch / energy : 1.0;
    };

    auto deepest = first;
    auto deepestDifference = differenceAt (first);

    for (int tau = first + 1; tau <= last; ++tau)
        if (const auto depth = differenceAt (tau); depth < deepestDifference)
        {
            deepest = tau;
            deepestDifference = depth;
        }

    // At the edge of the search the difference only slopes: there is no dip to fit.
    if (deepest == first || deepest == last)
        return { (double) deepest, deepestDifference };

    const auto vertex = parabolaVertex (differenceAt (deepest - 1), deepestDifference, differenceAt (deepest + 1));
    return { deepest + vertex.offset, vertex.value };
}
