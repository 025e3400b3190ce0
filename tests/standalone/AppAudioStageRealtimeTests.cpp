// The app's audio stage on the audio thread: trimming and metering every block, with the trim
// moving and the meters read between blocks, takes no memory and opens no file.

#include "AudioThreadProbes.h"
#include "Standalone/AppAudioStage.h"

#include <gtest/gtest.h>

TEST (AppAudioStage, TrimsAndMetersEveryBlockWithoutTouchingTheHeapOrAFile)
{
    AppAudioStage stage;
    stage.prepare (2, 128, 48000.0);

    juce::AudioBuffer<float> input (2, 128), output (2, 128);

    for (int block = 0; block < 200; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 128; ++i)
                input.setSample (channel, i, 1.2f * (float) std::sin (0.01 * (block * 128 + i)));

        stage.setTrimDecibels ((float) (block % 49) - 24.0f);
        long allocations = 0, releases = 0, fileAccesses = 0;

        {
            const AudioThreadProbe probe;
            const auto* const* trimmed = stage.trimInput (input.getArrayOfReadPointers(), 2, 128);

            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::copy (output.getWritePointer (channel), trimmed[channel], 128);

            stage.measureOutput (output.getArrayOfReadPointers(), 2, 128);
            allocations = probe.allocations();
            releases = probe.releases();
            fileAccesses = probe.fileAccesses();
        }

        ASSERT_EQ (allocations + releases + fileAccesses, 0) << "block " << block;
        stage.inputLevels.read();
        stage.outputLevels.read();
    }
}
