#pragma once

#include "AmpVoice.h"
#include "InputSilence.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** The amp's input gain and waveshaper run at a multiple of the host rate, so the harmonics of
    hard clipping are filtered away before the signal returns to the host rate instead of folding
    back into the audible band as inharmonic tones. The optional counterpart of the standard
    stage in processBlock; it shapes with the same waveshaper. */
class HighQualityAmpStage final
{
public:
    /** How the stage oversamples: 2^order times the host rate through JUCE's half-band filters. */
    struct Method
    {
        size_t order;
        juce::dsp::Oversampling<float>::FilterType filter;
    };

    /** Chosen by measuring every voice's aliasing and cost (bench/README.md): 8 times the host
        rate through the polyphase IIR filters. */
    static constexpr Method chosenMethod { 3, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR };

    explicit HighQualityAmpStage (Method methodToUse = chosenMethod) noexcept : method (methodToUse) {}

    /** Host samples of silent input after which the half-band filters and the latency's
        fractional delay hold nothing any more; a full-scale burst rings out in a fraction of
        this (a test holds it). */
    static constexpr int silenceToRest = 4096;

    /** Builds the oversampling filters; allocates, so never on the audio thread. */
    void prepare (int numChannels, int maximumBlockSize);

    /** Clears the filters' memory, so the stage starts from silence. */
    void reset() noexcept;

    /** Whether its input has been silent for so long that the filters' memory, which JUCE snaps
        to zero once it falls below 1e-8, is all 0: the stage then holds what a reset leaves, and
        silent blocks pass it by. */
    bool isAtRest() const noexcept  { return inputSilence.isAtRest(); }

    /** Whole samples of delay the stage adds at the host rate. */
    int getLatencyInSamples() const noexcept;

    /** Input gain and waveshaper of the voice, in place; at most the prepared number of channels. */
    void process (AmpVoice voice, const AmpVoiceSettings& settings, juce::dsp::AudioBlock<float> block) noexcept;

private:
    Method method;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampling;
    int maximumChunk = 0;
    InputSilence inputSilence;
};
