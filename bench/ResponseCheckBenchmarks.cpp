// What the cabinet menu's marks cost: hasOwnResponse for all eight cabinets reads and checks in
// full every file in the player's folder, the way the loader reads it. The folder holds one file
// for each cabinet that has one: a response of 0.1 s, about as long as the shipped ones, or as
// long as any may be (4 s); stereo, 48 kHz, 24-bit.

#include "Responses/Cabinets.h"
#include "Responses/OwnResponses.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr double sampleRate = 48000.0;

bool writeResponse (const juce::File& file, int numSamples)
{
    juce::AudioBuffer<float> samples (2, numSamples);
    juce::Random random (3);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            samples.setSample (channel, i, (2.0f * random.nextFloat() - 1.0f) * std::exp (-(float) i / 2000.0f));

    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release();   // the writer owns it now
    return writer->writeFromAudioSampleBuffer (samples, 0, numSamples);
}

/** Argument: the length of each response, in samples. */
void cabinetMenuMarks (benchmark::State& state)
{
    const juce::TemporaryFile dataHome;
    setenv ("XDG_DATA_HOME", dataHome.getFile().getFullPathName().toRawUTF8(), 1);

    for (int cabIndex = 0; cabIndex < (int) cabinets.size(); ++cabIndex)
    {
        const auto file = getOwnResponseFile (cabIndex);

        if (file != juce::File() && ! (file.getParentDirectory().createDirectory().wasOk() && writeResponse (file, (int) state.range (0))))
        {
            state.SkipWithError ("cannot write the player's responses");
            return;
        }
    }

    for (auto _ : state)
        for (int cabIndex = 0; cabIndex < (int) cabinets.size(); ++cabIndex)
            benchmark::DoNotOptimize (hasOwnResponse (cabIndex, sampleRate));

    dataHome.getFile().deleteRecursively();
}
}

BENCHMARK (cabinetMenuMarks)->Arg (4800)->Arg (4 * 48000)->Unit (benchmark::kMillisecond);
