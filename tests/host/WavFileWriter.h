#pragma once

#include <filesystem>
#include <vector>

/** Writes a mono 24-bit PCM WAV file, the format the plug-in's impulse responses come in.
    Samples are clipped to the range -1 to 1. Throws std::runtime_error when it cannot write. */
void writeMono24BitWavFile (const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);
