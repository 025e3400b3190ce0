#include "ImpulseResponseFixtures.h"
#include "ParameterValues.h"

#include <gtest/gtest.h>

#include <cmath>

// A cabinet sounds as loud at every host rate: its response's level is set at the rate it was
// recorded at, and resampling keeps the gain of the response rather than its sum of squares.
namespace
{
const juce::File shippedResponses = juce::File (PELLMORA_SOURCE_FOLDER).getChildFile ("Resources")
                                                                        .getChildFile (impulseResponseFolderName);

// A 440 Hz sine at -20 dBFS through the cabinet for a second; the level of its last half.
double sineLevelDb (int cabIndex, double sampleRate)
{
    PellmoraAudioProcessor processor;
    setPlainValue (processor, "cab", (float) cabIndex);

    constexpr int blockSize = 256;
    processor.prepareToPlay (sampleRate, blockSize);

    const auto numSamples = (int) sampleRate;
    juce::AudioBuffer<float> signal (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto sample = 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / sampleRate);
        signal.setSample (0, i, sample);
        signal.setSample (1, i, sample);
    }

    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, numSamples - start));
        processor.processBlock (block, midi);
    }

    EXPECT_TRUE (processor.isImpulseResponseActive());
    return juce::Decibels::gainToDecibels ((double) signal.getRMSLevel (0, numSamples / 2, numSamples / 2));
}
}

class EveryCabinetAtEveryRate : public ScratchImpulseResponseFolder,
                                public ::testing::WithParamInterface<int>
{
};

TEST_P (EveryCabinetAtEveryRate, PlaysWithinAFifthOfADecibelOfItsLevelAt48k)
{
    const auto cabIndex = GetParam();
    ASSERT_TRUE (shippedResponses.getChildFile (cabinets[(size_t) cabIndex].impulseResponseFileName)
                                 .copyFileTo (fileOf (cabIndex)));

    const auto levelAt48k = sineLevelDb (cabIndex, 48000.0);

    for (const auto rate : { 44100.0, 96000.0, 192000.0 })
        EXPECT_NEAR (sineLevelDb (cabIndex, rate), levelAt48k, 0.2) << "at " << rate << " Hz";
}

INSTANTIATE_TEST_SUITE_P (ShippedResponses, EveryCabinetAtEveryRate, ::testing::Range (0, 7),
                          [] (const ::testing::TestParamInfo<int>& row)
                          {
                              return juce::String (cabinets[(size_t) row.param].name)
                                         .retainCharacters ("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                         .toStdString();
                          });
