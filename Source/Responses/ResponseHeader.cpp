#include "ResponseHeader.h"

#include "CodedStreamHeaders.h"
#include "ImpulseResponseFile.h"

#include <cstring>

namespace
{
bool hasId (const char* bytes, const char* id) noexcept
{
    return std::memcmp (bytes, id, 4) == 0;
}

constexpr int wavePcm = 1, waveFloat = 3, waveExtensible = 0xfffe;

/** The "fmt " and "data" fields of a WAV file as the walk meets them. */
struct WaveFields
{
    bool hasFormat = false, hasData = false;
    int formatTag = 0, numChannels = 0, bitsPerSample = 0;
    double sampleRate = 0.0;
    juce::int64 dataBytes = 0;
    bool dataRunsPastTheEnd = false;

    SoundLayout toLayout() const
    {
        SoundLayout layout;
        layout.samples = formatTag == wavePcm ? SoundLayout::Samples::integer
                       : formatTag == waveFloat ? SoundLayout::Samples::floatingPoint
                                                : SoundLayout::Samples::other;
        layout.bitsPerSample = bitsPerSample;
        layout.numChannels = numChannels;
        layout.sampleRate = sampleRate;

        const auto bytesPerFrame = (juce::int64) numChannels * (bitsPerSample / 8);
        layout.numFrames = bytesPerFrame > 0 ? dataBytes / bytesPerFrame : 0;
        layout.endsBeforeItsSound = dataRunsPastTheEnd;
        return layout;
    }
};

/** The "COMM" and "SSND" chunks of an AIFF file, read as JUCE's reader reads them. */
struct AiffFields
{
    bool hasCommon = false, hasSound = false, knownSamples = false;
    SoundLayout layout;
    juce::int64 statedFrames = 0, dataStart = 0, soundEnd = 0, fileSize = 0;

    // held: the bytes of the chunk that lie in the block read.
    void visit (const char* id, const char* content, juce::uint64 length, juce::uint64 held, juce::uint64 position, juce::uint64 size)
    {
        fileSize = (juce::int64) size;

        if (hasId (id, "COMM") && length >= 18 && held >= 18)
        {
            hasCommon = true;
            layout.numChannels = (int) juce::ByteOrder::bigEndianShort (content);
            statedFrames = (juce::int64) juce::ByteOrder::bigEndianInt (content + 2);
            layout.bitsPerSample = (int) juce::ByteOrder::bigEndianShort (content + 6);
            layout.sampleRate = readExtendedRate (reinterpret_cast<const juce::uint8*> (content + 8));
            layout.samples = SoundLayout::Samples::integer;
            knownSamples = true;

            // AIFF-C names its sample coding after the rate; JUCE copies only these.
            if (length > 18 && held >= 22)
            {
                const auto* coding = content + 18;
                knownSamples = hasId (coding, "NONE") || hasId (coding, "twos") || hasId (coding, "sowt")
                            || hasId (coding, "fl32") || hasId (coding, "FL32");

                if (hasId (coding, "fl32") || hasId (coding, "FL32"))
                    layout.samples = SoundLayout::Samples::floatingPoint;
            }
        }

        if (hasId (id, "SSND") && held >= 4)
        {
            hasSound = true;
            dataStart = (juce::int64) position + 8 + (juce::int64) juce::ByteOrder::bigEndianInt (content);
            soundEnd = juce::jmin ((juce::int64) (position + length), (juce::int64) size);
        }
    }

    // The rate as an 80-bit extended float, taken the way JUCE's reader takes it: 0 for a rate it
    // does not read.
    static double readExtendedRate (const juce::uint8* bytes)
    {
        if ((bytes[0] & 0x80) != 0 || bytes[0] <= 0x3f || bytes[0] > 0x40 || (bytes[0] == 0x40 && bytes[1] > 0x1c))
            return 0.0;

        return (double) (juce::ByteOrder::bigEndianInt (bytes + 2) >> (16414 - juce::ByteOrder::bigEndianShort (bytes)));
    }

    juce::int64 sampleBytesInFile() const    { return juce::jmax ((juce::int64) 0, fileSize - dataStart); }

