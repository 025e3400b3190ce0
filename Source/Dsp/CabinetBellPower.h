#pragma once

#include "CabinetParts.h"

#include <cmath>
#include <vector>

/** A bell's power gain (its magnitude squared) at any frequency, its constants worked out once:
    what the voicing guards apply, thousands of times a render, to a response's power. */
class BellPower final
{
public:
    explicit BellPower (const CabinetResonance& bell) noexcept
        : w (twoPi * bell.hz)
    {
        const auto a = std::pow (10.0, bell.gainDb / 40.0);
        peakScale = a * w / bell.q;
        restScale = w / (a * bell.q);
    }

    double at (double hz) const noexcept
    {
        const auto omega = twoPi * hz;
        const auto real = w * w - omega * omega;
        const auto peak = omega * peakScale, rest = omega * restScale;
        return (real * real + peak * peak) / (real * real + rest * rest);
    }

private:
    static inline const double twoPi = 2.0 * std::acos (-1.0);
    double w, peakScale = 0.0, restScale = 0.0;
};

inline std::vector<BellPower> powersOf (const std::vector<CabinetResonance>& bells)
{
    return { bells.begin(), bells.end() };
}
