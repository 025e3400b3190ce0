/*
 * Runs a block through the standard or the high-quality stage, as the caller asks for that block.
 * While the request matches highQualityRunning, one stage works on the buffer directly; when it
 * differs, both get the same input and are cross-faded over the block. prepare must come first, as
 * it sizes the scratch buffer that the fade uses.
 */
#include "AmpStage.h"

void AmpStage::prepare (int numChannels, int maximumBlockSize, bool startHighQuality)
{
    highQualityStage.prepare (numChannels, maximumBlockSize);
    switchScratch.setSize (numChannels, maximumBlockSize);
    highQualityRunning = startHighQuality;
}

void AmpStage::process (bool highQuality, AmpVoice voice, const AmpVoiceSettings& settings, juce::AudioBuffer<float>& buffer) noexcept
{
    if (highQuality == highQualityRunning)
        processWith (highQuality, voice, settings, buffer);
    else
        switchTo (highQuality, voice, settings, buffer);
}

void AmpStage::processWith (bool highQuality, AmpVoice voice, const AmpVoiceSettings& settings,
                            juce::AudioBuffer<float>& buffer) noexcept
{
    if (highQuality)
    {
        highQualityStage.process (voice, settings, juce::dsp::AudioBlock<float> (buffer));
        return;
    }

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        applyInputGainAndWaveshaper (voice, settings, buffer.getWritePointer (channel), buffer.getNumSamples());
}

void AmpStage::switchTo (bool toHighQuality, AmpVoice voice, const AmpVoiceSettings& settings,
                         juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (toHighQuality)
        highQualityStage.reset();   // its filters still hold the moment it was switched off

    // Set before the size check, so an oversized block counts as switched too and the next one
    // doesn't switch again.
    highQualityRunning = toHighQuality;

    // A host may deliver more than it announced; such a block switches without the fade.
    if (numChannels > switchScratch.getNumChannels() || numSamples > switchScratch.getNumSamples())
    {
        processWith (toHighQuality, voice, settings, buffer);
        return;
    }

    juce::AudioBuffer<float> outgoing (switchScratch.getArrayOfWritePointers(), numChannels, numSamples);

    // Running a stage replaces the buffer's samples, so the second one needs its own copy of the
    // input.
    for (int channel = 0; channel < numChannels; ++channel)
        outgoing.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    processWith (! toHighQuality, voice, settings, outgoing);
    processWith (toHighQuality, voice, settings, buffer);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        // The linear gains add up to 1 throughout: a quarter of the way in, 0.25 of the new stage
        // meets 0.75 of the old.
        buffer.applyGainRamp (channel, 0, numSamples, 0.0f, 1.0f);
        outgoing.applyGainRamp (channel, 0, numSamples, 1.0f, 0.0f);
        buffer.addFrom (channel, 0, outgoing, channel, 0, numSamples);
    }
}
