#include "CabinetVoicingGuard.h"

#include "CabinetBellPower.h"
#include "CabinetTextureGuard.h"

#include <algorithm>
#include <cmath>

namespace
{
/** A 1/3-octave band, by its centre, and the levels (dB re a flat spectrum of the same energy)
    it is held between: where measured close-miked cabinets have it, a dB inside, so that what
    the guard reads from the transfer function and what a measurement reads from the cut
    response both fall inside. */
struct HeldBand
{
    double hz, lowDb, highDb;
};

constexpr HeldBand heldBands[] {
    {   63.1, -19.0, -1.0 }, {  100.0,  5.0, 13.0 }, {  158.5,  4.0, 13.0 }, {  251.2,  1.0, 9.0 },
    {  398.1,  -2.0,  4.0 }, {  631.0, -2.0,  5.0 }, { 1000.0, -3.0,  3.0 }, { 1585.0,  0.0, 5.0 },
    { 2512.0,   7.0, 10.0 }, { 3981.0,  4.0,  8.0 }, { 6310.0, -7.0,  2.0 },
};

// The low resonance peaks between 105 and 160 Hz in a measured cabinet; here, a little inside,
// and standing clear of any other peak of the low end.
constexpr double thumpLowestHz = 112.0, thumpHighestHz = 150.0, thumpClearanceDb = 0.75;

// A rival peak is cut where it is, but no nearer the thump than these, so that the cut leaves the
// thump standing; the peaks beside the thump are looked for a little away from it.
constexpr double lowestCutAboveHz = 175.0, highestCutBelowHz = 90.0, besideThump = 1.06;

// The least-squares slope from 5 to 10 kHz, a dB per octave inside what measured cabinets show.
constexpr double gentlestTopDbPerOctave = -19.0, steepestTopDbPerOctave = -39.0;

constexpr double bandQ = 2.0;        // a bell about as broad as the bands are apart
constexpr double lowPeakQ = 3.0;
constexpr double topBellHz = 10000.0, topBellQ = 0.7;
constexpr int cellsPerOctave = 48;
constexpr int passes = 12;           // each pass moves every bell a step; most designs need none
constexpr double closeEnoughDb = 0.05;
constexpr double slopeStep = 0.6;    // of the slope's excess, in dB of the top bell, per pass


/** The spectrum summed into narrow cells on a logarithmic scale: the bells are broad, so each
    cell is treated as one frequency, which makes every pass cheap. */
struct Cells
{
    Cells (const std::vector<double>& power, double binHz)
    {
        const auto lowestHz = 20.0;
        const auto numBins = (int) power.size();

        for (int bin = 1; bin < numBins; ++bin)
            totalPower += power[(size_t) bin];

        binsInTotal = numBins - 1;

        for (int bin = (int) std::ceil (lowestHz / binHz); bin < numBins;)
        {
            const auto cell = (int) std::floor (cellsPerOctave * std::log2 (bin * binHz / lowestHz));
            const auto cellEndHz = lowestHz * std::pow (2.0, (cell + 1.0) / cellsPerOctave);
            Cell c { lowestHz * std::pow (2.0, (cell + 0.5) / cellsPerOctave), 0.0, 0 };

            for (; bin < numBins && bin * binHz < cellEndHz; ++bin)
            {
                c.power += power[(size_t) bin];
                ++c.bins;
            }

            if (c.bins > 0)
                cells.push_back (c);
        }

        lowPower = totalPower;
        for (const auto& c : cells)
            lowPower -= c.power;   // below the first cell, never changed by a bell
    }

    struct Cell
    {
        double hz, power;
        int bins;
    };

    std::vector<Cell> cells;
    double totalPower = 0.0, lowPower = 0.0;
    int binsInTotal = 0;
};

/** The level (dB re flat) of every stretch of cells, with the bells applied. */
class Levels
{
public:
    Levels (const Cells& cellsToUse, const std::vector<CabinetResonance>& bells) : cells (cellsToUse)
    {
        auto total = cells.lowPower;
        const auto bellPowers = powersOf (bells);

        for (const auto& c : cells.cells)
        {
            auto p = c.power;

            for (const auto& bell : bellPowers)
                p *= bell.at (c.hz);

            power.push_back (p);
            total += p;
        }

        flatPowerPerBin = total / cells.binsInTotal;
    }

