/*
 * Runs the amp's stages in series over one buffer, after deriving the tone, compressor and voice
 * values afresh from the block's settings.
 */
#include "AmpChain.h"

void AmpChain::prepare (const juce::dsp::ProcessSpec& setup, bool startHighQuality)
{
    toneStack.prepare (setup.sampleRate);
    cabinetVoicing.prepare (setup.sampleRate);
    compressor.prepare (setup);
    convolution.prepare (setup);
    ampStage.prepare ((int) setup.numChannels, (int) setup.maximumBlockSize, startHighQuality);
}

void AmpChain::reset() noexcept
{
    toneStack.reset();
    cabinetVoicing.reset();
    compressor.reset();
    ampStage.reset();
    convolution.reset();
}

void AmpChain::setCabinetVoicing (const CabinetVoicingSettings& voicing) noexcept
{
    cabinetVoicing.update (voicing);
}

void AmpChain::configureCompressor (AmpVoice voice) noexcept
{
    const auto& dynamics = dynamicsForAmpVoice (voice);

    compressor.setThreshold (dynamics.thresholdDb);
    // Becomes a gain exponent of 1 / ratio - 1: a ratio of 4 gives -0.75, so an envelope at twice
    // the threshold is scaled by about 0.59.
    compressor.setRatio (dynamics.ratio);
    compressor.setAttack (dynamics.attackMs);
    compressor.setRelease (dynamics.releaseMs);
}

void AmpChain::process (const Settings& settings, juce::AudioBuffer<float>& buffer) noexcept
{
    toneStack.update (settings.tone);
    configureCompressor (settings.voice);
    const auto voice = computeAmpVoiceSettings (settings.voice, settings.gain);

    ampStage.process (settings.highQuality, settings.voice, voice, buffer);

    // Refers to the buffer's own samples, so the stages below work in place and the closing
    // applyGain scales their result.
    juce::dsp::AudioBlock<float> block (buffer);

    toneStack.process (block);

    // The high-quality stage's clean edges would fold again in the compressor's rectifier.
    compressor.process (block, voice.makeupGain, settings.highQuality);

    // isAtRest asks only the cabinet stage noted here; the idle one may still hold old sound
    // without keeping the chain from rest.
    cabinetResponsePlayed = settings.cabinetResponse;

    if (settings.cabinetResponse)
        convolution.process (block);
    else
        cabinetVoicing.process (block);

    buffer.applyGain (volumeKnobToGain (settings.volume));
}
