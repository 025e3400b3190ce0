// The built plug-in, loaded as a host loads it, must sound like the reference renders
// (tests/reference/README.md): the same input through the same nine amp settings, rendered by this
// host through the VST3 interfaces in 128-sample blocks. The Windows build does its float maths
// through another C library (tanhf, powf), so samples need not match bit for bit there: the rule
// is 1e-4 relative RMS, and the test prints the largest single-sample difference it sees.

#include "HostParameters.h"
#include "OpenedPlugin.h"
#include "WavFileReader.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include "../reference/ReferenceSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 128;
const std::filesystem::path referenceFolder = std::filesystem::path (PELLMORA_REFERENCE_FOLDER);

/** The input through one mono instance, as a host plays a track: set-up, values, then blocks. */
std::vector<float> render (const ReferenceAmpSetting& setting, const std::vector<float>& input, int sampleRate)
{
    OpenedPlugin plugin;
    auto& component = plugin.instance.getComponent();
    auto& processor = plugin.instance.getAudioProcessor();

    auto mono = Steinberg::Vst::SpeakerArr::kMono;
    EXPECT_EQ (processor.setBusArrangements (&mono, 1, &mono, 1), Steinberg::kResultTrue);

    for (const auto direction : { Steinberg::Vst::kInput, Steinberg::Vst::kOutput })
        EXPECT_EQ (component.activateBus (Steinberg::Vst::kAudio, direction, 0, true), Steinberg::kResultTrue);

    // In list order: amp model, bass, mid, treble, gain, cabinet ("Studio IR" is the last of
    // eight), volume, bypass, host bypass; normalised as the host sends them.
    setParameterValues (plugin.instance, { setting.ampModel / 2.0, setting.bass / 10.0, setting.mid / 10.0,
                                           setting.treble / 10.0, setting.gain / 10.0, 1.0,
                                           setting.volume / 10.0, 0.0, 0.0 });

    Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize, (double) sampleRate };
    EXPECT_EQ (processor.setupProcessing (setup), Steinberg::kResultOk);
    EXPECT_EQ (component.setActive (true), Steinberg::kResultOk);
    processor.setProcessing (true);

    std::vector<float> output (input.size()), in ((size_t) blockSize), out ((size_t) blockSize);
    float* inputChannels[] { in.data() };
    float* outputChannels[] { out.data() };

    Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = outputBus.numChannels = 1;
    inputBus.channelBuffers32 = inputChannels;
    outputBus.channelBuffers32 = outputChannels;

    Steinberg::Vst::ProcessData data {};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const auto length = std::min ((size_t) blockSize, input.size() - start);
        std::copy_n (input.begin() + (std::ptrdiff_t) start, length, in.begin());
        data.numSamples = (Steinberg::int32) length;
        EXPECT_EQ (processor.process (data), Steinberg::kResultOk);
        std::copy_n (out.begin(), length, output.begin() + (std::ptrdiff_t) start);
    }

    processor.setProcessing (false);
    component.setActive (false);
    return output;
}

class ReferenceRender : public ::testing::TestWithParam<int> {};
}

TEST_P (ReferenceRender, MatchesTheReferenceWithinOneTenThousandthRelativeRms)
{
    const auto& setting = referenceAmpSettings[GetParam()];
    const auto reference = readWavFile (referenceFolder / "amp-stage-reference.wav");
    const auto input = readWavFile (referenceFolder / "di-excerpt.wav");
    ASSERT_EQ (reference.channels.size(), std::size (referenceAmpSettings));
    ASSERT_EQ (input.channels.size(), 1u);

    const auto rendered = render (setting, input.channels[0], input.sampleRate);
    const auto& expected = reference.channels[(size_t) GetParam()];
    ASSERT_EQ (rendered.size(), expected.size());

    ReferenceDifference difference;
    difference.add (rendered.data(), expected.data(), rendered.size());

    ASSERT_GT (difference.referenceEnergy, 0.0);
    difference.print (setting.name);

    EXPECT_LE (difference.relativeRms(), 1.0e-4);
}

INSTANTIATE_TEST_SUITE_P (EveryVoice, ReferenceRender, ::testing::Range (0, (int) std::size (referenceAmpSettings)),
                          [] (const auto& index) { return std::string (referenceAmpSettings[index.param].name); });
