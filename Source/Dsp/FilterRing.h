#pragma once

#include <array>
#include <cmath>

#include <juce_core/juce_core.h>

/** How many samples a second-order filter's response takes to die away by decayDb: the time its
    slowest pole takes, from its coefficients alone (b0, b1, b2, a1, a2, divided by a0; no samples
    are run). A filter that never dies away (a pole on or outside the unit circle) answers
    `longest`. Real-time safe. */
inline int getRingLength (const std::array<float, 5>& coefficients, float decayDb, int longest) noexcept
{
    const auto a1 = (double) coefficients[3], a2 = (double) coefficients[4];
    const auto discriminant = a1 * a1 - 4.0 * a2;

    const auto radius = discriminant < 0.0 ? std::sqrt (a2)
                                           : 0.5 * (std::abs (a1) + std::sqrt (discriminant));

    if (radius <= 0.0)
        return 2;

    if (radius >= 1.0)
        return longest;

    const auto samples = std::ceil (std::log (std::pow (10.0, -decayDb / 20.0)) / std::log (radius));
    return (int) juce::jlimit (2.0, (double) longest, samples);
}
