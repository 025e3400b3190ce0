#pragma once

#include "LevelMeasurement.h"

/** What the app's audio callback does in front of the processor and after it: the input trim,
    and the levels the strip's meters show: of the device's input as it arrives (before the
    trim: what the interface delivers, where it clips) and of the app's output.

    prepare() runs before the device starts; the rest of the audio side writes only atomics and
    its own buffer, and never allocates, locks or waits. The trim is set from any thread. */
class AppAudioStage final
{
public:
    AppAudioStage() = default;

    LevelMeasurement inputLevels, outputLevels;

    void setTrimDecibels (float decibels) noexcept;

    /** Before the device starts: its active inputs, its block size and rate. */
    void prepare (int numInputs, int blockSize, double sampleRate);

    /** Audio thread: measures the device's input and returns it trimmed. From the trim heard
        last to the one set now the gain ramps over the block, so a moved trim never clicks. A
        block larger than prepared for is handed on as it came. */
    const float* const* trimInput (const float* const* input, int numInputs, int numSamples) noexcept;

    /** Audio thread: measures what the app sends to the device. */
    void measureOutput (const float* const* output, int numOutputs, int numSamples) noexcept;

private:
    std::atomic<float> trimGain { 1.0f };
    juce::AudioBuffer<float> trimmedInput;
    float appliedTrimGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (AppAudioStage)
};
