#include "Lv2Host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const std::string pluginUri = PELLMORA_LV2_URI;
constexpr double sampleRate = 48000.0;
constexpr size_t blockSize = 512;
constexpr int numBlocks = 100;

/** A freewheeling render of a plucked-string-like tone, with "4x12 V30" and Hi-Gain chosen in
    its first block; both output channels, one after the other. */
std::vector<float> renderOffline (const Lv2World& world, UridMap& map)
{
    Lv2Instance instance { world, map, sampleRate };
    instance.setFreeWheeling (true);
    instance.activate();

    std::vector<float> rendered;
    std::vector<std::vector<float>> input (2, std::vector<float> (blockSize));

    for (int block = 0; block < numBlocks; ++block)
    {
        for (size_t i = 0; i < blockSize; ++i)
        {
            const auto t = (double) ((size_t) block * blockSize + i) / sampleRate;
            input[0][i] = input[1][i] = (float) (0.3 * std::exp (-2.0 * t) * std::sin (2.0 * M_PI * 196.0 * t));
        }

        const auto output = block == 0 ? instance.run (input, { { pluginUri + ":cab", 5.0f }, { pluginUri + ":amp_model", 2.0f } })
                                       : instance.run (input);

        for (const auto& channel : output)
            rendered.insert (rendered.end(), channel.begin(), channel.end());
    }

    return rendered;
}
}

// While freewheeling, the cabinet chosen in the first block sounds from that block on instead
// of from whenever its response happened to be ready, so two renders are the same samples.
TEST (Lv2OfflineRender, GivesTheSameSamplesEveryTime)
{
    const Lv2World world { getLv2BundleUnderTest(), pluginUri };
    UridMap map;

    const auto first = renderOffline (world, map);
    const auto second = renderOffline (world, map);

    ASSERT_EQ (first.size(), second.size());
    EXPECT_TRUE (first == second) << "the two renders differ";
}
