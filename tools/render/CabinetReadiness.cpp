#include "CabinetReadiness.h"

bool prepareWithCabinetSounding (PellmoraAudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.prepareToPlay (sampleRate, blockSize);

    // Preparation installs the cabinet's response in the convolution before it returns; a
    // convolution still on its one-tap default would mean the first blocks fade in from the
    // raw amp, and two runs of the same file could differ.
    constexpr int defaultResponseSize = 1;

    return ! processor.isImpulseResponseActive()
        || processor.getConvolution().getCurrentIRSize() > defaultResponseSize;
}
