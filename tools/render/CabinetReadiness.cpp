#include "CabinetReadiness.h"

namespace
{
// A freshly prepared convolution runs its one-tap default until the cabinet's response is
// installed; any longer response means the cabinet is sounding.
constexpr int defaultResponseSize = 1;
constexpr int maximumAttempts = 500;
constexpr int pollIntervalMs = 10;
}

bool prepareWithCabinetSounding (PellmoraAudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.prepareToPlay (sampleRate, blockSize);

    if (! processor.isImpulseResponseActive())
        return true;

    // Preparation only queued the response for the convolution's background thread. A process
    // call would install it later with a crossfade from the one-tap default; another prepare
    // finishes the queued load and installs it at once, with clean state. The processor keeps
    // the loaded file, so the file is not read again.
    for (int attempt = 0; attempt < maximumAttempts; ++attempt)
    {
        processor.prepareToPlay (sampleRate, blockSize);

        if (processor.getConvolution().getCurrentIRSize() > defaultResponseSize)
            return true;

        juce::Thread::sleep (pollIntervalMs);
    }

    return false;
}
