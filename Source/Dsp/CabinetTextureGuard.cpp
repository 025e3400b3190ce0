/*
 * Measures how a response's power wiggles about its own smoothed level between 1 and 6 kHz, and
 * adds narrow bells one at a time until the number of swings beyond 3 dB is in range. Each pass
 * measures afresh from the original power with the bells chosen so far applied, then asks for one
 * bell that adds or removes a swing. The search also ends when no candidate is found or the passes
 * run out, so the count can still be outside its range on return.
 */
#include "CabinetTextureGuard.h"

#include "CabinetBellPower.h"

#include <algorithm>
#include <cmath>

namespace
{
// The count is held at 5 to 11 over the 2.6 octaves, where a measurement allows 4 to 12.
constexpr double textureLowHz = 1000.0, textureHighHz = 6000.0, excursionDb = 3.0;
constexpr int fewestExcursions = 5, mostExcursions = 11, texturePasses = 8;
// Bells aim this far past the 3 dB line, so that a corrected point doesn't sit right on the
// threshold.
constexpr double textureQ = 25.0, clearanceDb = 0.8;

/** The fine structure from 1 to 6 kHz, as a measurement reads it: each point's level over 1/48
    octave less its level over 1/3 octave, at 96 points per octave, with the bells applied. */
class FineStructure final
{
public:
    // The bins reach a sixth of an octave beyond both ends, about 891 to 6735 Hz, because the
    // 1/3-octave window around an end point extends that far.
    FineStructure (const std::vector<double>& power, double binHzToUse, const std::vector<CabinetResonance>& bells)
        : binHz (binHzToUse),
          firstBin ((int) std::floor (textureLowHz * std::pow (2.0, -1.0 / 6.0) / binHz) - 1),
          lastBin (std::min ((int) power.size() - 1, (int) std::ceil (textureHighHz * std::pow (2.0, 1.0 / 6.0) / binHz) + 1))
    {
        // The leading zero makes running[k] the sum of the first k bins, so any window's sum is
        // one subtraction.
        running.push_back (0.0);
        const auto bellPowers = powersOf (bells);

        for (int bin = firstBin; bin <= lastBin; ++bin)
        {
            auto p = power[(size_t) bin];

            for (const auto& bell : bellPowers)
                p *= bell.at (bin * binHz);

            running.push_back (running.back() + p);
        }

        // Steps are counted from 1 kHz, so they run from 0 to 248 here: 96 * log2 (6) is about
        // 248.2.
        for (auto step = (int) std::ceil (96.0 * std::log2 (textureLowHz / 1000.0));
             1000.0 * std::pow (2.0, step / 96.0) <= textureHighHz; ++step)
        {
            const auto hz = 1000.0 * std::pow (2.0, step / 96.0);
            points.push_back ({ hz, levelDb (hz, 48.0) - levelDb (hz, 3.0) });
        }
    }

    struct Point
    {
        double hz, differenceDb;
    };

    /** Each rise above +3 dB and each fall below -3 dB, counted once. */
    int excursions() const
    {
        int count = 0;

        // One sweep per sign, so a swing straight from above +3 dB to below -3 dB counts as two.
        for (const auto sign : { 1.0, -1.0 })
        {
            auto wasOutside = false;

            for (const auto& point : points)
            {
                const auto isOutside = sign * point.differenceDb > excursionDb;
                count += isOutside && ! wasOutside ? 1 : 0;
                wasOutside = isOutside;
            }
        }

        return count;
    }

    /** The bell that adds one excursion: at the largest wiggle that stays inside 3 dB. */
    CabinetResonance deepeningOfTheLargestWiggle() const
    {
        const Point* largest = nullptr;

        for (size_t i = 1; i + 1 < points.size(); ++i)
        {
            const auto& point = points[i];
            const auto size = std::abs (point.differenceDb);
            const auto isExtreme = size >= std::abs (points[i - 1].differenceDb) && size >= std::abs (points[i + 1].differenceDb);

            // Only wiggles still inside 3 dB qualify; on equal size the lowest in frequency wins.
            if (isExtreme && size <= excursionDb && (largest == nullptr || size > std::abs (largest->differenceDb)))
                largest = &point;
        }

        if (largest == nullptr)
            return { textureLowHz, 0.0, textureQ };

        const auto sign = largest->differenceDb >= 0.0 ? 1.0 : -1.0;
        // A wiggle of -2.5 dB gets 3 + 0.8 - 2.5 = 1.3 dB of cut, aiming at -3.8 dB.
        return { largest->hz, sign * (excursionDb + clearanceDb - std::abs (largest->differenceDb)), textureQ };
    }

