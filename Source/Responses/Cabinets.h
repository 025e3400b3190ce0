#pragma once

#include "Dsp/CabinetVoicingSettings.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

/** One speaker cabinet: its impulse-response file (none for "Studio IR") and the voicing
    filters that sound whenever no impulse response is active. */
struct Cabinet
{
    const char* name;
    const char* impulseResponseFileName;   // nullptr: the cabinet has no file
    CabinetVoicingSettings voicing;
};

inline constexpr std::array<Cabinet, 8> cabinets {{
    { "1x12 Vintage", "OD-E112-G12-65-DYN-US-8-EL34-1.wav",           {  80.0f, 1600.0f,  1.0f, 0.7f,  6000.0f } },
    { "2x12 Blue",    "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav",  {  80.0f, 1900.0f,  1.5f, 0.7f,  6000.0f } },
    { "2x12 Match",   "TF MATCH DC30 G12H 545 3 - Enhanced.wav",      {  80.0f, 1450.0f,  0.8f, 0.7f,  6000.0f } },
    { "4x12 Modern",  "TF ORANGE 4X12 V30 545 3 - Enhanced.wav",      {  80.0f, 1000.0f, -0.5f, 0.7f,  6000.0f } },
    { "4x12 Green",   "TF MATCH DC30 G12H 57 1 - Top Boost.wav",      {  80.0f, 1200.0f, -1.3f, 0.7f,  6000.0f } },
    { "4x12 V30",     "TF ORANGE 4X12 V30 545 3 - Enhanced.wav",      {  80.0f, 2200.0f,  2.0f, 0.7f,  6000.0f } },
    { "Open Back",    "OD-E112-G12-65-DYN-US-8-6L6-1.wav",            {  80.0f,  900.0f, -2.5f, 0.7f,  6000.0f } },
    { "Studio IR",    nullptr,                                        {  95.0f, 2200.0f, -3.0f, 0.95f, 4200.0f } },
}};

/** The voicing of a cabinet index that names no cabinet. */
inline constexpr CabinetVoicingSettings fallbackCabinetVoicing { 80.0f, 1300.0f, -2.0f, 0.7f, 6000.0f };

inline constexpr const char* impulseResponseFolderName = "ir sounds";

inline const Cabinet* findCabinet (int cabIndex) noexcept
{
    return cabIndex >= 0 && cabIndex < (int) cabinets.size() ? &cabinets[(std::size_t) cabIndex] : nullptr;
}

/** The voicing a cabinet index sounds through when no impulse response plays. */
inline const CabinetVoicingSettings& cabinetVoicingFor (int cabIndex) noexcept
{
    const auto* cabinet = findCabinet (cabIndex);
    return cabinet != nullptr ? cabinet->voicing : fallbackCabinetVoicing;
}

/** The cabinet names in index order, as the "cab" choices and the cabinet menu list them. */
inline juce::StringArray getCabinetNames()
{
    juce::StringArray names;

    for (const auto& cabinet : cabinets)
        names.add (cabinet.name);

    return names;
}
