// The host's render mode and the latency that follows from the amp quality: a CLAP host learns
// of an offline bounce only through the render extension, and of a new latency only when the
// plug-in asks it to restart the plug-in (while active) or tells it directly (while not).
#include "ClapTestHost.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// The state is written by a processor built in the test program itself, so the module under test
// gets the quality through loadState, the way a saved session would bring it.
std::vector<std::uint8_t> stateWithQuality (AmpQuality quality)
{
    PellmoraAudioProcessor source;
    source.setAmpQuality (quality);

    juce::MemoryBlock block;
    source.getStateInformation (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    // Copies the bytes as an iterator range, because the MemoryBlock that owns them ends with this
    // function.
    return { data, data + block.getSize() };
}

// Measures the expected latency on a prepared reference processor, so the tests hold no sample
// count that a change to the amp stage would make stale.
std::uint32_t highQualityLatency (double sampleRate, int blockSize)
{
    PellmoraAudioProcessor reference;
    reference.setAmpQuality (AmpQuality::high);
    // prepareToPlay does not store its arguments in the JUCE base class; this call does, so
    // getSampleRate and getBlockSize answer correctly during the preparation.
    reference.setRateAndBufferSizeDetails (sampleRate, blockSize);
    reference.prepareToPlay (sampleRate, blockSize);
    return (std::uint32_t) reference.getLatencySamples();
}

//==============================================================================
TEST (ClapRender, AcceptsTheTwoPublishedModesOnly)
{
    const ClapModule module;
    ClapTestHost host (module);
    const auto& plugin = host.getPlugin();
    const auto& render = host.getExtension<ClapAbi::PluginRender> (ClapAbi::renderExtensionId);

    EXPECT_FALSE (render.hasHardRealtimeRequirement (&plugin));
    EXPECT_TRUE (render.set (&plugin, ClapAbi::renderOffline));
    EXPECT_TRUE (render.set (&plugin, ClapAbi::renderRealtime));
    // CLAP numbers its modes 0 and 1, so 2 and -1 are the nearest values outside on either side.
    EXPECT_FALSE (render.set (&plugin, 2));
    EXPECT_FALSE (render.set (&plugin, -1));
}

TEST (ClapRender, HighQualityForOfflineRendersCostsLatencyOnlyInAnOfflineRender)
{
    const ClapModule module;
    ClapTestHost host (module);
    const auto& plugin = host.getPlugin();
    const auto& render = host.getExtension<ClapAbi::PluginRender> (ClapAbi::renderExtensionId);
    const auto& latency = host.getExtension<ClapAbi::PluginLatency> (ClapAbi::latencyExtensionId);
    ASSERT_TRUE (host.loadState (stateWithQuality (AmpQuality::highForOfflineRenders)));

    ASSERT_TRUE (render.set (&plugin, ClapAbi::renderOffline));
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_EQ (latency.get (&plugin), highQualityLatency (48000.0, 512));
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT (latency.get (&plugin), 0u);
    host.deactivate();

    // Same instance and same restored state: the render mode is all that differs from the first
    // activation, so the drop to 0 must come from it.
    ASSERT_TRUE (render.set (&plugin, ClapAbi::renderRealtime));
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_EQ (latency.get (&plugin), 0u);
    EXPECT_FALSE (host.wrongThreadCall);
}

TEST (ClapLatency, AQualityRestoredWhileActiveAsksForARestartAndHoldsUntilThen)
{
    const ClapModule module;
    ClapTestHost host (module);
    const auto& plugin = host.getPlugin();
    const auto& latency = host.getExtension<ClapAbi::PluginLatency> (ClapAbi::latencyExtensionId);
    ASSERT_TRUE (host.activate (48000.0, 512));
    ASSERT_EQ (latency.get (&plugin), 0u);

    ASSERT_TRUE (host.loadState (stateWithQuality (AmpQuality::high)));
    // Gives the plug-in main-loop turns in which to make its request, should it defer that to a
    // callback or timer.
    host.pumpEvents (50);

    EXPECT_EQ (host.restartRequests, 1);
    EXPECT_EQ (latency.get (&plugin), 0u) << "the latency may only change within activate";

    // The host merely counts restart requests, so the test carries out the restart itself.
    host.deactivate();
    ASSERT_TRUE (host.activate (48000.0, 512));
    EXPECT_EQ (latency.get (&plugin), highQualityLatency (48000.0, 512));
    EXPECT_FALSE (host.wrongThreadCall);
}
}
