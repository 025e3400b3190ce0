#include "ImpulseResponseFile.h"

#include "RegularFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
using Limits = ImpulseResponseLimits;

bool hasId (const char* bytes, const char* id) noexcept
{
    return std::memcmp (bytes, id, 4) == 0;
}

// JUCE's WAV and AIFF readers follow every chunk length they find in the header: a length
// that runs past the end of the file makes the WAV reader's "LIST" loop spin forever at the
// end of the data, and makes both readers allocate whatever a metadata chunk claims. So every
// chunk the reader visits has to lie inside the file. The WAV reader walks a "LIST" chunk up
// to its padded end; any other chunk may lack its pad byte at the end of the file, as many
// writers leave it out. The WAV reader's constructor also builds a channel layout from the
// "fmt " chunk's channel count, and a count far above ours makes it step outside JUCE's own
// channel table, so that count is checked here, before any reader sees the file.
bool headerIsSafeToParse (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (juce::uint64) bytes.getSize();

    if (size < 12)
        return true;   // no container: the readers refuse it on their own

    const auto isRiff = hasId (data, "RIFF") && hasId (data + 8, "WAVE");
    const auto isRf64 = hasId (data, "RF64") && hasId (data + 8, "WAVE");
    const auto isAiff = hasId (data, "FORM") && (hasId (data + 8, "AIFF") || hasId (data + 8, "AIFC"));
    const auto isWave = isRiff || isRf64;

    if (! (isWave || isAiff))
        return true;

    // RIFF sizes are little-endian and pad each chunk to an even length; AIFF sizes are
    // big-endian and pad each chunk to an even position.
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
            return true;

        containerEnd = 8 + juce::ByteOrder::littleEndianInt64 (data + 20);
        rf64DataBytes = (juce::int64) juce::ByteOrder::littleEndianInt64 (data + 28);

        if (rf64DataBytes > (juce::int64) size)
            return false;
    }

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

        if (paddedEnd > size && ! lacksOnlyItsLastPad)
            return false;

        if (isWave && hasId (id, "fmt ") && length >= 4 && position + 4 <= size
            && juce::ByteOrder::littleEndianShort (data + position + 2) > Limits::maximumChannels)
            return false;

        position = isWave ? paddedEnd : contentEnd + (contentEnd & 1);
    }

    return true;
}

// WAV and AIFF store whole frames of 8, 16, 24 or 32-bit samples, and JUCE copies nothing
// else: any other size would leave the buffer unwritten. Their claimed length must also fit in
// the file, or a lying header would make us read silence into a buffer of its size.
bool framesAreReadable (const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    const auto formatName = reader.getFormatName();

    if (formatName != "WAV file" && formatName != "AIFF file")
        return true;   // the compressed formats decode into whole samples themselves

    const auto bits = reader.bitsPerSample;
    const auto knownSampleSize = bits == 8 || bits == 16 || bits == 24 || bits == 32;

    if (! knownSampleSize || (reader.usesFloatingPointData && bits != 32))
        return false;

    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (bits / 8);
    return reader.lengthInSamples <= fileBytes / bytesPerFrame;
}

bool isUsable (const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    // One frame of a channel count this small always fits the WAV and AIFF readers' read
    // buffer; thousands of channels would make them read zero frames per pass, for ever.
    return reader.numChannels >= 1 && reader.numChannels <= Limits::maximumChannels
        && reader.sampleRate >= Limits::minimumSampleRate && reader.sampleRate <= Limits::maximumSampleRate
        && reader.lengthInSamples > 0
        && (double) reader.lengthInSamples <= Limits::maximumSeconds * reader.sampleRate
        && framesAreReadable (reader, fileBytes);
}

// A float file can hold NaN or infinity, and one such sample would turn the normalised
// response, and every block after it, into NaN.
bool allSamplesAreFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        if (! std::all_of (samples, samples + buffer.getNumSamples(), [] (float sample) { return std::isfinite (sample); }))
            return false;
    }

    return true;
}
}

std::optional<ImpulseResponse> readImpulseResponseFile (const juce::File& file)
{
    try
    {
        // The whole file is read once and parsed from memory, so it cannot change between the
        // checks and the read; a response within the limits is a few megabytes at most. Only a
        // regular file is read, and never past the limit: a FIFO under a cabinet's name would
        // hold this thread until something wrote to it, and /dev/zero would fill the memory.
        auto contents = readRegularFileUpTo (file, Limits::maximumFileBytes);

        if (! contents.accepted || ! headerIsSafeToParse (contents.bytes))
            return std::nullopt;

        const auto& bytes = contents.bytes;

        juce::AudioFormatManager formatManager;
        formatManager.registerBasicFormats();
        auto* format = formatManager.findFormatForFileExtension (file.getFileExtension());

        if (format == nullptr)
            return std::nullopt;

        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new juce::MemoryInputStream (bytes, false), true));

        if (reader == nullptr || ! isUsable (*reader, (juce::int64) bytes.getSize()))
            return std::nullopt;

        const auto numChannels = reader->numChannels >= 2 ? 2 : 1;
        const auto numSamples = (int) reader->lengthInSamples;

        auto buffer = std::make_unique<juce::AudioBuffer<float>> (numChannels, numSamples);

        if (! reader->read (buffer.get(), 0, numSamples, 0, true, true) || ! allSamplesAreFinite (*buffer))
            return std::nullopt;

        return ImpulseResponse { std::move (buffer), reader->sampleRate };
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

bool fitsAtProcessingRate (const ImpulseResponse& response, double processingRate) noexcept
{
    const auto resampledLength = (double) response.buffer->getNumSamples() * processingRate / response.sampleRate;
    return resampledLength <= Limits::maximumProcessingSamples;
}
