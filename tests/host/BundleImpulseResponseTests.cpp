#include "OpenedPlugin.h"
#include "WavFileWriter.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The default cabinet, "2x12 Blue", looks for this file.
constexpr const char* defaultCabinetFile = "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav";

constexpr int sampleRate = 48000;
constexpr int blockSize = 8192;
constexpr int echoDelay = 2400;      // 50 ms, well inside one block
constexpr float echoLevel = 0.5f;

/** A copy of the built bundle in a temporary folder of the test's own, removed afterwards.
    The copy starts without the default cabinet's file, whatever the build ships. */
class BundleCopy final
{
public:
    BundleCopy()
    {
        auto pattern = (fs::temp_directory_path() / "pellmora-host-XXXXXX").string();

        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot make a temporary folder");

        folder = pattern;
        fs::copy (getBuiltBundle(), getBundle(), fs::copy_options::recursive);
        fs::remove (getImpulseResponseFolder() / defaultCabinetFile);
    }

    ~BundleCopy()
    {
        std::error_code ignored;
        fs::remove_all (folder, ignored);
    }

    BundleCopy (const BundleCopy&) = delete;
    BundleCopy& operator= (const BundleCopy&) = delete;

    fs::path getBundle() const                 { return folder / getBuiltBundle().filename(); }
    fs::path getImpulseResponseFolder() const  { return getBundle() / "Contents" / "Resources" / "ir sounds"; }

private:
    fs::path folder;
};

// One tap now and one half as loud echoDelay later: nothing the voicing filters could make.
void writeEchoImpulseResponse (const fs::path& file)
{
    std::vector<float> samples ((size_t) echoDelay + 480, 0.0f);
    samples[0] = 1.0f;
    samples[(size_t) echoDelay] = echoLevel;
    writeMono24BitWavFile (file, samples, sampleRate);
}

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

struct BundleResponseCase
{
    const char* name;
    bool bundleHoldsFile;
    float expectedEchoRatio;
};

std::ostream& operator<< (std::ostream& out, const BundleResponseCase& c) { return out << c.name; }

class BundleImpulseResponse : public ::testing::TestWithParam<BundleResponseCase>
{
};
}

//==============================================================================
TEST_P (BundleImpulseResponse, IsUsedWhenNeitherDevelopmentFolderNorWorkingDirectoryHoldsIt)
{
    const auto [name, bundleHoldsFile, expectedEchoRatio] = GetParam();

    for (const auto& folder : { fs::path { PELLMORA_DEVELOPMENT_FOLDER }, fs::current_path() })
    {
        ASSERT_FALSE (fs::exists (folder / "ir sounds" / defaultCabinetFile))
            << "a file here would be found before the bundle's own: " << folder;
    }

    const BundleCopy copy;

    if (bundleHoldsFile)
        writeEchoImpulseResponse (copy.getImpulseResponseFolder() / defaultCabinetFile);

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

INSTANTIATE_TEST_SUITE_P (BundleResources, BundleImpulseResponse,
                          ::testing::Values (BundleResponseCase { "EchoFromTheBundlesFile", true, echoLevel },
                                             BundleResponseCase { "VoicingFiltersWithoutIt", false, 0.0f }),
                          [] (const auto& row) { return std::string (row.param.name); });
