/*
 * Splits a MIDI note into an octave and one of twelve names, and finds the note nearest to a
 * frequency from its distance to A4 in semitones.
 */
#include "MusicalNote.h"

#include <cmath>

namespace
{
constexpr const char* noteNames[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Both count down for notes below C-1 as well, where the plain operators would round towards zero.
int floorDivide (int value, int divisor) noexcept   { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }
int wrap (int value, int divisor) noexcept          { return value - divisor * floorDivide (value, divisor); }
}

const char* MusicalNote::getName() const noexcept   { return noteNames[wrap (midiNote, 12)]; }
// Note -1 divides to -1 and wraps to 11, so it reads as B in octave -2.
int MusicalNote::getOctave() const noexcept         { return floorDivide (midiNote, 12) - 1; }

MusicalNote MusicalNote::nearestTo (double frequency, double referenceA4) noexcept
{
    const auto semitonesFromA4 = 12.0 * std::log2 (frequency / referenceA4);
    const auto nearest = std::round (semitonesFromA4);
    // With A4 at 440, 450 Hz lies 0.39 semitones up: note 69, +39 cents.
    return { 69 + (int) nearest, 100.0 * (semitonesFromA4 - nearest) };
}
