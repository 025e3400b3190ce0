#pragma once

#include "Cabinets.h"
#include "PluginFolders.h"
#include "WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

/** Impulse-response fixtures that the tests write themselves, in the "ir sounds" folder of the
    build's scratch development folder, which every test starts empty and leaves empty. */
class ScratchImpulseResponseFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override
    {
        folder.deleteRecursively();
    }

    juce::File fileOf (int cabIndex) const
    {
        return folder.getChildFile (cabinets[(size_t) cabIndex].impulseResponseFileName);
    }

    const juce::File folder = getDevelopmentFolder().getChildFile (impulseResponseFolderName);
};

/** A decaying, sign-alternating response that stays far above the convolution's trim
    threshold to its last sample, so the convolution keeps exactly numSamples of it. */
inline juce::AudioBuffer<float> makeTestResponse (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> response (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            response.setSample (channel, i, (i % 2 == 0 ? 0.5f : -0.5f) / (float) (channel + 1)
                                                * (1.0f - 0.5f * (float) i / (float) numSamples));

    return response;
}
