#include "ResponseDecoding.h"

#include "ImpulseResponseFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
struct OtherFormat
{
    const char* extension;
    const char* name;
};

// The formats JUCE's basic readers take besides WAV; the loader picks its reader by the name.
constexpr OtherFormat otherFormats[] {
    { ".aif",  "AIFF" },
    { ".aiff", "AIFF" },
    { ".flac", "FLAC" },
    { ".ogg",  "Ogg Vorbis" },
};

const OtherFormat* findOtherFormat (const juce::File& file)
{
    for (const auto& format : otherFormats)
        if (file.getFileExtension().equalsIgnoreCase (format.extension))
            return &format;

    return nullptr;
}
} // namespace

bool isOtherResponseFormat (const juce::File& file)
{
    return findOtherFormat (file) != nullptr;
}

juce::String findWhyOtherFormatIsRefused (const juce::File& file)
{
    const auto* format = findOtherFormat (file);

    if (format == nullptr)
        return "Not used: not a WAV, AIFF, FLAC or Ogg Vorbis file";

    using Limits = ImpulseResponseLimits;

    if (! readImpulseResponseFile (file).has_value())
        return "Not used: this " + juce::String (format->name) + " file is damaged, or is not 1 to "
             + juce::String (Limits::maximumChannels) + " channels at 8 to 384 kHz lasting up to "
             + juce::String ((int) Limits::maximumSeconds) + " s";

    return {};
}

BoundedFileContents readResponseAsWav (const juce::File& file)
{
    if (! isOtherResponseFormat (file))
        return readRegularFileUpTo (file, ImpulseResponseLimits::maximumFileBytes);

    BoundedFileContents contents;
    const auto response = readImpulseResponseFile (file);

    if (! response.has_value())
        return contents;

    const auto& buffer = *response->buffer;
    auto* stream = new juce::MemoryOutputStream (contents.bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream, response->sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
    {
        delete stream;
        return contents;
    }

    contents.accepted = writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    writer.reset();   // completes the header
    contents.bytesRead = (juce::int64) contents.bytes.getSize();
    return contents;
}
