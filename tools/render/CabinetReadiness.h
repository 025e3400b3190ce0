#pragma once

#include "PluginProcessor.h"

/** Prepares the processor and checks that its convolution really runs the cabinet's impulse
    response, so the very first block already sounds through the cabinet and two offline runs
    produce the same samples. True at once when the cabinet sounds through its voicing filters. */
bool prepareWithCabinetSounding (PellmoraAudioProcessor& processor, double sampleRate, int blockSize);
