#pragma once

#include "HighQualityAmpStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** The amp's input gain and waveshaper, in one of its two forms, chosen once per block: the
    standard stage at the host rate (exact, the sound the plug-in always had) or the oversampled
    high-quality stage. A block that changes the choice runs both and fades from one to the
    other, so the switch sounds like a short fade rather than a jump by the high-quality
    stage's latency. */
class AmpStage final
{
public:
    /** Allocates, so never on the audio thread. */
    void prepare (int numChannels, int maximumBlockSize, bool startHighQuality);

    /** Whole samples of delay the high-quality stage adds at the host rate. */
    int getHighQualityLatency() const noexcept      { return highQualityStage.getLatencyInSamples(); }
    bool isHighQualityRunning() const noexcept      { return highQualityRunning; }

    void process (bool highQuality, AmpVoice voice, const AmpVoiceSettings& settings, juce::AudioBuffer<float>& buffer) noexcept;

    /** Clears the high-quality stage's filters; the standard stage has no memory. Real-time safe. */
    void reset() noexcept                           { highQualityStage.reset(); }

    /** Whether silence would change nothing: always for the standard stage, which has no
        memory; for the high-quality one once its filters have rung out. */
    bool isAtRest() const noexcept                  { return ! highQualityRunning || highQualityStage.isAtRest(); }

private:
    void processWith (bool highQuality, AmpVoice voice, const AmpVoiceSettings& settings, juce::AudioBuffer<float>& buffer) noexcept;
    void switchTo (bool highQuality, AmpVoice voice, const AmpVoiceSettings& settings, juce::AudioBuffer<float>& buffer) noexcept;

    HighQualityAmpStage highQualityStage;
    bool highQualityRunning = false;
    juce::AudioBuffer<float> switchScratch;   // the outgoing stage's output while the two cross-fade
};
