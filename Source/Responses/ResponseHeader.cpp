#include "ResponseHeader.h"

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
} // namespace

// JUCE's WAV and AIFF readers follow every chunk length they find in the header: a length
// that runs past the end of the file makes the WAV reader's "LIST" loop spin forever at the
// end of the data, and makes both readers allocate whatever a metadata chunk claims. So every
// chunk the reader visits has to lie inside the file. The WAV reader walks a "LIST" chunk up
// to its padded end; any other chunk may lack its pad byte at the end of the file, as many
// writers leave it out. The WAV reader's constructor also builds a channel layout from each
// "fmt " chunk's channel count, and a count far above ours makes it step outside JUCE's own
// channel table, so that count is checked here, before any reader sees the file.
ResponseHeader readResponseHeader (const juce::MemoryBlock& bytes)
{
    ResponseHeader header;
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (juce::uint64) bytes.getSize();

    if (size < 12)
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
        if (size < 48 || ! hasId (data + 12, "ds64") || read32 (16) < 28)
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

    for (juce::uint64 position = 12; position < containerEnd && position + 8 <= size;)
    {
        const auto* id = data + position;
        auto length = (juce::uint64) read32 (position + 4);
        position += 8;

        if (isRf64 && hasId (id, "data") && rf64DataBytes > 0)
            length = (juce::uint64) rf64DataBytes;

        const auto contentEnd = position + length;
        const auto paddedEnd = isWave ? contentEnd + (length & 1) : contentEnd;
        const auto lacksOnlyItsLastPad = contentEnd == size && ! (isWave && hasId (id, "LIST"));

        if (isWave && hasId (id, "fmt ") && length >= 4 && position + 4 <= size
            && read16 (position + 2) > (int) ImpulseResponseLimits::maximumChannels)
        {
            SoundLayout tooManyChannels;
            tooManyChannels.numChannels = read16 (position + 2);
            header.wave = tooManyChannels;
            header.isSafeToParse = false;
            return header;
        }

        if (isWave && hasId (id, "fmt ") && length >= 16 && position + 16 <= size)
        {
            wave.hasFormat = true;
            wave.formatTag = read16 (position);
            wave.numChannels = read16 (position + 2);
            wave.sampleRate = (double) juce::ByteOrder::littleEndianInt (data + position + 4);
            wave.bitsPerSample = read16 (position + 14);

            // An "extensible" header names its real format in the first two bytes of its sub-format.
            if (wave.formatTag == waveExtensible && length >= 26 && position + 26 <= size)
                wave.formatTag = read16 (position + 24);
        }

        if (isWave && hasId (id, "data"))
        {
            wave.hasData = true;
            wave.dataBytes = (juce::int64) length;
            wave.dataRunsPastTheEnd = contentEnd > size;
        }

        if (paddedEnd > size && ! lacksOnlyItsLastPad)
        {
            header.isSafeToParse = false;
            break;
        }

        position = isWave ? paddedEnd : contentEnd + (contentEnd & 1);
    }

    if (wave.hasFormat && wave.hasData)
        header.wave = wave.toLayout();

    return header;
}
