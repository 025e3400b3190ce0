#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

/** An impulse response read from a file: at most two channels, at the file's own rate. */
struct ImpulseResponse
{
    std::unique_ptr<juce::AudioBuffer<float>> buffer;
    double sampleRate = 0.0;
};

/** Reads a file that any of JUCE's basic formats understands. Nothing for a missing file, a
    folder, an unknown or empty file, a header that claims more audio than the file holds, a
    buffer that cannot be allocated, or a failed read. Never throws. */
std::optional<ImpulseResponse> readImpulseResponseFile (const juce::File& file);
