/*
 * Reads an audio file into a float buffer and gives back an empty optional when that fails. The
 * header's length sets the buffer's size, so it is checked before anything is allocated.
 */
#include "ImpulseResponseFile.h"

#include <limits>
#include <new>

namespace
{
// Uncompressed formats store every frame at full size, so their claimed length must fit in
// the file; a lying header must not make us allocate gigabytes and read zeros into them.
bool claimsMoreThanFileHolds (const juce::AudioFormatReader& reader, const juce::File& file)
{
    const auto isUncompressed = reader.getFormatName() == "WAV file" || reader.getFormatName() == "AIFF file";

    if (! isUncompressed || reader.bitsPerSample == 0)
        return false;

    // A stereo 24-bit frame takes 2 * 3 = 6 bytes, so a 6000-byte file may claim 1000 frames but
    // not 1001. The jmax below keeps the divisor from being 0 when a sample has fewer than 8 bits.
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);
    return reader.lengthInSamples > file.getSize() / juce::jmax ((juce::int64) 1, bytesPerFrame);
}
}

std::optional<ImpulseResponse> readImpulseResponseFile (const juce::File& file)
{
    try
    {
        juce::AudioFormatManager formatManager;
        formatManager.registerBasicFormats();

        std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));

        if (reader == nullptr || reader->lengthInSamples <= 0 || claimsMoreThanFileHolds (*reader, file))
            return std::nullopt;

        const auto numChannels = reader->numChannels >= 2 ? 2 : 1;
        // The reader counts in 64 bits but the buffer in int, so a longer file is cut at the int
        // limit.
        const auto numSamples = (int) juce::jmin (reader->lengthInSamples,
                                                  (juce::int64) std::numeric_limits<int>::max());

        auto buffer = std::make_unique<juce::AudioBuffer<float>> (numChannels, numSamples);

        if (! reader->read (buffer.get(), 0, numSamples, 0, true, true))
            return std::nullopt;

        return ImpulseResponse { std::move (buffer), reader->sampleRate };
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}
