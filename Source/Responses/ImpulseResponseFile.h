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

/** What a usable cabinet response is. A real one lasts well under a second at 44.1 to 192 kHz;
    the limits leave generous room around that, and keep a damaged header from making the reader
    spin, or the convolution resample a response into gigabytes. */
struct ImpulseResponseLimits
{
    static constexpr unsigned int maximumChannels = 8;    // only the first two are used
    static constexpr double minimumSampleRate = 8000.0;
    static constexpr double maximumSampleRate = 384000.0;
    static constexpr double maximumSeconds = 4.0;
    static constexpr juce::int64 maximumFileBytes = 64 << 20;

    /** The longest response the convolution is given, in samples at the processing rate. */
    static constexpr double maximumProcessingSamples = maximumSeconds * maximumSampleRate;
};

/** Reads a file that any of JUCE's basic formats understands. Nothing for a missing file,
    anything but a regular file (a folder, a FIFO, a device), an unknown or empty file, a file whose header lies about its contents or breaks the
    limits above, a response with a sample that is not a finite number, a buffer that cannot be
    allocated, or a failed read. Never throws. */
std::optional<ImpulseResponse> readImpulseResponseFile (const juce::File& file);

/** Whether the response, resampled to the processing rate, stays within the longest response
    the convolution is given. A response that does not is treated like an unreadable file. */
bool fitsAtProcessingRate (const ImpulseResponse& response, double processingRate) noexcept;
