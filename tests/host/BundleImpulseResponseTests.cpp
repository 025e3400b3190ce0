#include "BundleResponseFixture.h"
#include "OpenedPlugin.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace BundleResponse;

constexpr int blockSize = 8192;

/** Runs one impulse through a mono instance as a host does: arrangement, set-up, activation,
    one block. The whole echo lies inside that block, so no change of convolution engine that
    JUCE makes between blocks can fall between the impulse and its echo. */
std::vector<float> processImpulse (PluginInstance& instance)
{
    auto& component = instance.getComponent();
    auto& processor = instance.getAudioProcessor();

    auto mono = Steinberg::Vst::SpeakerArr::kMono;
    EXPECT_EQ (processor.setBusArrangements (&mono, 1, &mono, 1), Steinberg::kResultTrue);

    // A bus the host has not activated gets silence, even one the plug-in marks active by default.
    for (const auto direction : { Steinberg::Vst::kInput, Steinberg::Vst::kOutput })
        EXPECT_EQ (component.activateBus (Steinberg::Vst::kAudio, direction, 0, true), Steinberg::kResultTrue);

    Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize, sampleRate };
    EXPECT_EQ (processor.setupProcessing (setup), Steinberg::kResultOk);

    // The first activation reads the file and queues it for the convolution's loader thread; the
    // second one prepares the convolution again, which installs the queued response at once.
    EXPECT_EQ (component.setActive (true), Steinberg::kResultOk);
    EXPECT_EQ (component.setActive (false), Steinberg::kResultOk);
    EXPECT_EQ (component.setActive (true), Steinberg::kResultOk);
    processor.setProcessing (true);

    std::vector<float> input ((size_t) blockSize, 0.0f), output ((size_t) blockSize, 0.0f);
    input[0] = 0.25f;

    float* inputChannels[] { input.data() };
    float* outputChannels[] { output.data() };

    Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = 1;
    inputBus.channelBuffers32 = inputChannels;
    outputBus.numChannels = 1;
    outputBus.channelBuffers32 = outputChannels;

    Steinberg::Vst::ProcessData data {};
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    EXPECT_EQ (processor.process (data), Steinberg::kResultOk);

    processor.setProcessing (false);
    component.setActive (false);
    return output;
}

class BundleImpulseResponse : public ::testing::TestWithParam<Case>
{
};
}

//==============================================================================
TEST_P (BundleImpulseResponse, IsUsedWhenNeitherDevelopmentFolderNorWorkingDirectoryHoldsIt)
{
    const auto [name, bundleHoldsFile, expectedEchoRatio] = GetParam();
    ASSERT_NO_FATAL_FAILURE (expectNoEarlierCandidate (PELLMORA_DEVELOPMENT_FOLDER));

    const BundleCopy copy { getBuiltBundle() };
    prepareResponseFolder (copy.getBundle() / "Contents" / "Resources" / "ir sounds", bundleHoldsFile);

    OpenedPlugin plugin { copy.getBundle() };
    const auto output = processImpulse (plugin.instance);

    const auto direct = output[0];
    ASSERT_GT (std::abs (direct), 1.0e-3f);

    const auto strongestBeforeEcho = std::abs (*std::max_element (output.begin() + 1, output.begin() + echoDelay,
                                                                  [] (float a, float b) { return std::abs (a) < std::abs (b); }));

    EXPECT_NEAR (output[(size_t) echoDelay] / direct, expectedEchoRatio, 0.01f);

    if (bundleHoldsFile)
    {
        EXPECT_LT (strongestBeforeEcho / std::abs (direct), 0.01f) << "the response between the taps is not silent";
    }
}

INSTANTIATE_TEST_SUITE_P (BundleResources, BundleImpulseResponse, cases, caseName);

//==============================================================================
// The player's own folder is searched first: a response there plays instead of the one the
// bundle ships. A file the player already keeps there is never touched; the test then stops.
TEST (PlayersImpulseResponse, ReplacesTheOneTheBundleShips)
{
    const auto responses = getPlayersDataFolder() / "ir sounds";

    if (std::filesystem::exists (responses / defaultCabinetFile))
        GTEST_SKIP() << "the player's own " << (responses / defaultCabinetFile) << " is left alone";

    const auto existedBefore = std::filesystem::exists (responses);
    std::filesystem::create_directories (responses);

    struct RemoveAfterwards
    {
        ~RemoveAfterwards()
        {
            std::error_code ignored;
            std::filesystem::remove (folder / defaultCabinetFile, ignored);

            if (! keepFolder)
                std::filesystem::remove_all (folder, ignored);
        }

        std::filesystem::path folder;
        bool keepFolder;
    } removeAfterwards { responses, existedBefore };

    prepareResponseFolder (responses, true);
    ASSERT_TRUE (std::filesystem::exists (getBuiltBundle() / "Contents" / "Resources" / "ir sounds" / defaultCabinetFile));

    OpenedPlugin plugin;
    const auto output = processImpulse (plugin.instance);
    ASSERT_GT (std::abs (output[0]), 1.0e-3f);
    EXPECT_NEAR (output[(size_t) echoDelay] / output[0], echoLevel, 0.01f);
}
