#pragma once

#include "PluginProcessor.h"

/** Prepares the processor and returns once its convolution really runs the cabinet's impulse
    response, so the very first block already sounds through the cabinet and two offline runs
    produce the same samples. Returns true at once when the cabinet sounds through its voicing
    filters; false if the response never became active within a few seconds. */
bool prepareWithCabinetSounding (PellmoraAudioProcessor& processor, double sampleRate, int blockSize);
