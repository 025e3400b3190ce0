#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

/** pellmora-render --tuner: the plug-in's pitch detector over a file, one line for every quarter
    of a second of it, "0.25 s  E2  +0.3 cents" where it hears a note and "0.25 s  -" where it
    hears none (each line reads the 75 ms before its time). Channels are summed, as the tuner
    sums them. On failure the Result says why and nothing has been printed. */
juce::Result printTunerReadout (const juce::File& input, int referenceHz, std::ostream& out);

/** One line of it, without the line's end. */
juce::String formatTunerLine (double seconds, double frequency, int referenceHz);
