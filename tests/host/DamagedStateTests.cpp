#include "MemoryStream.h"
#include "OpenedPlugin.h"
#include "StateFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The wrapper's frame around the processor's block: the "VstW" header, a 160-byte preset bank
// whose chunk size sits at byte 156, then the chunk. The chunk ends with the wrapper's trailer:
// the private data's size as 8 bytes, then the 15 bytes "JUCEPrivateData".
constexpr size_t bankOffset = 16;
constexpr size_t chunkSizeOffset = bankOffset + 156;
constexpr size_t chunkOffset = bankOffset + 160;
constexpr std::uint32_t trailerIdentifierSize = 15;
constexpr std::uint32_t trailerSizeFromEnd = trailerIdentifierSize + 8;

void putBigEndian32 (Bytes& bytes, size_t offset, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = (std::uint8_t) (value >> (24 - 8 * i));
}

void putLittleEndian (Bytes& bytes, size_t offset, std::uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes[offset + i] = (std::uint8_t) (value >> (8 * i));
}

std::uint64_t getLittleEndian64 (const Bytes& bytes, size_t offset)
{
    std::uint64_t value = 0;

    for (size_t i = 0; i < 8; ++i)
        value |= (std::uint64_t) bytes[offset + i] << (8 * i);

    return value;
}

/** The state as a host's ".vstpreset" file hands it over: a header naming the chunk list, the
    component state, then the list with one "Comp" entry giving its offset and size. */
Bytes asPresetFile (const Bytes& state)
{
    constexpr size_t headerSize = 48;
    Bytes preset (headerSize, 0);
    std::memcpy (preset.data(), "VST3", 4);
    putLittleEndian (preset, 4, 1, 4);
    putLittleEndian (preset, 40, headerSize + state.size(), 8);

    preset.insert (preset.end(), state.begin(), state.end());

    Bytes list (8 + 20, 0);
    std::memcpy (list.data(), "List", 4);
    putLittleEndian (list, 4, 1, 4);
    std::memcpy (list.data() + 8, "Comp", 4);
    putLittleEndian (list, 12, headerSize, 8);
    putLittleEndian (list, 20, state.size(), 8);
    preset.insert (preset.end(), list.begin(), list.end());
    return preset;
}

//==============================================================================
struct DamagedState
{
    std::string what;
    Bytes bytes;
    bool mustBeRefused;   // the frame cannot fit the bytes: the host must be told it failed
};

using Damage = std::function<std::vector<DamagedState> (const Bytes& state)>;

struct DamageFamily
{
    const char* name;
    Damage damage;
};

void PrintTo (const DamageFamily& c, std::ostream* out) { *out << c.name; }


std::vector<DamagedState> truncatedToEveryLength (const Bytes& state)
{
    std::vector<DamagedState> result;

    // Fewer than four bytes are no frame at all: the processor is given them and ignores them,
    // which the wrapper cannot tell the host.
    for (size_t length = 0; length < state.size(); ++length)
        result.push_back ({ "first " + std::to_string (length) + " bytes",
                            Bytes (state.begin(), state.begin() + (std::ptrdiff_t) length), length == 0 || length >= 4 });

    return result;
}

std::vector<DamagedState> withHeaderLength (const Bytes& state)
{
    std::vector<DamagedState> result;
    const auto size = (std::uint32_t) state.size();

    for (auto length : { 0u, 4u, 7u, 9u, 152u, size - 9u, size - 8u })
    {
        auto bytes = state;
        putBigEndian32 (bytes, 4, length);
        result.push_back ({ "header length " + std::to_string (length), bytes, false });
    }

    for (auto length : { size - 7u, size, 0x7ffffff8u, 0x7fffffffu, 0x80000000u, 0xfffffff8u, 0xffffffffu })
    {
        auto bytes = state;
        putBigEndian32 (bytes, 4, length);
        result.push_back ({ "header length " + std::to_string (length), bytes, true });
    }

    return result;
}

