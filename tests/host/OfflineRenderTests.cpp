#include "HostParameters.h"
#include "OpenedPlugin.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numBlocks = 100;
constexpr size_t cabParameter = 5, ampModelParameter = 0;

/** An offline render of a plucked-string-like tone, as a host bounces a track: stereo, offline
    process mode, "4x12 V30" and Hi-Gain chosen just before the first block. Returns the left channel. */
std::vector<float> renderOffline()
{
    OpenedPlugin plugin;
    auto& component = plugin.instance.getComponent();
    auto& processor = plugin.instance.getAudioProcessor();

    auto stereo = Steinberg::Vst::SpeakerArr::kStereo;
    EXPECT_EQ (processor.setBusArrangements (&stereo, 1, &stereo, 1), Steinberg::kResultTrue);

    for (const auto direction : { Steinberg::Vst::kInput, Steinberg::Vst::kOutput })
        EXPECT_EQ (component.activateBus (Steinberg::Vst::kAudio, direction, 0, true), Steinberg::kResultTrue);

    Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kOffline, Steinberg::Vst::kSample32, blockSize, sampleRate };
    EXPECT_EQ (processor.setupProcessing (setup), Steinberg::kResultOk);
    EXPECT_EQ (component.setActive (true), Steinberg::kResultOk);
    processor.setProcessing (true);

    auto values = getParameterValues (plugin.instance);
    values[cabParameter] = 5.0 / 7.0;
    values[ampModelParameter] = 1.0;
    setParameterValues (plugin.instance, values);

    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize), rendered;
    float* channels[] { left.data(), right.data() };

    Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = outputBus.channelBuffers32 = channels;   // in place, as many hosts do

    Steinberg::Vst::ProcessData data {};
    data.processMode = Steinberg::Vst::kOffline;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (size_t i = 0; i < (size_t) blockSize; ++i)
        {
            const auto t = (double) ((size_t) block * (size_t) blockSize + i) / sampleRate;
            left[i] = right[i] = (float) (0.3 * std::exp (-2.0 * t) * std::sin (2.0 * M_PI * 196.0 * t));
        }

        EXPECT_EQ (processor.process (data), Steinberg::kResultOk);
        rendered.insert (rendered.end(), left.begin(), left.end());
    }

    processor.setProcessing (false);
    component.setActive (false);
    return rendered;
}
}

// In offline mode the cabinet chosen just before the render sounds from its first block instead
// of from whenever its response happened to be ready, so two bounces are the same samples.
TEST (OfflineRender, GivesTheSameSamplesEveryTime)
{
    const auto first = renderOffline();
    const auto second = renderOffline();

    ASSERT_EQ (first.size(), second.size());
    EXPECT_TRUE (first == second) << "the two renders differ";
}
