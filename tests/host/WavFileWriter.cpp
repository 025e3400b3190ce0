/*
 * Writes the file front to back in a single pass: RIFF header, format chunk, data chunk. The sizes
 * in the headers are worked out from the sample count beforehand, so nothing has to be patched
 * afterwards.
 */
#include "WavFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace
{
constexpr int bytesPerSample = 3;

// RIFF stores every number little-endian, whatever the machine does.
void writeLittleEndian (std::ofstream& out, std::uint32_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        out.put ((char) ((value >> (8 * i)) & 0xff));
}

void writeTag (std::ofstream& out, std::string_view tag)
{
    out.write (tag.data(), (std::streamsize) tag.size());
}
}

void writeMono24BitWavFile (const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate)
{
    std::ofstream out (file, std::ios::binary);

    const auto dataSize = (std::uint32_t) (samples.size() * bytesPerSample);
    constexpr std::uint32_t formatChunkSize = 16;

    writeTag (out, "RIFF");
    // Counts what follows this field: "WAVE", the format chunk and the data chunk, each with its
    // 8-byte header. With 100 samples that is 4 + 24 + 308 = 336.
    writeLittleEndian (out, 4 + (8 + formatChunkSize) + (8 + dataSize), 4);
    writeTag (out, "WAVE");

    writeTag (out, "fmt ");
    writeLittleEndian (out, formatChunkSize, 4);
    writeLittleEndian (out, 1, 2);                                               // integer PCM
    writeLittleEndian (out, 1, 2);                                               // one channel
    writeLittleEndian (out, (std::uint32_t) sampleRate, 4);
    writeLittleEndian (out, (std::uint32_t) (sampleRate * bytesPerSample), 4);   // bytes per second
    writeLittleEndian (out, bytesPerSample, 2);                                  // bytes per frame
    writeLittleEndian (out, 8 * bytesPerSample, 2);

    writeTag (out, "data");
    writeLittleEndian (out, dataSize, 4);

    constexpr float fullScale = 8388607.0f;

    for (const auto sample : samples)
    {
        // Clamping comes first, because a larger value would not fit in three bytes. The scale is
        // symmetric: -1 becomes -8388607, and 0.5 rounds to 4194304.
        const auto value = (std::int32_t) std::lround (std::clamp (sample, -1.0f, 1.0f) * fullScale);
        // The low three bytes of the two's complement value are the 24-bit sample, so -1 is stored
        // as ff ff ff.
        writeLittleEndian (out, (std::uint32_t) value, bytesPerSample);
    }

    if (! out)
        throw std::runtime_error ("cannot write " + file.string());
}
