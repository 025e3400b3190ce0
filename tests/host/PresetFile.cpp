/*
 * Parses a preset file from a copy of all its bytes in memory. The header gives the class ID and
 * the place of the chunk list, and each list entry gives the place of one chunk's data. The two
 * helpers check their range before they read, so a file that is cut short ends in an exception.
 */
#include "PresetFile.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace
{
// All numbers in the file are little-endian.
template <typename Integer>
Integer readLittleEndian (const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    if (offset + sizeof (Integer) > bytes.size())
        throw std::runtime_error ("the preset file ends inside a number");

    std::uint64_t value = 0;

    // Goes from the last byte to the first, as the last is the most significant: 2C 01 gives 0x01,
    // then 0x012C, which is 300.
    for (std::size_t i = sizeof (Integer); i-- > 0;)
        value = (value << 8) | bytes[offset + i];

    return (Integer) value;
}

std::string readText (const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t length)
{
    if (offset + length > bytes.size())
        throw std::runtime_error ("the preset file ends inside a name");

    return { bytes.begin() + (std::ptrdiff_t) offset, bytes.begin() + (std::ptrdiff_t) (offset + length) };
}
}

PresetFile readPresetFile (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);

    if (! stream)
        throw std::runtime_error ("cannot open " + file.string());

    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char> (stream), {} };

    // Header: "VST3", format version, class ID as 32 hex characters, offset of the chunk list.
    if (readText (bytes, 0, 4) != "VST3")
        throw std::runtime_error (file.string() + " is not a VST3 preset file");

    PresetFile preset;
    // Starts at 8, after the four-byte tag and the four-byte version, which is not checked.
    preset.classId = readText (bytes, 8, 32);
    const auto listOffset = readLittleEndian<std::uint64_t> (bytes, 40);

    // Chunk list: "List", number of entries, then per entry its ID, offset and size.
    if (readText (bytes, listOffset, 4) != "List")
        throw std::runtime_error (file.string() + " has no chunk list where its header says");

    const auto numEntries = readLittleEndian<std::uint32_t> (bytes, listOffset + 4);

    for (std::uint32_t i = 0; i < numEntries; ++i)
    {
        // An entry takes 4 + 8 + 8 = 20 bytes, after 8 for "List" and the count. With the list at
        // 1000, entry 2 starts at 1048.
        const auto entry = listOffset + 8 + (std::uint64_t) i * 20;
        const auto id = readText (bytes, entry, 4);
        const auto offset = readLittleEndian<std::uint64_t> (bytes, entry + 4);
        const auto size = readLittleEndian<std::uint64_t> (bytes, entry + 12);

        if (offset + size > bytes.size())
            throw std::runtime_error ("chunk " + id + " of " + file.string() + " runs past its end");

        // If an ID occurs twice, the later chunk replaces the earlier one.
        preset.chunks[id] = { bytes.begin() + (std::ptrdiff_t) offset, bytes.begin() + (std::ptrdiff_t) (offset + size) };
    }

    return preset;
}
