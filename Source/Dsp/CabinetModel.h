#pragma once

#include "CabinetDesign.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Every design is rendered at this rate; the plug-in resamples it like any response file. */
inline constexpr double cabinetDesignSampleRate = 48000.0;

/** The design with every choice that names no part replaced by the default design's, and every
    slider brought inside its range (a value that is not a number takes the default's). */
CabinetDesign clampedCabinetDesign (const CabinetDesign& design) noexcept;

/** The impulse response of a miked speaker cabinet built to the design (clamped first): one
    channel at 48 kHz, cut where what is left of it is 60 dB down, at least 110 ms long, its peak
    at -1 dBFS. Every machine and build renders the same samples from the same design (to the
    last bits of double rounding). Allocates and takes a few milliseconds: never on the audio
    thread. */
juce::AudioBuffer<float> renderCabinetDesign (const CabinetDesign& design);
