#pragma once

#include "AmpVoice.h"
#include "InputSilence.h"
#include "PolyphaseHalfBand.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** The amp's input gain and waveshaper at a multiple of the host rate, so the harmonics of hard
    clipping are filtered away before the signal returns to the host rate instead of folding
    back into the audible band as inharmonic tones. The optional counterpart of the standard
    stage in processBlock; it shapes with the same waveshaper, its saturation band-limited by its
    antiderivative (antialiasedWaveshapeBlock), which removes what would still fold at the raised
    rate the more, the lower it would land.

    The rate changes by two at a time through polyphase IIR half-band filters
    (PolyphaseHalfBand): the first pair sharp (pass to 20 kHz at 48 kHz), the later ones, whose
    images lie far above the audio, short. bench/README.md tells how the method was chosen. */
class HighQualityAmpStage final
{
public:
    /** How the stage band-limits the shaper: 2^order times the host rate (1 to 3), with or
        without the antiderivative. */
    struct Method
    {
        int order;
        bool antiderivative;
    };

    /** Four times the host rate with the antiderivative: measured against every other choice in
        bench/README.md. */
    static constexpr Method chosenMethod { 2, true };

    explicit HighQualityAmpStage (Method methodToUse = chosenMethod) noexcept : method (methodToUse) {}

    /** Host samples of silent input after which the half-band filters and the shaper hold
        nothing any more; a full-scale burst rings out in a fraction of this (a test holds it). */
    static constexpr int silenceToRest = 4096;

    /** Designs the filters and sizes the buffers; allocates, so never on the audio thread.
        One or two channels. */
    void prepare (int numChannels, int maximumBlockSize);

    /** Clears the filters' and the shaper's memory, so the stage starts from silence. */
    void reset() noexcept;

    /** Whether its input has been silent for so long that the filters' memory, which JUCE snaps
        to zero once it falls below 1e-8, is all 0: the stage then holds what a reset leaves, and
        silent blocks pass it by. */
    bool isAtRest() const noexcept  { return inputSilence.isAtRest(); }

    /** Whole samples of delay the stage adds at the host rate. */
    int getLatencyInSamples() const noexcept    { return latencyInSamples; }

    /** Input gain and waveshaper of the voice, in place; at most the prepared number of channels. */
    void process (AmpVoice voice, const AmpVoiceSettings& settings, juce::dsp::AudioBlock<float> block) noexcept;

private:
    static constexpr int maximumOrder = 3;

    template <int numChannels>
    void processChunk (AmpVoice voice, const AmpVoiceSettings& settings, juce::dsp::AudioBlock<float> chunk) noexcept;

    double delayAtLowFrequencies() const noexcept;
    void clearMemory() noexcept;

    Method method;
    int preparedChannels = 0;
    int maximumChunk = 0;
    int latencyInSamples = 0;

    PolyphaseHalfBand<3> hostRateUp, hostRateDown;   // between the host rate and twice it
    std::array<PolyphaseHalfBand<2>, maximumOrder - 1> higherUp, higherDown;

    // Interleaved frames at the host rate and at each raised rate; then the shaper's memory.
    std::array<std::vector<float>, maximumOrder + 1> framesAtRate;
    std::vector<float> shaperArguments, shaperAntiderivativeRests;
    InputSilence inputSilence;
};
