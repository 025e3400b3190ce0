#include "ClapExtensions.h"
#include "ClapPlugin.h"

// The state is exactly the block the processor saves for every other format, so a session
// moves between VST3, LV2 and CLAP with its sound unchanged.
namespace
{
// Far more than any state of ours; a stream that goes on past it is not one.
constexpr std::uint64_t largestAcceptedState = 16 * 1024 * 1024;

bool saveState (const ClapAbi::Plugin* plugin, const ClapAbi::OutputStream* stream)
{
    if (stream == nullptr)
        return false;

    juce::MemoryBlock block;
    ClapPlugin::from (plugin).getProcessor().getStateInformation (block);

    // A host's stream may take fewer bytes than offered; it says so, and we go on.
    const auto* bytes = static_cast<const char*> (block.getData());
    std::uint64_t written = 0;

    while (written < block.getSize())
    {
        const auto result = stream->write (stream, bytes + written, block.getSize() - written);

        if (result <= 0)
            return false;

        written += (std::uint64_t) result;
    }

    return true;
}

bool readWholeStream (const ClapAbi::InputStream& stream, juce::MemoryBlock& block)
{
    char chunk[4096];

    for (;;)
    {
        const auto result = stream.read (&stream, chunk, sizeof (chunk));

        if (result == 0)
            return true;

        if (result < 0 || (std::uint64_t) result > sizeof (chunk) || block.getSize() + (std::uint64_t) result > largestAcceptedState)
            return false;

        block.append (chunk, (size_t) result);
    }
}

// JUCE's setStateInformation has no answer; a processor that cannot use a block leaves its
// state as it was. So a block that changes nothing, unless it is the very state the processor
// already has, was refused.
bool loadState (const ClapAbi::Plugin* plugin, const ClapAbi::InputStream* stream)
{
    juce::MemoryBlock block;

    if (stream == nullptr || ! readWholeStream (*stream, block) || block.isEmpty())
        return false;

    auto& clapPlugin = ClapPlugin::from (plugin);
    auto& processor = clapPlugin.getProcessor();

    juce::MemoryBlock before, after;
    processor.getStateInformation (before);

    {
        const ClapParameters::ScopedHostChange hostChange (clapPlugin.getClapParameters());
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    processor.getStateInformation (after);

    if (after == before && block != before)
        return false;

    clapPlugin.announceRestoredValues();
    return true;
}
}

const ClapAbi::PluginState ClapExtensions::state { saveState, loadState };
