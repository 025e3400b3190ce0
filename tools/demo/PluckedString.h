#pragma once

// A plucked guitar string (Karplus-Strong with a shaped pick excitation, pick-position and
// pickup-position combs), as the demo's DI phrase plays it and as the tuner's tests pluck it.
// Everything is computed from the caller's noise source, so a fixed seed gives the same samples.

#include <cstdint>
#include <vector>

/** A small deterministic generator; std's distributions differ between library versions. */
class NoiseSource
{
public:
    explicit NoiseSource (std::uint64_t initialState) : state (initialState) {}

    /** Uniform in [-1, 1). */
    double next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (double) (state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    std::uint64_t state;
};

struct Pluck
{
    double startSeconds;
    int string;
    int midiNote;
    double velocity;                 // 0 to 1: how hard, and so how bright
    double endSeconds = 1.0e6;       // when the fretting hand or the next pluck damps it
    double pickupPosition = 0.21;    // along the string from the bridge, as a part of its length
};

/** The note's frequency in equal temperament with A4 at 440 Hz: what the string is tuned to. */
double getPluckFrequency (int midiNote);

/** Adds one plucked string to mix (samples at sampleRate from time 0); it rings until its
    endSeconds, then dies in 80 ms. */
void renderPluck (const Pluck& pluck, double sampleRate, NoiseSource& noise, std::vector<double>& mix);
