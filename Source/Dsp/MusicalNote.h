#pragma once

//==============================================================================
/** The equal-tempered note nearest to a frequency, given the pitch called A4, and how far the
    frequency lies from it: what a chromatic tuner reads. */
struct MusicalNote
{
    int midiNote = 0;     // 69 is A4
    double cents = 0.0;   // -50 to +50: above the note when positive

    /** "C", "C#", "D", … "B": sharps, as tuners name them. */
    const char* getName() const noexcept;

    /** Scientific pitch notation: C4 is middle C, E2 a guitar's low E. */
    int getOctave() const noexcept;

    static MusicalNote nearestTo (double frequency, double referenceA4) noexcept;
};
