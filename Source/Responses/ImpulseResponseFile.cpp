#include "ImpulseResponseFile.h"

#include "RegularFile.h"
#include "ResponseHeader.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
using Limits = ImpulseResponseLimits;

juce::String withoutTrailingZeros (double value, int decimals)
{
    auto text = juce::String (value, decimals);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}

juce::String kiloHertz (double rate)      { return withoutTrailingZeros (rate / 1000.0, 3); }
juce::String describeRate (double rate)   { return kiloHertz (rate) + " kHz"; }

ResponseFileCheck refuse (ResponseRefusal refusal, const juce::String& reason)
{
    return { refusal, reason, std::nullopt };
}

// The limits a sound must keep, in the order a player is told about them; the same words
// whether the header said it or a format reader did.
std::optional<ResponseFileCheck> findLayoutRefusal (const SoundLayout& layout)
{
    using Samples = SoundLayout::Samples;

    if (layout.numChannels < 1 || layout.numChannels > (int) Limits::maximumChannels)
        return refuse (ResponseRefusal::channelCount, "Not used: " + juce::String (layout.numChannels)
                                                      + " channels; a response may have 1 to " + juce::String (Limits::maximumChannels));

    if (layout.sampleRate < Limits::minimumSampleRate || layout.sampleRate > Limits::maximumSampleRate)
        return refuse (ResponseRefusal::sampleRate, "Not used: " + describeRate (layout.sampleRate) + "; a response needs "
                                                    + kiloHertz (Limits::minimumSampleRate) + " to " + describeRate (Limits::maximumSampleRate));

    // WAV and AIFF store whole frames of 8, 16, 24 or 32-bit samples, and JUCE copies nothing
    // else: any other size would leave the buffer unwritten.
    const auto bits = layout.bitsPerSample;
    const auto knownSize = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const auto copied = layout.samples == Samples::decoded
                     || (layout.samples == Samples::integer && knownSize)
                     || (layout.samples == Samples::floatingPoint && bits == 32);

    if (! copied)
        return refuse (ResponseRefusal::sampleFormat, "Not used: " + juce::String (bits) + "-bit "
                                                      + (layout.samples == Samples::floatingPoint ? "float " : "")
                                                      + "samples; a response needs 8, 16, 24 or 32-bit samples, or 32-bit float");

    // A lying header would make us read silence into a buffer of the size it claims.
    if (layout.endsBeforeItsSound)
        return refuse (ResponseRefusal::endsBeforeItsSound, "Not used: the file ends before its sound does");

    if (layout.numFrames <= 0)
        return refuse (ResponseRefusal::noSound, "Not used: the file holds no sound");

    if (const auto seconds = (double) layout.numFrames / layout.sampleRate; seconds > Limits::maximumSeconds)
        return refuse (ResponseRefusal::tooLong, "Not used: " + juce::String (std::ceil (seconds * 10.0) / 10.0, 1)
                                                 + " s long; a response may last " + withoutTrailingZeros (Limits::maximumSeconds, 1) + " s");

    return std::nullopt;
}

SoundLayout layoutOf (const juce::AudioFormatReader& reader, juce::int64 fileBytes)
{
    const auto formatName = reader.getFormatName();
    const auto storesFrames = formatName == "WAV file" || formatName == "AIFF file";

    SoundLayout layout;
    layout.samples = ! storesFrames                   ? SoundLayout::Samples::decoded
                   : reader.usesFloatingPointData     ? SoundLayout::Samples::floatingPoint
                                                      : SoundLayout::Samples::integer;
    layout.bitsPerSample = (int) reader.bitsPerSample;
    layout.numChannels = (int) reader.numChannels;
    layout.sampleRate = reader.sampleRate;
    layout.numFrames = reader.lengthInSamples;

    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);
    layout.endsBeforeItsSound = storesFrames && bytesPerFrame > 0 && reader.lengthInSamples > fileBytes / bytesPerFrame;
    return layout;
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

