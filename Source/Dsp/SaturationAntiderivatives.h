#pragma once

#include <array>

/** The antiderivatives the band-limited shaper divides (AmpStageKernels.h), each written as
    slope * |u| + rest (u): the slope is the level the saturation approaches, and the rest is
    even, bounded and flat far out, so differences of it keep their precision however large the
    argument u grows.

    tanh's is log cosh (u) = |u| + log1p (exp (-2 |u|)) - log 2, in closed form. Hi-Gain's
    saturation, 1.35 tanh (1.6 tanh (u)), has none: its rest is tabulated here, integrated in
    double precision, as cubic pieces (Hermite, with the saturation itself as the slope at every
    knot) from 0 to 9, past which it changes by less than 1e-8. Within the table the pieces are
    within about 1e-9 of the integral. */
struct HiGainAntiderivative
{
    static constexpr int numPieces = 288;
    static constexpr float piecesPerUnit = 32.0f;
    static constexpr float end = (float) numPieces / piecesPerUnit;

    float slope;   // 1.35 tanh (1.6)
    std::array<float, numPieces> constant, linear, quadratic, cubic;   // in the position within a piece, 0 to 1
};

/** Built on the first call, which the stage makes while it is prepared, never on the audio
    thread; every later call only reads it. */
const HiGainAntiderivative& getHiGainAntiderivative();
