#pragma once

#include "Dsp/CabinetDesign.h"

#include <array>

/** The design each shipped response file is rendered from (tools/responses writes them; a test
    holds every file to what the model renders from its row now). No two rows share their
    speaker and box, so that the six sound like six cabinets: the two open 1x12s differ in
    speaker, amp and microphone, the two 4x12s in speaker, amp and where the microphone stands. */
struct FactoryCabinetDesign
{
    const char* fileName;
    CabinetDesign design;   // speaker, box, amp, microphone, place, distance (cm), room
};

inline constexpr std::array<FactoryCabinetDesign, 6> factoryCabinetDesigns {{
    { "OD-E112-G12-65-DYN-US-8-EL34-1.wav",          { 0, 0, 1, 0, 0.18, 1.9, 0.15 } },
    { "OD-E112-G12-65-DYN-US-8-6L6-1.wav",           { 1, 0, 2, 2, 0.40, 2.2, 0.15 } },
    { "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav", { 1, 1, 0, 2, 0.08, 2.5, 0.10 } },
    { "TF MATCH DC30 G12H 545 3 - Enhanced.wav",     { 2, 2, 1, 1, 0.55, 3.0, 0.15 } },
    { "TF MATCH DC30 G12H 57 1 - Top Boost.wav",     { 0, 3, 0, 1, 0.45, 4.5, 0.15 } },
    { "TF ORANGE 4X12 V30 545 3 - Enhanced.wav",     { 3, 3, 2, 2, 0.06, 5.9, 0.15 } },
}};