// What can be told from the file system alone, before a byte is read.
std::optional<ResponseFileCheck> findFileRefusal (const juce::File& file)
{
    if (file.isDirectory())
        return refuse (ResponseRefusal::folder, "Not used: a folder, not a file");

    if (! file.exists())
        return refuse (ResponseRefusal::missing, "Not used: the file is no longer there");

    // A pipe or a device would block the reader, or never end.
    if (! isRegularFile (file))
        return refuse (ResponseRefusal::notAnOrdinaryFile, "Not used: not an ordinary file");

    if (file.getSize() > Limits::maximumFileBytes)
        return refuse (ResponseRefusal::tooManyBytes, "Not used: " + juce::String (file.getSize() / (1 << 20))
                                                      + " MB; a response file may have " + juce::String (Limits::maximumFileBytes / (1 << 20)) + " MB at most");

    if (! file.hasReadAccess())
        return refuse (ResponseRefusal::notPermitted, "Not used: this file cannot be read (its permissions do not allow it)");

    return std::nullopt;
}

ResponseFileCheck checkWithFormat (const juce::File& file, juce::AudioFormat* format, double processingRate)
{
    if (auto refused = findFileRefusal (file))
        return std::move (*refused);

    // The whole file is read once and parsed from memory, so it cannot change between the
    // checks and the read; a response within the limits is a few megabytes at most. Only a
    // regular file is read, and never past the limit: a FIFO put in the file's place by now
    // would hold this thread until something wrote to it, and /dev/zero would fill the memory.
    const auto contents = readRegularFileUpTo (file, Limits::maximumFileBytes);

    if (! contents.accepted)
        return refuse (ResponseRefusal::unreadable, "Not used: this file cannot be read");

    const auto& bytes = contents.bytes;
    const auto header = readResponseHeader (bytes);
    const auto readsWav = format != nullptr && format->getFormatName() == "WAV file";

    if (format == nullptr || (readsWav && header.container != ResponseHeader::Container::wave))
        return refuse (ResponseRefusal::notWav, "Not used: not a WAV file");

    const auto damaged = [] { return refuse (ResponseRefusal::damagedHeader, "Not used: the WAV file is damaged"); };

    if (header.wave.has_value())
        if (auto refused = findLayoutRefusal (*header.wave))
            return std::move (*refused);

    if (! header.isSafeToParse || (readsWav && ! header.wave.has_value()))
        return damaged();

    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new juce::MemoryInputStream (bytes, false), true));

    if (reader == nullptr)
        return header.container == ResponseHeader::Container::none ? refuse (ResponseRefusal::notWav, "Not used: not a WAV file")
                                                                   : damaged();

    // The reader has the last word on what the header says: it is what plays.
    if (auto refused = findLayoutRefusal (layoutOf (*reader, (juce::int64) bytes.getSize())))
        return std::move (*refused);

    const auto numChannels = reader->numChannels >= 2 ? 2 : 1;
    const auto numSamples = (int) reader->lengthInSamples;
    auto buffer = std::make_unique<juce::AudioBuffer<float>> (numChannels, numSamples);

    if (! reader->read (buffer.get(), 0, numSamples, 0, true, true) || ! allSamplesAreFinite (*buffer))
        return refuse (ResponseRefusal::damagedSound, "Not used: the sound in this WAV file is damaged");

    ImpulseResponse response { std::move (buffer), reader->sampleRate };

    if (processingRate > 0.0 && ! fitsAtProcessingRate (response, processingRate))
        return refuse (ResponseRefusal::tooLongAtProcessingRate, "Not used: too long to play at " + describeRate (processingRate));

    return { ResponseRefusal::none, {}, std::move (response) };
}

ResponseFileCheck checkCatchingAllocation (const juce::File& file, juce::AudioFormat* format, double processingRate)
{
    try
    {
        return checkWithFormat (file, format, processingRate);
    }
    catch (const std::bad_alloc&)
    {
        return refuse (ResponseRefusal::unreadable, "Not used: this file cannot be read");
    }
}
} // namespace

//==============================================================================
ResponseFileCheck checkResponseFile (const juce::File& file, double processingRate)
{
    juce::AudioFormatManager formatManager;
    formatManager.registerBasicFormats();
    return checkCatchingAllocation (file, formatManager.findFormatForFileExtension (file.getFileExtension()), processingRate);
}

ResponseFileCheck checkResponseFileAsWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return checkCatchingAllocation (file, &wav, 0.0);
}

std::optional<ImpulseResponse> readImpulseResponseFile (const juce::File& file)
{
    return checkResponseFile (file).response;
}

bool fitsAtProcessingRate (const ImpulseResponse& response, double processingRate) noexcept
{
    const auto resampledLength = (double) response.buffer->getNumSamples() * processingRate / response.sampleRate;
    return resampledLength <= Limits::maximumProcessingSamples;
}
