#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** The amp voices' compressor: the law of JUCE's dsp::Compressor (a peak envelope with attack and
    release ballistics per channel; above the threshold a gain of (envelope / threshold) to the
    power 1 / ratio - 1), computed a block at a time instead of a sample at a time, with the
    voice's make-up gain applied in the same pass over the samples.

    The envelope is a recursion and runs first, over the block, exactly as JUCE's BallisticsFilter
    does; the gains then follow in a loop of their own. Every sample comes out exactly as JUCE's
    compressor followed by the make-up gain would give it. */
class AmpCompressor final
{
public:
    /** Sizes the per-channel envelopes and the block's envelope buffer, and clears the envelopes. */
    void prepare (const juce::dsp::ProcessSpec& processSetup);
    void reset() noexcept;

    /** Every envelope exactly 0, as a reset leaves it. In silence an envelope falls by its
        release factor at every sample until it is too small for a float (flush to zero), which
        from a full-scale peak takes about two seconds at the slowest release. */
    bool isAtRest() const noexcept;

    void setThreshold (float thresholdDb) noexcept;
    void setRatio (float ratio) noexcept;
    void setAttack (float attackMs) noexcept;
    void setRelease (float releaseMs) noexcept;

    /** Compresses every channel of the block in place, then multiplies it by makeUpGain. With
        betweenSamples the envelope follows the signal at twice the rate instead (see
        followAtTwiceTheRate), as the high-quality amp stage wants it. */
    void process (juce::dsp::AudioBlock<float>& block, float makeUpGain, bool betweenSamples = false) noexcept;

private:
    /** The last samples a channel's detector has heard at twice the rate, for the values halfway
        between them: the envelope there is late by three and a half samples. */
    using DetectorHistory = std::array<float, 8>;

    float smoothingFor (float timeMs, double rate) const noexcept;
    void followOnTheSamples (const float* samples, int numSamples, float& envelopeState) noexcept;
    void followAtTwiceTheRate (const float* samples, int numSamples, float& envelopeState, DetectorHistory& history) noexcept;
    void applyGains (float* samples, int numSamples, float makeUpGain) noexcept;
    static void remember (DetectorHistory& history, const float* samples, int numSamples) noexcept;

    double sampleRate = 44100.0;
    float threshold = 1.0f, thresholdInverse = 1.0f, gainExponent = 0.0f;
    float attackMs = 1.0f, releaseMs = 100.0f, attackSmoothing = 0.0f, releaseSmoothing = 0.0f;
    float attackSmoothingAtTwiceTheRate = 0.0f, releaseSmoothingAtTwiceTheRate = 0.0f;
    // Usable before the first prepare too, as JUCE's processors are: stereo, 512-sample pieces.
    std::vector<float> envelopeStates = std::vector<float> (2, 0.0f);
    std::vector<DetectorHistory> detectorHistories = std::vector<DetectorHistory> (2, DetectorHistory {});
    std::vector<float> envelope = std::vector<float> (512, 0.0f);
    // Following at twice the rate: the input with its history in front, and the values between.
    std::vector<float> detectorInput = std::vector<float> (512 + 8, 0.0f);
    std::vector<float> halfwayValues = std::vector<float> (512, 0.0f);
};
