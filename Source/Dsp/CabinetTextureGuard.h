#pragma once

#include "CabinetParts.h"

#include <vector>

/** The narrow bells that keep a response's fine structure like a miked cabinet's: from 1 to
    6 kHz a measured cabinet shows 1.5 to 5 peaks and notches of more than 3 dB per octave. The
    break-up modes give a design that many, but at some distances their late arrival turns a
    peak into a smaller wiggle, or the late paths' combs add more. Given the power of a response
    on the bins of a transform (bin k at k * binHz) and the broad bells it plays with already,
    a wiggle just short of 3 dB is deepened, or the excursion that clears 3 dB the least is taken
    back under it, one narrow bell at a time, until the count is inside by one either end.
    Nothing for a response whose count is inside already. */
std::vector<CabinetResonance> bellsHoldingTheTexture (const std::vector<double>& power, double binHz,
                                                      const std::vector<CabinetResonance>& broadBells);