    std::optional<SoundLayout> toLayout() const
    {
        if (! knownSamples)
            return std::nullopt;   // the reader has the only word on a coding it may not read

        auto sound = layout;
        const auto bytesPerFrame = (juce::int64) sound.numChannels * (sound.bitsPerSample / 8);
        const auto framesHeld = bytesPerFrame > 0 ? juce::jmax ((juce::int64) 0, soundEnd - dataStart) / bytesPerFrame : 0;
        sound.numFrames = statedFrames;
        sound.endsBeforeItsSound = statedFrames > framesHeld;
        return sound;
    }
};

// JUCE's WAV and AIFF readers follow every chunk length they find in the header: a length
// that runs past the end of the file makes the WAV reader's "LIST" loop spin forever at the
// end of the data, and makes both readers allocate whatever a metadata chunk claims. So every
// chunk the reader visits has to lie inside the file. The WAV reader walks a "LIST" chunk up
// to its padded end; any other chunk may lack its pad byte at the end of the file, as many
// writers leave it out. The WAV reader's constructor also builds a channel layout from each
// "fmt " chunk's channel count, and a count far above ours makes it step outside JUCE's own
// channel table, so that count is checked here, before any reader sees the file.
//
// Only the first block is read; the lengths are held against the file's real size, so a look at
// the header alone tells the same as the whole file, for every chunk the first block holds.
ResponseHeader readChunkedHeader (const ResponseFileBytes& bytes)
{
    ResponseHeader header;
    const auto* data = static_cast<const char*> (bytes.start.getData());
    const auto available = (juce::uint64) bytes.start.getSize();
    const auto size = (juce::uint64) bytes.fileSize;

    if (available < 12)
        return header;   // no container: the readers refuse it on their own

    const auto isRiff = hasId (data, "RIFF") && hasId (data + 8, "WAVE");
    const auto isRf64 = hasId (data, "RF64") && hasId (data + 8, "WAVE");
    const auto isAiff = hasId (data, "FORM") && (hasId (data + 8, "AIFF") || hasId (data + 8, "AIFC"));
    const auto isWave = isRiff || isRf64;

    if (! (isWave || isAiff))
        return header;

    header.container = isWave ? ResponseHeader::Container::wave : ResponseHeader::Container::aiff;

    // RIFF sizes are little-endian and pad each chunk to an even length; AIFF sizes are
    // big-endian and pad each chunk to an even position.
    const auto read16 = [&] (juce::uint64 offset) { return (int) juce::ByteOrder::littleEndianShort (data + offset); };
    const auto read32 = [&] (juce::uint64 offset)
    {
        return isWave ? juce::ByteOrder::littleEndianInt (data + offset) : juce::ByteOrder::bigEndianInt (data + offset);
    };

    // The walk ends where the reader's walk ends: at the container's own end or the file's.
    const auto aiffLength = (juce::int32) read32 (4);
    auto containerEnd = isAiff ? (aiffLength > 0 ? 8 + (juce::uint64) aiffLength : 0)
                               : 8 + (juce::uint64) read32 (4);
    juce::int64 rf64DataBytes = 0;

    if (isRf64)
    {
        // The real sizes live in a "ds64" chunk that must come first; without one the reader
        // visits no chunk at all.
        if (available < 48 || ! hasId (data + 12, "ds64") || read32 (16) < 28)
            return header;

        containerEnd = 8 + juce::ByteOrder::littleEndianInt64 (data + 20);
        rf64DataBytes = (juce::int64) juce::ByteOrder::littleEndianInt64 (data + 28);

        if (rf64DataBytes > (juce::int64) size)
        {
            header.isSafeToParse = false;
            return header;
        }
    }

    WaveFields wave;
    AiffFields aiff;

    for (juce::uint64 position = 12; position < containerEnd && position + 8 <= available;)
    {
        const auto* id = data + position;
        auto length = (juce::uint64) read32 (position + 4);
        position += 8;

        if (isRf64 && hasId (id, "data") && rf64DataBytes > 0)
            length = (juce::uint64) rf64DataBytes;

        const auto contentEnd = position + length;
        const auto paddedEnd = isWave ? contentEnd + (length & 1) : contentEnd;
        const auto lacksOnlyItsLastPad = contentEnd == size && ! (isWave && hasId (id, "LIST"));

        if (isWave && hasId (id, "fmt ") && length >= 4 && position + 4 <= available
            && read16 (position + 2) > (int) ImpulseResponseLimits::maximumChannels)
        {
            SoundLayout tooManyChannels;
            tooManyChannels.numChannels = read16 (position + 2);
            header.sound = tooManyChannels;
            header.isSafeToParse = false;
            return header;
        }

        if (isWave && hasId (id, "fmt ") && length >= 16 && position + 16 <= available)
        {
            wave.hasFormat = true;
            wave.formatTag = read16 (position);
            wave.numChannels = read16 (position + 2);
            wave.sampleRate = (double) juce::ByteOrder::littleEndianInt (data + position + 4);
            wave.bitsPerSample = read16 (position + 14);

            // An "extensible" header names its real format in the first two bytes of its sub-format.
            if (wave.formatTag == waveExtensible && length >= 26 && position + 26 <= available)
                wave.formatTag = read16 (position + 24);
        }

        if (isWave && hasId (id, "data"))
        {
            wave.hasData = true;
            wave.dataBytes = (juce::int64) length;
            wave.dataRunsPastTheEnd = contentEnd > size;
            header.sampleBytesInFile = (juce::int64) (size - position);
        }

        if (isAiff)
            aiff.visit (id, data + position, length, juce::jmin ((juce::uint64) length, available - juce::jmin (available, position)),
                        position, size);

        if (paddedEnd > size && ! lacksOnlyItsLastPad)
        {
            header.isSafeToParse = false;
            break;
        }

        position = isWave ? paddedEnd : contentEnd + (contentEnd & 1);
    }

    if (wave.hasFormat && wave.hasData)
        header.sound = wave.toLayout();

    if (aiff.hasCommon && aiff.hasSound)
    {
        header.sound = aiff.toLayout();
        header.sampleBytesInFile = aiff.sampleBytesInFile();
    }

    return header;
}

} // namespace

//==============================================================================
ResponseHeader readResponseHeader (const ResponseFileBytes& bytes)
{
    if (auto header = readChunkedHeader (bytes); header.container != ResponseHeader::Container::none)
        return header;

    if (auto header = readFlacHeader (bytes); header.container != ResponseHeader::Container::none)
        return header;

    return readOggVorbisHeader (bytes);
}

ResponseHeader readResponseHeader (const juce::MemoryBlock& wholeFile)
{
    return readResponseHeader ({ wholeFile, wholeFile, (juce::int64) wholeFile.getSize() });
}
