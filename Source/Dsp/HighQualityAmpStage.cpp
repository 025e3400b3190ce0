#include "HighQualityAmpStage.h"

void HighQualityAmpStage::prepare (int numChannels, int maximumBlockSize)
{
    // A whole-sample latency, so the delay the host compensates is exactly the delay there is.
    oversampling = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) juce::jmax (1, numChannels), method.order,
                                                                     method.filter, true, true);
    maximumChunk = juce::jmax (1, maximumBlockSize);
    oversampling->initProcessing ((size_t) maximumChunk);
    inputSilence.setRestLength (silenceToRest);
}

void HighQualityAmpStage::reset() noexcept
{
    if (oversampling != nullptr)
        oversampling->reset();

    inputSilence.restart();
}

int HighQualityAmpStage::getLatencyInSamples() const noexcept
{
    return oversampling != nullptr ? (int) std::lround (oversampling->getLatencyInSamples()) : 0;
}

void HighQualityAmpStage::process (AmpVoice voice, const AmpVoiceSettings& settings, juce::dsp::AudioBlock<float> block) noexcept
{
    jassert (oversampling != nullptr);

    const auto wasAtRest = isAtRest();

    if (inputSilence.listen (block) && wasAtRest)
    {
        block.clear();
        return;
    }

    block.multiplyBy (settings.inputGain);

    // A host may deliver more than it announced; the filters were sized for the announcement.
    for (size_t start = 0; start < block.getNumSamples(); start += (size_t) maximumChunk)
    {
        auto chunk = block.getSubBlock (start, juce::jmin ((size_t) maximumChunk, block.getNumSamples() - start));
        auto oversampled = oversampling->processSamplesUp (chunk);

        for (size_t channel = 0; channel < oversampled.getNumChannels(); ++channel)
            applyAmpWaveshaper (voice, settings, oversampled.getChannelPointer (channel), (int) oversampled.getNumSamples());

        oversampling->processSamplesDown (chunk);
    }

    // Whatever the filters still held has died away by now; clearing it is what makes the rest
    // exact, so a stage that went on through the silence and one that stopped agree.
    if (isAtRest())
        oversampling->reset();
}
