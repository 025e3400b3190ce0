#pragma once

#include "Folders/PluginFolders.h"
#include "WavFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

/** A folder of the test's own, removed with everything in it when the test ends. */
struct ScratchFolder
{
    ScratchFolder()
    {
        folder.createDirectory();
    }

    ~ScratchFolder()
    {
        folder.deleteRecursively();
    }

    juce::File operator[] (const char* name) const { return folder.getChildFile (name); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("pellmora-render-test", {}, false);
};

/** Seeded, guitar-level noise with a slow swell, so the amp's nonlinearity and the
    compressor both get something to do. */
inline juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, juce::int64 seed = 1)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, 0.4f * (random.nextFloat() * 2.0f - 1.0f) * (float) (i % 9600) / 9600.0f);

    return buffer;
}

/** A short cabinet response with no silence at either end, so the convolution keeps every
    sample of it and reports exactly this many. */
constexpr int fixtureResponseLength = 300;

inline juce::AudioBuffer<float> makeFixtureResponse()
{
    juce::Random random (7);
    juce::AudioBuffer<float> response (1, fixtureResponseLength);

    for (int i = 0; i < fixtureResponseLength; ++i)
        response.setSample (0, i, (i % 2 == 0 ? 1.0f : -1.0f) * (0.2f + 0.8f * random.nextFloat())
                                      * std::exp (-2.0f * (float) i / (float) fixtureResponseLength));

    return response;
}

/** Puts a response file for one cabinet where the processor looks first, and puts back
    whatever was there before, so other tests find the folder as they left it. */
class CabinetResponseFixture
{
public:
    explicit CabinetResponseFixture (const char* fileName)
    {
        const auto folder = getDevelopmentFolder().getChildFile ("ir sounds");
        createdFolder = ! folder.isDirectory();
        folder.createDirectory();
        file = folder.getChildFile (fileName);
        setAside = file.getSiblingFile (file.getFileName() + ".set-aside");

        if (file.existsAsFile())
            file.moveFileTo (setAside);

        writeWav (file, makeFixtureResponse(), 48000.0);
    }

    ~CabinetResponseFixture()
    {
        file.deleteFile();
        setAside.moveFileTo (file);

        if (createdFolder)
            file.getParentDirectory().deleteRecursively();
    }

private:
    juce::File file, setAside;
    bool createdFolder = false;
};
