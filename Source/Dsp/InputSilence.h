#pragma once

#include <juce_dsp/juce_dsp.h>

/** How long a stage's input has been silent (every sample exactly 0), for a stage whose memory is
    provably empty once the silence has lasted restLength samples: a convolution's ring of past
    input, filters that snap their memory to zero. Such a stage is then at rest, and stays so:
    a silent block changes nothing in it and plays silence, so it need not run at all, and its
    place in its own blocks (a partition being filled) stays where it was. That is what lets a
    host stop calling a plug-in at rest and start again later with no trace of the pause.

    The stage itself clears what it holds at the moment it comes to rest, so at rest it is
    exactly as a reset leaves it. Real-time safe. */
class InputSilence final
{
public:
    /** Starts at rest, as a stage that has heard nothing. */
    void setRestLength (int samples) noexcept
    {
        restLength = juce::jmax (0, samples);
        restart();
    }

    /** After the stage was reset: at rest. */
    void restart() noexcept                { silentSamples = restLength; }

    bool isAtRest() const noexcept         { return silentSamples >= restLength; }

    /** Counts the block's silence; true when all of it is silent. */
    bool listen (const juce::dsp::AudioBlock<const float>& block) noexcept
    {
        const auto numSamples = (int) block.getNumSamples();
        auto trailingSilence = numSamples;   // the fewest silent samples at the end of any channel

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        {
            const auto* samples = block.getChannelPointer (channel);
            int silent = 0;

            while (silent < trailingSilence && samples[numSamples - 1 - silent] == 0.0f)
                ++silent;

            trailingSilence = silent;
        }

        const auto allSilent = trailingSilence == numSamples;
        silentSamples = juce::jmin (restLength, allSilent ? silentSamples + numSamples : trailingSilence);
        return allSilent;
    }

private:
    int restLength = 0, silentSamples = 0;
};
