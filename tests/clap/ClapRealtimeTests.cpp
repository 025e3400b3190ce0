#include "AudioThreadProbes.h"
#include "ClapTestHost.h"

#include <gtest/gtest.h>

// process is the host's audio thread: whatever the parameters do, the CLAP allocates nothing
// and opens no file there. This program replaces operator new for the whole process, the
// loaded module included, so the probe sees the module's allocations too.
namespace
{
constexpr std::uint32_t blockSize = 256;

struct Block
{
    explicit Block (int channels)
        : input ((size_t) channels, std::vector<float> (blockSize, 0.1f)),
          output ((size_t) channels, std::vector<float> (blockSize))
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            inputPointers.push_back (input[(size_t) channel].data());
            outputPointers.push_back (output[(size_t) channel].data());
        }

        inputBuffer = { inputPointers.data(), nullptr, (std::uint32_t) channels, 0, 0 };
        outputBuffer = { outputPointers.data(), nullptr, (std::uint32_t) channels, 0, 0 };
    }

    ClapAbi::Process describe (const InputEventList& events, OutputEventList& out)
    {
        return { -1, blockSize, nullptr, &inputBuffer, &outputBuffer, 1, 1, events.get(), out.get() };
    }

    std::vector<std::vector<float>> input, output;
    std::vector<float*> inputPointers, outputPointers;
    ClapAbi::AudioBuffer inputBuffer {}, outputBuffer {};
};

/** A saved state with the high-quality stage and the heavy gate: two more attributes on the XML's
    root, behind the block's magic and length (JUCE's copyXmlToBinary: both four bytes, the
    length little-endian and counting the closing zero byte). */
std::vector<std::uint8_t> withHighQualityAndHeavyGate (const std::vector<std::uint8_t>& saved)
{
    const std::string root = "<Parameters";
    std::string xml (saved.begin() + 8, saved.end() - 1);
    xml.insert (xml.find (root) + root.size(), " quality=\"high\" gate=\"heavy\"");

    std::vector<std::uint8_t> state (saved.begin(), saved.begin() + 4);
    const auto length = (std::uint32_t) xml.size() + 1;

    for (int shift = 0; shift < 32; shift += 8)
        state.push_back ((std::uint8_t) (length >> shift));

    state.insert (state.end(), xml.begin(), xml.end());
    state.push_back (0);
    return state;
}

TEST (ClapProcess, AllocatesNothingAndOpensNoFileWhileEveryParameterButTheCabinetMoves)
{
    const ClapModule module;
    ClapTestHost host (module);
    host.flush ({ { host.getParameterId ("Cab"), 5.0 } });
    ASSERT_TRUE (host.activate (48000.0, blockSize));

    // A change of every parameter but the cabinet (whose file is read on the message thread) in
    // each of a cycle of blocks, built before any block runs.
    std::vector<std::unique_ptr<InputEventList>> changes;

    for (int step = 0; step < 6; ++step)
    {
        changes.push_back (std::make_unique<InputEventList> (ParameterChanges {
            { host.getParameterId ("Amp Model"), step % 3 }, { host.getParameterId ("Bass"), step * 1.5 },
            { host.getParameterId ("Mid"), 10.0 - step }, { host.getParameterId ("Treble"), step * 2.0 },
            { host.getParameterId ("Gain"), 9.0 - step }, { host.getParameterId ("Volume"), 5.0 + step * 0.5 },
            { host.getParameterId ("Bypass"), step == 4 ? 1.0 : 0.0 } }));
    }

    Block block (2);
    OutputEventList out;
    const auto& plugin = host.getPlugin();

    // Warm-up, as in the processor's own test: JUCE hands its first-block work over meanwhile.
    for (int i = 0; i < 400; ++i)
    {
        const auto process = block.describe (*changes[(size_t) i % changes.size()], out);
        plugin.process (&plugin, &process);
    }

    long allocations = 0, fileAccesses = 0;

    for (int i = 0; i < 300; ++i)
    {
        const auto process = block.describe (*changes[(size_t) i % changes.size()], out);
        const AudioThreadProbe probe;
        EXPECT_EQ (plugin.process (&plugin, &process), ClapAbi::processContinue);
        allocations += probe.allocations();
        fileAccesses += probe.fileAccesses();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (fileAccesses, 0);
}

// The host's audio thread also resets the plug-in (on a transport jump), and wakes it from the
// sleep it asked for: a sleep that comes only once the whole chain is at rest, with the
// high-quality stage and the gate running, and a wake that starts every stage again.
TEST (ClapProcess, AllocatesNothingWhenTheHostResetsItOrWakesItFromSleep)
{
    const ClapModule module;
    ClapTestHost host (module);
    host.flush ({ { host.getParameterId ("Cab"), 5.0 } });
    ASSERT_TRUE (host.loadState (withHighQualityAndHeavyGate (host.saveState())));
    ASSERT_TRUE (host.activate (48000.0, blockSize));

    Block sound (2), silence (2);

    for (auto& channel : silence.input)
        std::fill (channel.begin(), channel.end(), 0.0f);

    const InputEventList noEvents;
    OutputEventList out;
    const auto& plugin = host.getPlugin();
    ASSERT_GT (host.getExtension<ClapAbi::PluginLatency> (ClapAbi::latencyExtensionId).get (&plugin), 0u)
        << "the high-quality stage does not run";
    const auto play = [&] (Block& block) { const auto process = block.describe (noEvents, out); return plugin.process (&plugin, &process); };

    for (int i = 0; i < 400; ++i)
        play (sound);

    {
        const AudioThreadProbe probe;
        plugin.reset (&plugin);
        EXPECT_EQ (probe.allocations(), 0) << "in reset";
        EXPECT_EQ (probe.fileAccesses(), 0) << "in reset";
    }

    for (int i = 0; i < 40; ++i)
        play (sound);

    int silentBlocks = 0;

    while (silentBlocks < 1000 && play (silence) != ClapAbi::processSleep)
        ++silentBlocks;

    ASSERT_LT (silentBlocks, 1000) << "never ready to sleep";

    const AudioThreadProbe probe;

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (play (sound), ClapAbi::processContinue);

    EXPECT_EQ (probe.allocations(), 0) << "waking";
    EXPECT_EQ (probe.fileAccesses(), 0) << "waking";
}

TEST (ClapProcess, ProbeSeesTheModulesOwnAllocations)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto id = host.getParameterId ("Bass");
    const auto& params = host.getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId);
    char text[64] {};

    const AudioThreadProbe probe;
    params.valueToText (&host.getPlugin(), id, 3.0, text, sizeof (text));   // JUCE builds a String in there
    EXPECT_GT (probe.allocations(), 0);
}
}
