#include "HighQualityAmpStage.h"
#include "AmpStageKernels.h"
#include "SaturationAntiderivatives.h"

#include <algorithm>

#include <cmath>

namespace
{
// Normalised transition widths at each filter's higher rate, and the stop-band depths: far below
// anything the float samples carry. The first pair passes to 20 kHz and stops from 28 kHz at
// 48 kHz (6 coefficients, 3 per path); the later pairs need only pass the audio band and stop its
// images, far above it (4 and 3).
constexpr double hostRateTransition = 0.0833;
constexpr double hostRateStopbandDb = -90.0;
constexpr double higherRateTransitions[] { 0.25, 0.3 };
constexpr double higherRateStopbandDb = -100.0;
}

void HighQualityAmpStage::prepare (int numChannels, int maximumBlockSize)
{
    jassert (method.order >= 1 && method.order <= maximumOrder);
    preparedChannels = juce::jlimit (1, 2, numChannels);
    maximumChunk = juce::jmax (1, maximumBlockSize);

    hostRateUp.design (hostRateTransition, hostRateStopbandDb);
    hostRateDown.design (hostRateTransition, hostRateStopbandDb);

    for (size_t stage = 0; stage < higherUp.size(); ++stage)
    {
        higherUp[stage].design (higherRateTransitions[stage], higherRateStopbandDb);
        higherDown[stage].design (higherRateTransitions[stage], higherRateStopbandDb);
    }

    for (size_t rate = 0; rate < framesAtRate.size(); ++rate)
        framesAtRate[rate].assign ((size_t) (2 * maximumChunk) << rate, 0.0f);

    const auto raisedSamples = (size_t) (2 * maximumChunk) << method.order;
    shaperArguments.assign (2 + raisedSamples, 0.0f);
    shaperAntiderivativeRests.assign (2 + raisedSamples, 0.0f);

    latencyInSamples = (int) std::lround (delayAtLowFrequencies());
    getHiGainAntiderivative();   // built now, so the audio thread only reads it
    inputSilence.setRestLength (silenceToRest);
    reset();
}

void HighQualityAmpStage::reset() noexcept
{
    clearMemory();
    inputSilence.restart();
}

void HighQualityAmpStage::clearMemory() noexcept
{
    hostRateUp.reset();
    hostRateDown.reset();

    for (auto* filters : { &higherUp, &higherDown })
        for (auto& filter : *filters)
            filter.reset();

    // Silence: an argument of 0, where every antiderivative's rest is what follows from the
    // first block's own first samples (a step below the minimum takes the midpoint instead).
    std::fill (shaperArguments.begin(), shaperArguments.end(), 0.0f);
    std::fill (shaperAntiderivativeRests.begin(), shaperAntiderivativeRests.end(), 0.0f);
}

// The filters' phase delay near 0 Hz, all the way up and down, plus the half sample at the
// raised rate that the antiderivative's mean adds.
double HighQualityAmpStage::delayAtLowFrequencies() const noexcept
{
    constexpr double frequency = 1.0e-4;   // in fractions of the host rate
    auto response = hostRateUp.responseAt (frequency / 2.0) * hostRateDown.responseAt (frequency / 2.0);

    for (int stage = 1; stage < method.order; ++stage)
    {
        const auto atHigherRate = frequency / (double) (2 << stage);
        response *= higherUp[(size_t) stage - 1].responseAt (atHigherRate) * higherDown[(size_t) stage - 1].responseAt (atHigherRate);
    }

    const auto filterDelay = -std::arg (response) / (juce::MathConstants<double>::twoPi * frequency);
    return filterDelay + (method.antiderivative ? 0.5 / (double) (1 << method.order) : 0.0);
}

void HighQualityAmpStage::process (AmpVoice voice, const AmpVoiceSettings& settings, juce::dsp::AudioBlock<float> block) noexcept
{
    jassert (preparedChannels > 0);
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), preparedChannels);

    const auto wasAtRest = isAtRest();

    if (inputSilence.listen (block) && wasAtRest)
    {
        block.clear();
        return;
    }

    // A host may deliver more than it announced; the buffers were sized for the announcement.
    for (size_t start = 0; start < block.getNumSamples(); start += (size_t) maximumChunk)
    {
        auto chunk = block.getSubBlock (start, juce::jmin ((size_t) maximumChunk, block.getNumSamples() - start));

        if (numChannels == 1)
            processChunk<1> (voice, settings, chunk);
        else
            processChunk<2> (voice, settings, chunk);
    }

    // Whatever the filters and the shaper still held has died away by now; clearing it is what
    // makes the rest exact, so a stage that went on through the silence and one that stopped agree.
    if (isAtRest())
        clearMemory();
}

template <int numChannels>
void HighQualityAmpStage::processChunk (AmpVoice voice, const AmpVoiceSettings& settings,
                                        juce::dsp::AudioBlock<float> chunk) noexcept
{
    const auto numSamples = (int) chunk.getNumSamples();
    auto* hostFrames = framesAtRate[0].data();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* input = chunk.getChannelPointer ((size_t) channel);

        for (int i = 0; i < numSamples; ++i)
            hostFrames[numChannels * i + channel] = input[i] * settings.inputGain;
    }

    hostRateUp.interpolate<numChannels> (hostFrames, framesAtRate[1].data(), numSamples);

    for (int stage = 1; stage < method.order; ++stage)
        higherUp[(size_t) stage - 1].interpolate<numChannels> (framesAtRate[(size_t) stage].data(),
                                                               framesAtRate[(size_t) stage + 1].data(), numSamples << stage);

    const auto raisedFrames = numSamples << method.order;
    auto* raised = framesAtRate[(size_t) method.order].data();

    if (method.antiderivative)
        antialiasedWaveshapeBlock (voice, settings, raised, numChannels * raisedFrames, numChannels,
                                   shaperArguments.data(), shaperAntiderivativeRests.data());
    else
        applyAmpWaveshaper (voice, settings, raised, numChannels * raisedFrames);

    for (int stage = method.order - 1; stage >= 1; --stage)
        higherDown[(size_t) stage - 1].decimate<numChannels> (framesAtRate[(size_t) stage + 1].data(),
                                                              framesAtRate[(size_t) stage].data(), numSamples << stage);

    hostRateDown.decimate<numChannels> (framesAtRate[1].data(), hostFrames, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* output = chunk.getChannelPointer ((size_t) channel);

        for (int i = 0; i < numSamples; ++i)
            output[i] = hostFrames[numChannels * i + channel];
    }
}