    /** Over the cells whose centres lie within half a band of hz either side. */
    double aroundDb (double hz, double fractionOfOctave) const
    {
        const auto low = hz * std::pow (2.0, -0.5 * fractionOfOctave), high = hz * std::pow (2.0, 0.5 * fractionOfOctave);
        double sum = 0.0;
        int bins = 0;

        for (size_t i = 0; i < power.size(); ++i)
        {
            if (cells.cells[i].hz >= low && cells.cells[i].hz < high)
            {
                sum += power[i];
                bins += cells.cells[i].bins;
            }
        }

        return bins > 0 ? 10.0 * std::log10 (sum / bins / flatPowerPerBin) : 0.0;
    }

private:
    const Cells& cells;
    std::vector<double> power;
    double flatPowerPerBin = 1.0;
};

/** The least-squares slope of the 1/3-octave levels from 5 to 10 kHz, in dB per octave. */
double topSlopeDbPerOctave (const Levels& levels)
{
    double sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumXY = 0.0;
    int count = 0;

    for (auto hz = 5000.0; hz <= 10000.0; hz *= std::pow (2.0, 1.0 / 24.0))
    {
        const auto x = std::log2 (hz), y = levels.aroundDb (hz, 1.0 / 3.0);
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
        ++count;
    }

    return (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
}

/** The highest 1/6-octave level from low to high Hz, and where it is. */
std::pair<double, double> peakBetween (const Levels& levels, double low, double high)
{
    std::pair<double, double> peak { low, -1.0e9 };

    for (auto hz = low; hz <= high; hz *= std::pow (2.0, 1.0 / cellsPerOctave))
    {
        const auto level = levels.aroundDb (hz, 1.0 / 6.0);
        if (level > peak.second)
            peak = { hz, level };
    }

    return peak;
}

} // namespace

std::vector<CabinetResonance> bellsHoldingTheVoicing (const std::vector<double>& power, double binHz)
{
    const Cells cells (power, binHz);
    std::vector<CabinetResonance> bells;

    auto bellAt = [&bells] (double hz, double q) -> CabinetResonance&
    {
        for (auto& bell : bells)
            if (bell.hz == hz && bell.q == q)
                return bell;

        return bells.emplace_back (CabinetResonance { hz, 0.0, q });
    };

    for (int pass = 0; pass < passes; ++pass)
    {
        const Levels levels (cells, bells);
        auto moved = false;

        for (const auto& band : heldBands)
        {
            const auto level = levels.aroundDb (band.hz, 1.0 / 3.0);
            const auto correction = level > band.highDb ? band.highDb - level : level < band.lowDb ? band.lowDb - level : 0.0;

            if (std::abs (correction) > closeEnoughDb)
            {
                bellAt (band.hz, bandQ).gainDb += correction;
                moved = true;
            }
        }

        // A peak of the low end outside the box's thump comes down until the thump stands clear
        // above it.
        const auto thump = peakBetween (levels, thumpLowestHz, thumpHighestHz);
        const auto below = peakBetween (levels, 50.0, thumpLowestHz / besideThump);
        const auto above = peakBetween (levels, thumpHighestHz * besideThump, 300.0);
        const auto& rival = below.second > above.second ? below : above;

        if (rival.second > thump.second - thumpClearanceDb)
        {
            const auto at = rival.first > thumpHighestHz ? std::max (rival.first, lowestCutAboveHz) : std::min (rival.first, highestCutBelowHz);
            bellAt (at, lowPeakQ).gainDb -= rival.second - thump.second + thumpClearanceDb + closeEnoughDb;
            moved = true;
        }

        // A top that falls too gently (the brightest cone into a condenser, a few centimetres
        // off) is closed a little further, one too steep opened.
        const auto slope = topSlopeDbPerOctave (levels);

        if (slope > gentlestTopDbPerOctave || slope < steepestTopDbPerOctave)
        {
            const auto target = slope > gentlestTopDbPerOctave ? gentlestTopDbPerOctave : steepestTopDbPerOctave;
            bellAt (topBellHz, topBellQ).gainDb += (target - slope) * slopeStep;
            moved = true;
        }

        if (! moved)
            break;
    }

    bells.erase (std::remove_if (bells.begin(), bells.end(), [] (const CabinetResonance& bell) { return bell.gainDb == 0.0; }), bells.end());

    const auto narrow = bellsHoldingTheTexture (power, binHz, bells);
    bells.insert (bells.end(), narrow.begin(), narrow.end());
    return bells;
}
