#include "BundleResponseFixture.h"
#include "ClapTestHost.h"

#include <algorithm>
#include <cmath>

// A .clap is one file among other plug-ins' files; its responses live in a folder named after
// it beside it. The same echo test as the VST3's and the LV2's proves the plug-in plays them.
namespace
{
using namespace BundleResponse;

constexpr std::uint32_t blockSize = 8192;

/** One impulse through a mono instance. The first activation reads the file and queues it for
    the convolution's loader thread; the second prepares the convolution again, which installs
    the queued response at once. */
std::vector<float> processImpulse (ClapTestHost& host)
{
    const auto& configs = host.getExtension<ClapAbi::PluginAudioPortsConfig> (ClapAbi::audioPortsConfigExtensionId);
    EXPECT_TRUE (configs.select (&host.getPlugin(), 0));
    EXPECT_TRUE (host.activate (sampleRate, blockSize));
    host.deactivate();
    EXPECT_TRUE (host.activate (sampleRate, blockSize));

    std::vector<float> input (blockSize, 0.0f), output (blockSize, 0.0f);
    input[0] = 0.25f;
    EXPECT_EQ (host.process ({ input.data() }, { output.data() }, blockSize), ClapAbi::processContinue);
    return output;
}

class ClapBundleResponse : public ::testing::TestWithParam<Case> {};

TEST_P (ClapBundleResponse, IsUsedWhenNeitherDevelopmentFolderNorWorkingDirectoryHoldsIt)
{
    const auto [name, bundleHoldsFile, expectedEchoRatio] = GetParam();
    ASSERT_NO_FATAL_FAILURE (expectNoEarlierCandidate (PELLMORA_DEVELOPMENT_FOLDER));

    const BundleCopy copy { getBuiltClapFile() };
    const auto responses = copy.getBundle().parent_path() / copy.getBundle().stem() / "ir sounds";
    std::filesystem::create_directories (responses);
    prepareResponseFolder (responses, bundleHoldsFile);

    const ClapModule module (copy.getBundle());
    ClapTestHost host (module);
    const auto output = processImpulse (host);

    const auto direct = output[0];
    ASSERT_GT (std::abs (direct), 1.0e-3f);
    EXPECT_NEAR (output[(size_t) echoDelay] / direct, expectedEchoRatio, 0.01f);

    if (bundleHoldsFile)
    {
        const auto strongestBeforeEcho = std::abs (*std::max_element (output.begin() + 1, output.begin() + echoDelay,
                                                                      [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        EXPECT_LT (strongestBeforeEcho / std::abs (direct), 0.01f) << "the response between the taps is not silent";
    }
}

INSTANTIATE_TEST_SUITE_P (BundleResources, ClapBundleResponse, cases, caseName);
}
