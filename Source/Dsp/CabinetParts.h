#pragma once

#include <array>

/** What a cabinet design is built from: the physical numbers of each speaker, box, power amp and
    microphone a player can choose, one row each. A design (CabinetDesign.h) names a row of each
    table by its index; renderCabinetDesign turns the rows into a response. Sizes are in metres,
    impedances in voice-coil resistances. */

/** A resonance of the cone or the air: centre, peak (or dip) in dB, Q. */
struct CabinetResonance
{
    double hz, gainDb, q;
};

/** A 12-inch speaker. Its seed fixes the random placement of its bending and break-up modes, so
    the same speaker sounds the same in every box it is put in. */
struct CabinetSpeakerPart
{
    const char* name;
    unsigned int seed;
    double resonanceHz;         // in its box
    double mechanicalQ;         // of the cone on its suspension alone
    double motionalPeak;        // impedance peak at resonance, in voice-coil resistances
    double coilCornerHz;        // where the coil's inductance equals its resistance
    double coilEddyLimit;       // the lossy inductance stops rising at this many resistances
    CabinetResonance surround;  // where the surround moves against the cone
    double bendingLowDb, bendingHighDb, bendingShortestMs, bendingLongestMs;  // the whole cone's first bending modes: peaks and ring times
    CabinetResonance breakup;   // the break-up region's presence lift, as a bell
    CabinetResonance dustCap;
    double modesPerOctave;
    double topHz;               // where the cone's mass closes the top
};

/** Sound that reaches the microphone later than its own cone's: a neighbouring cone, the baffle's
    edge or the floor, at this distance across the baffle (or twice the height above the floor),
    this much of it, heard off axis above the corner. */
struct CabinetLatePath
{
    double offsetM, factor, cornerHz;
};

struct CabinetBoxPart
{
    const char* name;
    double widthM, heightM, depthM;   // inside
    double coneAtWidth, coneAtHeight; // the miked cone's centre, as fractions of width and height
    bool openBack;
    double airSpring;                 // how much a closed box's air stiffens the suspension: the resonance's factor
    double modeDb, modeQ;             // how much of the box's air the cone lets through, and its damping
    double backWaveShare, backWaveDelayMs, backWaveCornerHz;  // an open back's wave round the sides
    std::array<CabinetLatePath, 3> latePaths;                 // unused rows have no factor
};

/** A power amp, by how loosely it holds the speaker: its output impedance. */
struct CabinetAmpPart
{
    const char* name;
    double outputImpedance;
};

struct CabinetMicrophonePart
{
    const char* name;
    double lowCutHz, lowCutQ;     // the capsule's own low resonance
    CabinetResonance presence, dip;
    double topHz;                 // the diaphragm's mass
    double proximity;             // share of the capsule that hears the pressure gradient (0 to 1)
};

//==============================================================================
/** The light old-style ceramic has the lowest resonance and the softest top; the alnico the
    brightest top and the strongest bending modes; the heavy ribbed cone's surround cancels the
    most of its low mids around 470 Hz, over a broad band; the modern ceramic has the highest
    impedance peak at resonance (a valve amp makes the most of it) and a break-up that lifts the
    upper mids hardest. Each pair of bending numbers is
    the span each mode's strength (or ring time) is drawn from, either way round. */
inline constexpr std::array<CabinetSpeakerPart, 4> cabinetSpeakers {{
    { "Old ceramic",    4,    91.5, 3.54, 6.05, 1800.0, 4.0, { 434.4, -8.37, 0.42 }, 4.73, 10.00, 7.7, 13.7,
      { 2402.6, 7.04, 0.88 }, { 3900.0, 3.45, 7.00 }, 4.0, 5627.1 },
    { "Alnico",         1215, 94.5, 4.94, 7.09, 2000.0, 4.0, { 512.6, -6.01, 0.35 }, 9.00, 9.91, 10.0, 14.5,
      { 2981.6, 8.45, 1.17 }, { 5000.0, 3.97, 8.00 }, 3.5, 8000.0 },
    { "Ribbed ceramic", 6,    101.6, 2.50, 4.88, 1600.0, 4.0, { 470.4, -11.68, 0.48 }, 7.09, 9.51, 8.9, 12.5,
      { 3160.8, 6.94, 2.04 }, { 3800.0, 2.41, 6.00 }, 4.0, 5558.5 },
    { "Modern ceramic", 1260, 96.0, 4.80, 8.23, 1700.0, 4.0, { 513.4, -10.46, 1.35 }, 8.0, 7.5, 9.0, 13.0,
      { 2361.8, 8.83, 1.45 }, { 3700.0, 5.83, 9.00 }, 4.0, 7094.3 },
}};

/** Lined boxes: their air rings with a Q of 10 to 14, the open 2x12's the most audibly. A closed
    box's air stiffens the suspension (the speaker rings 20 to 24 % higher in it); an open back's
    wave comes round the sides late and cancels the front's lows. */
inline constexpr std::array<CabinetBoxPart, 4> cabinetBoxes {{
    { "Open 1x12", 0.50, 0.42, 0.22, 0.50, 0.45, true, 1.00, 1.00, 10.00, 0.85, 0.44, 292.39,
      {{ { 0.36, 0.35, 2500.0 },     // the baffle's edge
         { 0.70, 0.6,  4000.0 },     // the floor it stands on
         {} }} },
    { "Open 2x12", 0.68, 0.48, 0.24, 0.27, 0.50, true, 1.00, 6.48, 11.50, 0.66, 0.51, 210.07,
      {{ { 0.38, 0.45, 2000.0 },     // the other cone
         { 0.95, 0.6,  4000.0 },     // the floor below the stand
         {} }} },
    { "Closed 2x12", 0.70, 0.44, 0.26, 0.27, 0.50, false, 1.24, 1.00, 13.00, 0.00, 1.00, 1.00,
      {{ { 0.40, 0.4,  1800.0 },     // the other cone
         { 0.75, 0.5,  4000.0 },     // the floor
         {} }} },
    { "Closed 4x12", 0.74, 0.74, 0.32, 0.27, 0.73, false, 1.20, 2.67, 14.00, 0.00, 1.00, 1.00,
      {{ { 0.37, 0.35, 1800.0 },     // the cone beside it
         { 0.52, 0.3,  1500.0 },     // the cone across the diagonal
         { 0.55, 0.5,  4000.0 } }} },// the floor below the bottom row
}};

/** A valve amp with little feedback holds the speaker loosely: its resonance rings higher and the
    top rises with the coil's impedance. A solid-state amp holds it tight. */
inline constexpr std::array<CabinetAmpPart, 4> cabinetAmps {{
    { "Class A",     3.5 },
    { "EL34",        2.5 },
    { "6L6",         1.2 },
    { "Solid state", 0.1 },
}};

inline constexpr std::array<CabinetMicrophonePart, 4> cabinetMicrophones {{
    { "Dynamic",          90.1, 0.82, { 3500.0, 3.68, 1.2 }, { 1300.0, -1.0, 1.0 }, 12000.0, 0.39 },
    { "Presence dynamic", 110.0, 1.14, { 4500.0, 3.11, 1.4 }, { 1400.0, -1.5, 1.2 }, 13000.0, 0.36 },
    { "Broad dynamic",    98.0, 1.05, { 3300.0, 4.44, 1.0 }, { 1500.0, -2.0, 1.4 }, 11000.0, 0.49 },
    { "Condenser",        89.4, 0.63, { 5000.0, 2.17, 1.0 }, { 1200.0, -0.5, 1.0 }, 16000.0, 0.29 },
}};
