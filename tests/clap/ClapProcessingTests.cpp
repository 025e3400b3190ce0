#include "BesideTheClap.h"
#include "ClapSettings.h"
#include "Folders/PluginFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

// The CLAP must sound exactly like the processor it wraps: the same settings, the same input and
// the same blocks give the same samples, bit for bit, at every rate and block size a host uses.
namespace
{
struct ProcessingRun
{
    double sampleRate;
    std::uint32_t maxBlock;
    int channels;
    bool varyingBlocks;   // the host delivers blocks of changing sizes up to maxBlock
};

void PrintTo (const ProcessingRun& run, std::ostream* out)
{
    *out << run.sampleRate << " Hz, blocks up to " << run.maxBlock << ", " << run.channels << " channel(s)"
         << (run.varyingBlocks ? ", varying" : "");
}

using Channels = std::vector<std::vector<float>>;

Channels makeGuitarLikeNoise (int channels, std::size_t length)
{
    std::mt19937 random (1234);
    std::normal_distribution<float> noise (0.0f, 0.2f);
    Channels signal ((size_t) channels, std::vector<float> (length));

    for (auto& channel : signal)
        for (auto& sample : channel)
            sample = noise (random);

    return signal;
}

std::vector<std::uint32_t> makeBlockSizes (const ProcessingRun& run, std::size_t length)
{
    const std::uint32_t pattern[] { run.maxBlock, std::max (1u, run.maxBlock / 3), 1, std::max (1u, run.maxBlock - 1) };
    std::vector<std::uint32_t> sizes;

    for (std::size_t done = 0, i = 0; done < length; ++i)
    {
        const auto size = (std::uint32_t) std::min<std::size_t> (run.varyingBlocks ? pattern[i % 4] : run.maxBlock, length - done);
        sizes.push_back (size);
        done += size;
    }

    return sizes;
}

/** Every run of the table, with the processor finding the responses the CLAP finds. */
class ProcessingBesideTheClap : public BesideTheClap, public ::testing::WithParamInterface<ProcessingRun> {};

TEST_P (ProcessingBesideTheClap, OutputEqualsTheProcessorsBitForBit)
{
    const auto& run = GetParam();
    const auto length = std::max<std::size_t> (3 * run.maxBlock, 2048);
    const auto input = makeGuitarLikeNoise (run.channels, length);
    const auto blockSizes = makeBlockSizes (run, length);
    const auto changeAtBlock = blockSizes.size() / 2;

    // The reference: the processor itself, driven the way JUCE's wrappers drive it.
    PellmoraAudioProcessor reference;
    const auto set = juce::AudioChannelSet::canonicalChannelSet (run.channels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (reference.setBusesLayout (layout));
    applyTo (reference, hiGainSettings);
    reference.setRateAndBufferSizeDetails (run.sampleRate, (int) run.maxBlock);
    reference.prepareToPlay (run.sampleRate, (int) run.maxBlock);
    ASSERT_TRUE (reference.isImpulseResponseActive()) << "the comparison must include the cabinet's response";

    auto expected = input;
    juce::MidiBuffer midi;

    for (std::size_t block = 0, start = 0; block < blockSizes.size(); start += blockSizes[block++])
    {
        if (block == changeAtBlock)
            applyTo (reference, midRunChanges);

        std::vector<float*> pointers;
        for (auto& channel : expected)
            pointers.push_back (channel.data() + start);

        juce::AudioBuffer<float> buffer (pointers.data(), run.channels, (int) blockSizes[block]);
        reference.processBlock (buffer, midi);
    }

    // The same through the CLAP: settings flushed before activation, the changes sent with the
    // block they belong to. Mono runs in place, stereo from separate input buffers.
    const ClapModule module;
    ClapTestHost host (module);
    const auto& configs = host.getExtension<ClapAbi::PluginAudioPortsConfig> (ClapAbi::audioPortsConfigExtensionId);
    ASSERT_TRUE (configs.select (&host.getPlugin(), run.channels == 1 ? 0 : 1));
    host.flush (toChanges (host, hiGainSettings));
    ASSERT_TRUE (host.activate (run.sampleRate, run.maxBlock));

    auto hostInput = input;
    auto actual = run.channels == 1 ? Channels() : Channels (input.size(), std::vector<float> (length));
    auto& output = run.channels == 1 ? hostInput : actual;
    const auto changes = toChanges (host, midRunChanges);

    // Blocks run on an audio thread of the host's, as they do in a real host; JUCE's message
    // thread stays the test's main thread.
    std::thread audioThread ([&]
    {
        for (std::size_t block = 0, start = 0; block < blockSizes.size(); start += blockSizes[block++])
        {
            std::vector<float*> in, out;

            for (int channel = 0; channel < run.channels; ++channel)
            {
                in.push_back (hostInput[(size_t) channel].data() + start);
                out.push_back (output[(size_t) channel].data() + start);
            }

            const auto status = host.process (in, out, blockSizes[block], block == changeAtBlock ? changes : ParameterChanges());

            if (status != ClapAbi::processContinue)
            {
                ADD_FAILURE() << "block " << block << " was not processed";
                return;
            }
        }
    });

    audioThread.join();

    for (int channel = 0; channel < run.channels; ++channel)
    {
        const auto& want = expected[(size_t) channel];
        const auto& got = output[(size_t) channel];
        const auto firstDifference = std::mismatch (want.begin(), want.end(), got.begin()).first - want.begin();

        EXPECT_EQ ((size_t) firstDifference, length) << "channel " << channel << " differs first at sample " << firstDifference;
    }

    EXPECT_FALSE (host.wrongThreadCall);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, ProcessingBesideTheClap, ::testing::Values (
    ProcessingRun { 44100.0, 1,    1, false },
    ProcessingRun { 44100.0, 512,  2, false },
    ProcessingRun { 44100.0, 4096, 1, true },
    ProcessingRun { 48000.0, 64,   2, true },
    ProcessingRun { 48000.0, 333,  1, false },
    ProcessingRun { 48000.0, 4096, 2, false },
    ProcessingRun { 96000.0, 1,    2, false },
    ProcessingRun { 96000.0, 1024, 1, true },
    ProcessingRun { 96000.0, 4096, 2, true }));
}
