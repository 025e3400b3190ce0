#pragma once

#include "Responses/Cabinets.h"
#include "Folders/PluginFolders.h"
#include "WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

/** Points the player's data folder ($XDG_DATA_HOME) into the scratch development folder, under a
    name with a space and shell characters in it, and leaves it empty at both ends. */
class ScratchUserFolder
{
public:
    ScratchUserFolder()
    {
        dataHome.deleteRecursively();
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchUserFolder()
    {
        dataHome.deleteRecursively();
    }

    juce::File fileOf (int cabIndex) const
    {
        return responses.getChildFile (cabinets[(size_t) cabIndex].impulseResponseFileName);
    }

    const juce::File dataHome = getDevelopmentFolder().getChildFile ("player's data $HOME");
    const juce::File responses = dataHome.getChildFile ("pellmora").getChildFile (impulseResponseFolderName);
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
