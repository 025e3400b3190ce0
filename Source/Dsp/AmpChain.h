#pragma once

#include "AmpCompressor.h"
#include "AmpStage.h"
#include "CabinetConvolution.h"
#include "CabinetVoicing.h"
#include "ToneStack.h"

/** The amp from its input to its output, in place on a block: the amp stage (input gain and the
    voice's waveshaper), the tone stack, the voice's compressor with its make-up gain, the cabinet
    (its impulse response, or its voicing filters when none plays) and the output volume.

    Every setting is constant within a block and steps to its new value at the next one; the
    chain smooths nothing. */
class AmpChain final
{
public:
    /** What one block plays with. */
    struct Settings
    {
        AmpVoice voice;
        float gain;                 // the Gain knob, 0 to 10
        ToneStack::Knobs tone;
        float volume;               // the Volume knob, 0 to 10
        bool highQuality;           // the oversampled amp stage instead of the standard one
        bool cabinetResponse;       // the convolution plays the cabinet, not its voicing filters
    };

    AmpChain() = default;

    /** Allocates, so never on the audio thread; starts every stage from silence. The cabinet
        voicing needs setting again afterwards, for the new rate. */
    void prepare (const juce::dsp::ProcessSpec& setup, bool startHighQuality);

    /** Forgets everything the chain has heard, so nothing of it rings on. Real-time safe. */
    void reset() noexcept;

    /** The voicing filters the cabinet plays through when no impulse response does; keeps their
        memory. Real-time safe. */
    void setCabinetVoicing (const CabinetVoicingSettings& voicing) noexcept;

    /** At most the prepared number of channels. */
    void process (const Settings& settings, juce::AudioBuffer<float>& buffer) noexcept;

    /** Whether the chain has come to rest: every stage that plays holds exactly what a reset
        leaves (the cabinet stage that does not play keeps its memory untouched either way), so
        a block of silence plays silence and changes nothing. From here on a host may stop
        calling it for as long as the silence lasts: when the sound comes back the chain plays
        it exactly as one that went on through the silence. Real-time safe. */
    bool isAtRest() const noexcept
    {
        return ampStage.isAtRest() && toneStack.isAtRest() && compressor.isAtRest()
            && (cabinetResponsePlayed ? convolution.isAtRest() : cabinetVoicing.isAtRest());
    }

    /** Whole samples of delay the high-quality amp stage adds at the host rate. */
    int getHighQualityLatency() const noexcept      { return ampStage.getHighQualityLatency(); }
    bool isHighQualityRunning() const noexcept      { return ampStage.isHighQualityRunning(); }

    /** Samples the output may still sound after the input stops: the cabinet's ring (its
        response's length, or its voicing filters' ring) and the high-quality stage's delay
        while it runs. Real-time safe. */
    int getRingingSamples (bool cabinetResponse) const noexcept
    {
        return (cabinetResponse ? convolution.getCurrentIRSize() : cabinetVoicing.getRingSamples())
             + (isHighQualityRunning() ? getHighQualityLatency() : 0);
    }

    /** The cabinet's impulse-response player, for whoever hands it its responses. */
    CabinetConvolution& getConvolution() noexcept               { return convolution; }
    const CabinetConvolution& getConvolution() const noexcept   { return convolution; }

private:
    void configureCompressor (AmpVoice voice) noexcept;

    AmpStage ampStage;
    ToneStack toneStack;
    AmpCompressor compressor;
    CabinetConvolution convolution;
    CabinetVoicing cabinetVoicing;
    bool cabinetResponsePlayed = false;   // which cabinet stage the last block ran

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpChain)
};
