#include "CabinetConvolution.h"
#include "ResponseResampling.h"

#include <numeric>

namespace
{
constexpr int largestFadePiece = 1024;   // longer blocks fade in pieces of this many samples

// One or two channels; an empty response becomes a single unit tap, which changes nothing.
juce::AudioBuffer<float> firstTwoChannels (const juce::AudioBuffer<float>& taps)
{
    if (taps.getNumChannels() == 0 || taps.getNumSamples() == 0)
    {
        juce::AudioBuffer<float> unit (1, 1);
        unit.setSample (0, 0, 1.0f);
        return unit;
    }

    juce::AudioBuffer<float> result (juce::jmin (2, taps.getNumChannels()), taps.getNumSamples());

    for (int channel = 0; channel < result.getNumChannels(); ++channel)
        result.copyFrom (channel, 0, taps, channel, 0, taps.getNumSamples());

    return result;
}

// Cuts what lies below -80 dB in every channel at the start and at the end: a file's leading
// silence would be latency, and its trailing silence only cost.
juce::AudioBuffer<float> withoutSilentEnds (const juce::AudioBuffer<float>& taps)
{
    const auto threshold = juce::Decibels::decibelsToGain (-80.0f);
    const auto numSamples = taps.getNumSamples();
    auto silentAtStart = numSamples, silentAtEnd = numSamples;

    for (int channel = 0; channel < taps.getNumChannels(); ++channel)
    {
        const auto* samples = taps.getReadPointer (channel);
        const auto isAudible = [threshold] (float sample) { return std::abs (sample) >= threshold; };

        silentAtStart = juce::jmin (silentAtStart, (int) std::distance (samples, std::find_if (samples, samples + numSamples, isAudible)));
        silentAtEnd = juce::jmin (silentAtEnd, (int) std::distance (std::make_reverse_iterator (samples + numSamples),
                                                                    std::find_if (std::make_reverse_iterator (samples + numSamples),
                                                                                  std::make_reverse_iterator (samples), isAudible)));
    }

    if (silentAtStart == numSamples)
    {
        juce::AudioBuffer<float> silence (taps.getNumChannels(), 1);
        silence.clear();
        return silence;
    }

    juce::AudioBuffer<float> result (taps.getNumChannels(), juce::jmax (1, numSamples - silentAtStart - silentAtEnd));

    for (int channel = 0; channel < taps.getNumChannels(); ++channel)
        result.copyFrom (channel, 0, taps, channel, silentAtStart, result.getNumSamples());

    return result;
}

// Resampling adds neighbouring taps, which overflows for taps near float's largest value and
// would play as infinities. The level is set by normalise afterwards anyway, so a response far
// louder than any real one is brought down first; real ones are left exactly as they are.
juce::AudioBuffer<float> withinSafeLevel (juce::AudioBuffer<float> taps)
{
    constexpr auto largestSafePeak = 1.0e6f;
    const auto peak = taps.getMagnitude (0, taps.getNumSamples());

    if (peak > largestSafePeak)
        taps.applyGain (1.0f / peak);

    return taps;
}

// Every cabinet gets the same energy in its loudest channel at the rate of its file, so switching
// cabinets does not jump in level; a response with next to no energy is left as it is.
void normalise (juce::AudioBuffer<float>& taps)
{
    auto largestEnergy = 0.0f;

    for (int channel = 0; channel < taps.getNumChannels(); ++channel)
    {
        const auto* samples = taps.getReadPointer (channel);
        largestEnergy = juce::jmax (largestEnergy, std::accumulate (samples, samples + taps.getNumSamples(), 0.0f,
                                                                    [] (float sum, float sample) { return sum + sample * sample; }));
    }

    if (largestEnergy >= 1.0e-8f)
        taps.applyGain (0.125f / std::sqrt (largestEnergy));
}
}

//==============================================================================
CabinetResponse::CabinetResponse (const juce::AudioBuffer<float>& taps, double rateOfFile, double rateOfProcessing, int numChannels)
    : trimmedTaps (withinSafeLevel (withoutSilentEnds (firstTwoChannels (taps)))),
      fileRate (rateOfFile)
{
    prepareFor (rateOfProcessing, numChannels);
}

void CabinetResponse::prepareFor (double rateOfProcessing, int numChannels)
{
    if (engine != nullptr && processingRate == rateOfProcessing && engine->getNumChannels() == numChannels)
    {
        engine->reset();
        return;
    }

    auto taps = trimmedTaps;
    normalise (taps);
    taps = resampledResponse (taps, fileRate, rateOfProcessing);
    engine = std::make_unique<PartitionedConvolution> (taps, numChannels);
    processingRate = rateOfProcessing;
}

//==============================================================================
void CabinetConvolution::prepare (const juce::dsp::ProcessSpec& newSetup)
{
    setup = newSetup;
    fadeSamplesLeft = 0;
    previous.reset();
    previousOutput.setSize ((int) setup.numChannels, juce::jlimit (1, largestFadePiece, (int) setup.maximumBlockSize));

    if (current != nullptr)
        current->prepareFor (setup.sampleRate, (int) setup.numChannels);
}

void CabinetConvolution::loadImpulseResponse (std::unique_ptr<CabinetResponse> response)
{
    previous.reset();
    fadeSamplesLeft = 0;
    current = std::move (response);

    if (current != nullptr)
        current->prepareFor (setup.sampleRate, (int) setup.numChannels);
}

std::unique_ptr<CabinetResponse> CabinetConvolution::fadeTo (std::unique_ptr<CabinetResponse> response, double fadeSeconds) noexcept
{
    fadeLength = juce::jmax (1, (int) (fadeSeconds * setup.sampleRate));
    auto released = std::move (previous);
    previous = std::move (current);
    current = std::move (response);
    fadeSamplesLeft = fadeLength;
    return released;
}

void CabinetConvolution::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (fadeSamplesLeft > 0)
        processFading (block);
    else if (current != nullptr)
        current->engine->process (block);
}

// The block goes through both responses; the old one's share falls in a straight line from all
// to nothing over the fade. Before the first response the old share is the dry signal.
void CabinetConvolution::processFading (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) previousOutput.getNumChannels());

    for (size_t start = 0; start < block.getNumSamples();)
    {
        const auto length = juce::jmin (block.getNumSamples() - start, (size_t) previousOutput.getNumSamples());
        auto piece = block.getSubBlock (start, length).getSubsetChannelBlock (0, numChannels);
        auto old = juce::dsp::AudioBlock<float> (previousOutput).getSubsetChannelBlock (0, numChannels).getSubBlock (0, length);

        old.copyFrom (piece);

        if (previous != nullptr)
            previous->engine->process (old);

        if (current != nullptr)
            current->engine->process (piece);

        for (size_t i = 0; i < length; ++i)
        {
            fadeSamplesLeft = juce::jmax (0, fadeSamplesLeft - 1);
            const auto oldShare = (float) fadeSamplesLeft / (float) fadeLength;

            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                auto* samples = piece.getChannelPointer (channel);
                samples[i] = samples[i] * (1.0f - oldShare) + old.getChannelPointer (channel)[i] * oldShare;
            }
        }

        start += length;
    }
}

void CabinetConvolution::reset() noexcept
{
    // The outgoing response of a fade stays where it is: the audio thread frees nothing, and the
    // next hand-over returns it to be freed.
    fadeSamplesLeft = 0;

    if (current != nullptr)
        current->engine->reset();
}

int CabinetConvolution::getCurrentIRSize() const noexcept
{
    return current != nullptr ? current->engine->getResponseLength() : 1;
}
