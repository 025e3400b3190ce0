/*
 * Recognises non-WAV responses by name and turns a decoded response into WAV bytes held in memory,
 * without touching the disk.
 */
#include "ResponseDecoding.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// The formats JUCE's basic readers take besides WAV; the loader picks its reader by the name.
constexpr const char* otherFormatExtensions[] { ".aif", ".aiff", ".flac", ".ogg" };
} // namespace

// Ignores case, so "cab.FLAC" matches; a name without an extension does not.
bool isOtherResponseFormat (const juce::File& file)
{
    for (const auto* extension : otherFormatExtensions)
        if (file.getFileExtension().equalsIgnoreCase (extension))
            return true;

    return false;
}

// response.buffer must not be null, as it is dereferenced unchecked.
BoundedFileContents encodeAsWavFile (const ImpulseResponse& response)
{
    BoundedFileContents contents;
    const auto& buffer = *response.buffer;
    auto* stream = new juce::MemoryOutputStream (contents.bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream, response.sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
    {
        // The writer owns the stream only once it has been created.
        delete stream;
        return contents;
    }

    contents.accepted = writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    writer.reset();   // completes the header
    // Read after the reset, because destroying the stream trims the block to the bytes written.
    contents.bytesRead = (juce::int64) contents.bytes.getSize();
    return contents;
}
