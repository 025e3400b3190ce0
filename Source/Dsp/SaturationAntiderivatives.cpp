/*
 * Builds the Hi-Gain table piece by piece outwards from 0, carrying the running integral along so
 * that neighbouring pieces meet at their shared knot. The finished table sits in one static that
 * every caller shares.
 */
#include "SaturationAntiderivatives.h"
#include "AmpWaveshapers.h"

#include <cmath>

namespace
{
// The integral of f over [from, to] by five-point Gauss-Legendre, exact for polynomials up to
// degree 9: over a 32nd of a unit the saturation is smoother than that to double precision.
template <typename Function>
double integrate (Function&& f, double from, double to)
{
    constexpr double nodes[] { 0.0, 0.5384693101056831, 0.9061798459386640 };
    constexpr double weights[] { 0.5688888888888889, 0.4786286704993665, 0.2369268850561891 };
    const auto middle = 0.5 * (from + to), halfWidth = 0.5 * (to - from);
    auto sum = weights[0] * f (middle);

    for (int i = 1; i < 3; ++i)
        sum += weights[i] * (f (middle - halfWidth * nodes[i]) + f (middle + halfWidth * nodes[i]));

    // The weights add up to 2, the length of [-1, 1], so the half width scales the sum: f = 1 over
    // a 32nd gives 2 * 1/64.
    return sum * halfWidth;
}

HiGainAntiderivative makeHiGainAntiderivative()
{
    HiGainAntiderivative table {};
    const auto saturation = [] (double u) { return HiGainSaturation {} (u); };
    const auto slope = saturation (1000.0);
    const auto restSlope = [&] (double u) { return saturation (u) - slope; };
    const auto width = 1.0 / (double) HiGainAntiderivative::piecesPerUnit;

    table.slope = (float) slope;
    double rest = 0.0;

    for (size_t piece = 0; piece < (size_t) HiGainAntiderivative::numPieces; ++piece)
    {
        const auto from = (double) piece * width, to = from + width;
        const auto nextRest = rest + integrate (restSlope, from, to);
        // The cubic's variable runs from 0 to 1 across a piece, so slopes per unit of u are
        // multiplied by the piece's width.
        const auto slopeFrom = width * restSlope (from), slopeTo = width * restSlope (to);

        table.constant[piece] = (float) rest;
        table.linear[piece] = (float) slopeFrom;
        // With these two terms the cubic reaches nextRest with slope slopeTo at position 1.
        table.quadratic[piece] = (float) (3.0 * (nextRest - rest) - 2.0 * slopeFrom - slopeTo);
        table.cubic[piece] = (float) (2.0 * (rest - nextRest) + slopeFrom + slopeTo);
        rest = nextRest;
    }

    return table;
}
}

const HiGainAntiderivative& getHiGainAntiderivative()
{
    static const auto table = makeHiGainAntiderivative();
    return table;
}
