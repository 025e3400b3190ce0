#pragma once

#include <filesystem>
#include <vector>

/** A WAV file's samples as float, one vector per channel: 16-bit PCM and 32-bit float, plain or
    extensible, which is what the reference renders come in. Free of JUCE, so a host test built for
    another platform reads them the same way. Throws std::runtime_error on anything else. */
struct WavContents
{
    int sampleRate = 0;
    std::vector<std::vector<float>> channels;
};

WavContents readWavFile (const std::filesystem::path& file);