    /** The bell that takes one excursion away: the one that clears 3 dB the least. */
    CabinetResonance softeningOfTheSmallestExcursion() const
    {
        const Point* smallest = nullptr;

        for (size_t i = 0; i < points.size();)
        {
            if (std::abs (points[i].differenceDb) <= excursionDb)
            {
                ++i;
                continue;
            }

            // One excursion: the run of points beyond 3 dB on one side, and its extreme.
            const auto sign = points[i].differenceDb > 0.0 ? 1.0 : -1.0;
            const Point* extreme = &points[i];

            // Moves i past the whole run; it advances at least once, since the run's first point
            // is already outside.
            for (; i < points.size() && sign * points[i].differenceDb > excursionDb; ++i)
                if (std::abs (points[i].differenceDb) > std::abs (extreme->differenceDb))
                    extreme = &points[i];

            if (smallest == nullptr || std::abs (extreme->differenceDb) < std::abs (smallest->differenceDb))
                smallest = extreme;
        }

        if (smallest == nullptr)
            return { textureLowHz, 0.0, textureQ };

        const auto sign = smallest->differenceDb > 0.0 ? 1.0 : -1.0;
        // A peak of +3.4 dB gets -(3.4 - 3 + 0.8) = -1.2 dB, aiming at +2.2 dB.
        return { smallest->hz, -sign * (std::abs (smallest->differenceDb) - excursionDb + clearanceDb), textureQ };
    }

private:
    double levelDb (double hz, double fraction) const
    {
        auto first = (int) std::ceil (hz * std::pow (2.0, -0.5 / fraction) / binHz);
        auto last = (int) std::floor (hz * std::pow (2.0, 0.5 / fraction) / binHz);

        // A window narrower than the bin spacing may hold no bin, so the nearest one stands in:
        // with 30 Hz bins, 1/48 octave at 1 kHz gives first 34 and last 33, and bin 33 is used.
        if (last < first)
            first = last = (int) std::lround (hz / binHz);

        first = std::clamp (first, firstBin, lastBin);
        last = std::clamp (last, firstBin, lastBin);
        const auto sum = running[(size_t) (last + 1 - firstBin)] - running[(size_t) (first - firstBin)];
        // The mean, not the sum, lets windows of different widths be compared; the floor keeps the
        // logarithm finite for silence.
        return 10.0 * std::log10 (std::max (sum / (last - first + 1), 1.0e-30));
    }

    // Must stay declared before firstBin and lastBin, whose initialisers divide by it.
    double binHz;
    int firstBin, lastBin;
    std::vector<double> running;   // sums of the power with the bells applied, from firstBin
    std::vector<Point> points;
};
} // namespace

std::vector<CabinetResonance> bellsHoldingTheTexture (const std::vector<double>& power, double binHz,
                                                      const std::vector<CabinetResonance>& broadBells)
{
    auto bells = broadBells;
    // Kept apart from the working list because the caller already holds the broad bells and
    // appends only these.
    std::vector<CabinetResonance> narrow;

    for (int pass = 0; pass < texturePasses; ++pass)
    {
        const FineStructure structure (power, binHz, bells);
        const auto count = structure.excursions();

        if (count >= fewestExcursions && count <= mostExcursions)
            break;

        const auto bell = count < fewestExcursions ? structure.deepeningOfTheLargestWiggle()
                                                   : structure.softeningOfTheSmallestExcursion();

        // Exactly zero means no candidate was found; a real one has at least 0.8 dB either way.
        if (bell.gainDb == 0.0)
            break;

        narrow.push_back (bell);
        bells.push_back (bell);
    }

    return narrow;
}