std::vector<DamagedState> withChunkSize (const Bytes& state)
{
    std::vector<DamagedState> result;
    const auto present = (std::uint32_t) (state.size() - chunkOffset);

    for (auto size : { 0u, 1u, 9u, present - trailerSizeFromEnd, present - 1u })
    {
        auto bytes = state;
        putBigEndian32 (bytes, chunkSizeOffset, size);
        result.push_back ({ "chunk size " + std::to_string (size), bytes, false });
    }

    for (auto size : { present + 1u, present + 4096u, 0x7fffffffu, 0x80000000u, 0xffffffffu })
    {
        auto bytes = state;
        putBigEndian32 (bytes, chunkSizeOffset, size);
        result.push_back ({ "chunk size " + std::to_string (size), bytes, true });
    }

    return result;
}

std::vector<DamagedState> withTrailerSize (const Bytes& state)
{
    std::vector<DamagedState> result;
    const auto sizeOffset = state.size() - trailerSizeFromEnd;
    const auto actual = getLittleEndian64 (state, sizeOffset);

    // No private data at all is a trailer the wrapper writes for plug-ins with their own bypass
    // parameter: the bytes before it are then taken as part of the processor's block.
    {
        auto bytes = state;
        putLittleEndian (bytes, sizeOffset, 0, 8);
        result.push_back ({ "trailer size 0", bytes, false });
    }

    for (std::uint64_t size : std::initializer_list<std::uint64_t> { 1, actual - 1, actual + 1, actual + 8, state.size(),
                                                                     0x7fffffff, 0x80000000, 1ull << 63, ~0ull, ~0ull - 7 })
    {
        auto bytes = state;
        putLittleEndian (bytes, sizeOffset, size, 8);
        result.push_back ({ "trailer size " + std::to_string (size), bytes, true });
    }

    return result;
}

// Every bit of the frame in front of the processor's block and of the trailer behind it
// (8 zero bytes, the private data, its size, the identifier).
std::vector<DamagedState> withOneFrameBitFlipped (const Bytes& state)
{
    std::vector<DamagedState> result;
    const auto privateDataSize = getLittleEndian64 (state, state.size() - trailerSizeFromEnd);
    const auto trailerStart = state.size() - trailerSizeFromEnd - privateDataSize - 8;

    for (size_t byte = 0; byte < state.size(); ++byte)
    {
        if (byte == chunkOffset)
            byte = trailerStart;

        for (int bit = 0; bit < 8; ++bit)
        {
            auto bytes = state;
            bytes[byte] ^= (std::uint8_t) (1 << bit);
            result.push_back ({ "byte " + std::to_string (byte) + " bit " + std::to_string (bit), bytes, false });
        }
    }

    return result;
}

std::vector<DamagedState> asDamagedPresetFile (const Bytes& state)
{
    const auto preset = asPresetFile (state);
    const auto listOffset = 48 + state.size();
    const auto entryOffset = listOffset + 8;

    std::vector<DamagedState> result { { "intact", preset, false } };

    auto change = [&] (const char* what, size_t offset, std::uint64_t value, size_t size, bool mustBeRefused)
    {
        auto bytes = preset;
        putLittleEndian (bytes, offset, value, size);
        result.push_back ({ what, bytes, mustBeRefused });
    };

    change ("list offset past the end", 40, preset.size(), 4, true);
    change ("negative list offset", 40, 0x80000000u, 4, true);
    change ("list offset in the last bytes", 40, preset.size() - 4, 4, true);
    change ("huge entry count", listOffset + 4, 0x7fffffff, 4, true);
    change ("negative chunk offset", entryOffset + 4, ~0ull - 47, 8, true);
    change ("chunk offset past the end", entryOffset + 4, preset.size() + 1, 8, true);
    change ("chunk size past the end", entryOffset + 12, preset.size(), 8, true);
    change ("chunk offset and size overflowing", entryOffset + 12, (1ull << 63) - 8, 8, true);
    change ("chunk shorter than its header length", entryOffset + 12, 11, 8, true);

    for (size_t length : { 4u, 47u, 48u, 60u })
        result.push_back ({ "preset truncated to " + std::to_string (length), Bytes (preset.begin(), preset.begin() + (std::ptrdiff_t) length), true });

    return result;
}

