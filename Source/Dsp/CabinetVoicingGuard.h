#pragma once

#include "CabinetParts.h"

#include <vector>

/** Whatever parts and placement a player picks, a designed cabinet still measures like a
    close-miked guitar cabinet: its 1/3-octave levels stay where measured cabinets have theirs,
    and the low resonance, the thump of the box, sits between 105 and 160 Hz. Most designs are
    there already; the rest are the extreme pairings (the brightest speaker with a condenser on
    the dust cap, a solid-state amp that damps the resonance flat), which this pulls back with a
    few broad bells.

    Given the power of a response on the bins of a transform (bin k at k * binHz), the bells that
    hold it there: each at a band's centre, as broad as the band spacing; then the narrow ones
    that hold its fine structure (CabinetTextureGuard.h). Nothing for a response that is inside
    already. */
std::vector<CabinetResonance> bellsHoldingTheVoicing (const std::vector<double>& power, double binHz);
