/*
 * Loads a whole WAV file into memory and walks its chunks until it meets the samples, which it
 * splits from interleaved frames into one float vector per channel. The format chunk has to come
 * before the data chunk, because its fields decide how the samples are decoded. Numbers go through
 * readLittleEndian, whose bounds check turns a truncated header into an exception.
 */
#include "WavFileReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace
{
std::uint32_t readLittleEndian (const std::vector<char>& bytes, size_t offset, size_t size)
{
    if (offset + size > bytes.size())
        throw std::runtime_error ("the WAV file ends inside a header");

    std::uint32_t value = 0;

    // The cast to unsigned char keeps bytes from 0x80 up from spreading their sign into the higher
    // bits: 0x44 0xac gives 0xac44, or 44100.
    for (size_t i = 0; i < size; ++i)
        value |= (std::uint32_t) (unsigned char) bytes[offset + i] << (8 * i);

    return value;
}
}

WavContents readWavFile (const std::filesystem::path& file)
{
    std::ifstream in (file, std::ios::binary);

    if (! in)
        throw std::runtime_error ("cannot read " + file.string());

    const std::vector<char> bytes { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };

    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error (file.string() + " is not a WAV file");

    WavContents contents;
    std::uint32_t format = 0, numChannels = 0, bitsPerSample = 0;

    for (size_t chunk = 12; chunk + 8 <= bytes.size();)
    {
        const auto chunkSize = (size_t) readLittleEndian (bytes, chunk + 4, 4);
        const auto body = chunk + 8;

        if (std::memcmp (bytes.data() + chunk, "fmt ", 4) == 0)
        {
            format = readLittleEndian (bytes, body, 2);
            numChannels = readLittleEndian (bytes, body + 2, 2);
            contents.sampleRate = (int) readLittleEndian (bytes, body + 4, 4);
            bitsPerSample = readLittleEndian (bytes, body + 14, 2);

            if (format == 0xfffe)   // extensible: the sub-format's first two bytes are the format
                format = readLittleEndian (bytes, body + 24, 2);
        }
        else if (std::memcmp (bytes.data() + chunk, "data", 4) == 0)
        {
            const bool isFloat = format == 3 && bitsPerSample == 32;
            const bool isPcm16 = format == 1 && bitsPerSample == 16;

            // The channel count is still zero if no format chunk came first, so that order is
            // refused here, before the division below.
            if (numChannels == 0 || ! (isFloat || isPcm16) || body + chunkSize > bytes.size())
                throw std::runtime_error (file.string() + " holds samples this reader does not know");

            const auto bytesPerSample = (size_t) bitsPerSample / 8;
            // An incomplete last frame is dropped: 10 bytes of 16-bit stereo make two frames.
            const auto numFrames = chunkSize / (bytesPerSample * numChannels);
            contents.channels.assign (numChannels, std::vector<float> (numFrames));

            for (size_t frame = 0; frame < numFrames; ++frame)
            {
                for (size_t channel = 0; channel < numChannels; ++channel)
                {
                    const auto offset = body + (frame * numChannels + channel) * bytesPerSample;
                    const auto raw = readLittleEndian (bytes, offset, bytesPerSample);
                    auto& sample = contents.channels[channel][frame];

                    // A float is copied as a bit pattern, not converted. PCM passes through
                    // int16_t to regain its sign, so 0x8000 becomes -32768 and then -1.0.
                    if (isFloat)
                        std::memcpy (&sample, &raw, sizeof (float));
                    else
                        sample = (float) (std::int16_t) raw / 32768.0f;
                }
            }

            return contents;
        }

        // Chunks start at even offsets, so a 5-byte body is followed by one padding byte that its
        // size leaves out.
        chunk = body + chunkSize + (chunkSize & 1);
    }

    throw std::runtime_error (file.string() + " has no samples");
}
