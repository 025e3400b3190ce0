/*
 * Measures each input block, copies it through a gain that ramps to the latest atomic trim, and
 * measures the output, with the copy's buffer sized in prepare().
 */
#include "AppAudioStage.h"

#include "InputTrim.h"

void AppAudioStage::setTrimDecibels (float decibels) noexcept
{
    trimGain.store (juce::Decibels::decibelsToGain (juce::jlimit (InputTrim::minimumDecibels, InputTrim::maximumDecibels, decibels)));
}

void AppAudioStage::prepare (int numInputs, int blockSize, double sampleRate)
{
    trimmedInput.setSize (numInputs, blockSize);
    // Starts the first block at the gain already set instead of ramping up to it.
    appliedTrimGain = trimGain.load();
    inputLevels.prepare (sampleRate);
    outputLevels.prepare (sampleRate);
}

const float* const* AppAudioStage::trimInput (const float* const* input, int numInputs, int numSamples) noexcept
{
    inputLevels.measure (input, numInputs, numSamples);

    // A block that does not fit leaves appliedTrimGain alone, so the next one that fits ramps from
    // there.
    if (numInputs > trimmedInput.getNumChannels() || numSamples > trimmedInput.getNumSamples())
        return input;

    const auto gain = trimGain.load();

    for (int channel = 0; channel < numInputs; ++channel)
        trimmedInput.copyFromWithRamp (channel, 0, input[channel], numSamples, appliedTrimGain, gain);

    appliedTrimGain = gain;
    return trimmedInput.getArrayOfReadPointers();
}

void AppAudioStage::measureOutput (const float* const* output, int numOutputs, int numSamples) noexcept
{
    outputLevels.measure (output, numOutputs, numSamples);
}
