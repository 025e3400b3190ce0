#include "CodedStreamHeaders.h"

#include <array>
#include <cstring>

namespace
{
using Container = ResponseHeader::Container;

bool startsWith (const juce::MemoryBlock& block, size_t offset, const char* text) noexcept
{
    const auto length = std::strlen (text);
    return offset + length <= block.getSize() && std::memcmp (static_cast<const char*> (block.getData()) + offset, text, length) == 0;
}

const juce::uint8* bytesOf (const juce::MemoryBlock& block) noexcept
{
    return static_cast<const juce::uint8*> (block.getData());
}

//==============================================================================
// An ID3v2 tag in front of the stream, as some taggers write: "ID3", version, flags, then its
// size in four 7-bit bytes, not counting its 10-byte header or its footer.
size_t skipId3Tag (const juce::MemoryBlock& start) noexcept
{
    if (! startsWith (start, 0, "ID3") || start.getSize() < 10)
        return 0;

    const auto* tag = bytesOf (start);
    const auto size = ((size_t) (tag[6] & 0x7f) << 21) | ((size_t) (tag[7] & 0x7f) << 14)
                    | ((size_t) (tag[8] & 0x7f) << 7) | (size_t) (tag[9] & 0x7f);
    const auto hasFooter = (tag[5] & 0x10) != 0;
    return 10 + size + (hasFooter ? 10 : 0);
}

//==============================================================================
// Ogg's page checksum: CRC-32 with the polynomial 0x04c11db7, no reflection, starting from 0,
// over the whole page with its own checksum field read as zero.
constexpr std::array<juce::uint32, 256> makeOggCrcTable()
{
    std::array<juce::uint32, 256> table {};

    for (juce::uint32 i = 0; i < 256; ++i)
    {
        auto value = i << 24;

        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) != 0 ? (value << 1) ^ 0x04c11db7u : value << 1;

        table[i] = value;
    }

    return table;
}

constexpr auto oggCrcTable = makeOggCrcTable();
constexpr size_t oggPageHeaderBytes = 27, oggChecksumOffset = 22;

bool hasMatchingChecksum (const juce::uint8* page, size_t pageBytes) noexcept
{
    juce::uint32 crc = 0;

    for (size_t i = 0; i < pageBytes; ++i)
    {
        const auto byte = i >= oggChecksumOffset && i < oggChecksumOffset + 4 ? (juce::uint8) 0 : page[i];
        crc = (crc << 8) ^ oggCrcTable[((crc >> 24) ^ byte) & 0xff];
    }

    return crc == juce::ByteOrder::littleEndianInt (page + oggChecksumOffset);
}

/** The length of the page starting at offset, when its header and segment table lie in the block. */
std::optional<size_t> oggPageLength (const juce::MemoryBlock& block, size_t offset) noexcept
{
    if (! startsWith (block, offset, "OggS") || offset + oggPageHeaderBytes > block.getSize())
        return std::nullopt;

    const auto* page = bytesOf (block) + offset;
    const size_t numSegments = page[26];

    if (page[4] != 0 || offset + oggPageHeaderBytes + numSegments > block.getSize())
        return std::nullopt;

    auto length = oggPageHeaderBytes + numSegments;

    for (size_t segment = 0; segment < numSegments; ++segment)
        length += page[oggPageHeaderBytes + segment];

    return length;
}

struct LastOggPage
{
    juce::int64 granulePosition = 0;
    bool endsTheFile = false, endsTheStream = false;
};

// Looked for from the end: the last page whose checksum holds. A page cut short, or bytes after
// the last whole page, leave the file ending somewhere else.
std::optional<LastOggPage> findLastOggPage (const juce::MemoryBlock& end) noexcept
{
    for (auto offset = end.getSize(); offset-- > 0;)
    {
        const auto length = oggPageLength (end, offset);

        if (! length.has_value() || offset + *length > end.getSize() || ! hasMatchingChecksum (bytesOf (end) + offset, *length))
            continue;

        const auto* page = bytesOf (end) + offset;
        constexpr juce::uint8 endOfStreamFlag = 0x04;
        return LastOggPage { (juce::int64) juce::ByteOrder::littleEndianInt64 (page + 6),
                             offset + *length == end.getSize(), (page[5] & endOfStreamFlag) != 0 };
    }

    return std::nullopt;
}
} // namespace

//==============================================================================
ResponseHeader readFlacHeader (const ResponseFileBytes& bytes)
{
    ResponseHeader header;
    const auto mark = skipId3Tag (bytes.start);

    if (! startsWith (bytes.start, mark, "fLaC"))
        return header;

    header.container = Container::flac;

    // The first metadata block is the stream information: type 0, 34 bytes.
    constexpr size_t streamInfoBytes = 34;
    const auto block = mark + 4;

    if (block + 4 + streamInfoBytes > bytes.start.getSize() || (bytesOf (bytes.start)[block] & 0x7f) != 0)
        return header;

    // 20 bits of rate, 3 of channels - 1, 5 of bits per sample - 1 and 36 of frames.
    const auto fields = juce::ByteOrder::bigEndianInt64 (bytesOf (bytes.start) + block + 4 + 10);
    const auto numFrames = (juce::int64) (fields & 0xfffffffffULL);

    if (numFrames == 0)
        return header;   // a length the encoder did not know when it wrote the header

    SoundLayout sound;
    sound.samples = SoundLayout::Samples::decoded;
    sound.sampleRate = (double) (fields >> 44);
    sound.numChannels = (int) ((fields >> 41) & 7) + 1;
    sound.bitsPerSample = (int) ((fields >> 36) & 31) + 1;
    sound.numFrames = numFrames;
    header.sound = sound;
    return header;
}

ResponseHeader readOggVorbisHeader (const ResponseFileBytes& bytes)
{
    ResponseHeader header;
    const auto firstPage = oggPageLength (bytes.start, 0);

    if (! firstPage.has_value())
        return header;

    // The identification packet starts the first page: type 1, "vorbis", version, channels, rate.
    const auto packet = oggPageHeaderBytes + bytesOf (bytes.start)[26];

    if (! startsWith (bytes.start, packet, "\x01vorbis") || packet + 16 > bytes.start.getSize())
        return header;

    header.container = Container::ogg;

    SoundLayout sound;
    sound.samples = SoundLayout::Samples::decoded;
    sound.bitsPerSample = 16;
    sound.numChannels = bytesOf (bytes.start)[packet + 11];
    sound.sampleRate = (double) juce::ByteOrder::littleEndianInt (bytesOf (bytes.start) + packet + 12);

    const auto lastPage = findLastOggPage (bytes.end);
    sound.numFrames = lastPage.has_value() ? lastPage->granulePosition : 0;
    sound.endsBeforeItsSound = ! lastPage.has_value() || ! lastPage->endsTheFile || ! lastPage->endsTheStream;
    header.sound = sound;
    return header;
}