// States the fuzzer found to break a restore, kept as they were found.
std::vector<DamagedState> foundByFuzzing (const Bytes&)
{
    return { { "processor text that is not UTF-8", readStateFixture ("found-invalid-utf8-text.vststate"), false },
             { "processing instruction inside the processor's XML", readStateFixture ("found-processing-instruction.vststate"), false } };
}

//==============================================================================
class DamagedComponentState : public ::testing::TestWithParam<DamageFamily>
{
protected:
    Steinberg::tresult restore (const Bytes& bytes) const
    {
        const auto componentStream = Steinberg::owned (new MemoryStream (bytes));
        const auto result = plugin.instance.getComponent().setState (componentStream);

        const auto controllerStream = Steinberg::owned (new MemoryStream (bytes));
        plugin.instance.getController().setComponentState (controllerStream);
        return result;
    }

    OpenedPlugin plugin;
    const Bytes before = readStateFixture (savedStates[0].file);
    const SavedState& saved = savedStates[1];
    const Bytes state = readStateFixture (saved.file);
};

// The plug-in's own eight parameters change together or not at all. The host bypass lives in
// the trailer, which the wrapper reads apart from the processor's block: a state whose trailer
// is not recognised as one is read as a state without it.
bool isUnchangedOrAsSaved (const ParameterValues& values, const ParameterValues& unchanged, const ParameterValues& saved)
{
    for (const auto& own : { unchanged, saved })
    {
        for (const auto hostBypass : { unchanged.back(), saved.back() })
        {
            auto candidate = own;
            candidate.back() = hostBypass;

            if (agree (values, candidate))
                return true;
        }
    }

    return false;
}
}

TEST_P (DamagedComponentState, LeavesParametersUnchangedOrAsAValidStateSays)
{
    const auto unchanged = savedStates[0].values;
    const auto cases = GetParam().damage (state);
    ASSERT_FALSE (cases.empty());

    for (const auto& damaged : cases)
    {
        SCOPED_TRACE (damaged.what);
        ASSERT_EQ (restore (before), Steinberg::kResultTrue);

        const auto result = restore (damaged.bytes);
        const auto values = getParameterValues (plugin.instance);

        if (damaged.mustBeRefused || result != Steinberg::kResultTrue)
        {
            EXPECT_NE (result, Steinberg::kResultTrue);
            EXPECT_TRUE (agree (values, unchanged)) << describe (values);
        }
        else
        {
            EXPECT_TRUE (isUnchangedOrAsSaved (values, unchanged, saved.values)) << describe (values);
        }
    }

    // Whatever came before, a sound state still restores completely.
    ASSERT_EQ (restore (state), Steinberg::kResultTrue);
    EXPECT_TRUE (agree (getParameterValues (plugin.instance), saved.values));
}

INSTANTIATE_TEST_SUITE_P (Host, DamagedComponentState,
                          ::testing::Values (DamageFamily { "TruncatedToEveryLength", truncatedToEveryLength },
                                             DamageFamily { "HeaderLength", withHeaderLength },
                                             DamageFamily { "ChunkSize", withChunkSize },
                                             DamageFamily { "TrailerSize", withTrailerSize },
                                             DamageFamily { "OneFrameBitFlipped", withOneFrameBitFlipped },
                                             DamageFamily { "PresetFile", asDamagedPresetFile },
                                             DamageFamily { "FoundByFuzzing", foundByFuzzing }),
                          [] (const auto& row) { return std::string (row.param.name); });
