#include "ImpulseResponseFile.h"

#include "FlacStreamLength.h"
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
                                                      + " channels; a response may have 1 to " + juce::String (Limits::maximumChannels) + " channels");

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

// The reader's own view of the sound. A WAV or AIFF reader reads its frames straight from the
// file, so the bytes from the first sample to the end must hold them all; a FLAC reader decodes,
// and only decoding the stream shows how far it really goes.
SoundLayout layoutOf (const juce::AudioFormatReader& reader, const ResponseHeader& header, const juce::MemoryBlock& bytes)
{
    using Container = ResponseHeader::Container;
    const auto storesFrames = header.container == Container::wave || header.container == Container::aiff;

    SoundLayout layout;
    layout.samples = ! storesFrames                   ? SoundLayout::Samples::decoded
                   : reader.usesFloatingPointData     ? SoundLayout::Samples::floatingPoint
                                                      : SoundLayout::Samples::integer;
    layout.bitsPerSample = (int) reader.bitsPerSample;
    layout.numChannels = (int) reader.numChannels;
    layout.sampleRate = reader.sampleRate;
    layout.numFrames = reader.lengthInSamples;

    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);

    if (storesFrames)
        layout.endsBeforeItsSound = bytesPerFrame > 0 && reader.lengthInSamples > header.sampleBytesInFile / bytesPerFrame;

    if (header.container == Container::flac)
        if (const auto decodable = countDecodableFlacFrames (bytes))
            layout.endsBeforeItsSound = *decodable < reader.lengthInSamples;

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

// The convolution normalises what it is given: a response of nothing but zeros, or of a few
// least significant bits, would be made a silent cabinet or a loud burst of noise.
bool hasSound (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getMagnitude (0, buffer.getNumSamples()) >= Limits::minimumPeak;
}

//==============================================================================
/** How a format is named to the player, and the container its files come in. */
struct FormatName
{
    const char* readerName;   // juce::AudioFormat::getFormatName()
    const char* article;
    const char* words;
    ResponseHeader::Container container;
};

constexpr FormatName formatNames[] {
    { "WAV file",        "a",  "WAV",        ResponseHeader::Container::wave },
    { "AIFF file",       "an", "AIFF",       ResponseHeader::Container::aiff },
    { "FLAC file",       "a",  "FLAC",       ResponseHeader::Container::flac },
    { "Ogg-Vorbis file", "an", "Ogg Vorbis", ResponseHeader::Container::ogg },
};

const FormatName* findFormatName (const juce::AudioFormat& format)
{
    for (const auto& name : formatNames)
        if (format.getFormatName() == name.readerName)
            return &name;

    return nullptr;
}

// A response not yet read is held to the range alone.
std::optional<ResponseFileCheck> findProcessingRateRefusal (double processingRate, const ImpulseResponse* response)
{
    if (processingRate <= 0.0)
        return std::nullopt;

    if (! isProcessingRateInRange (processingRate))
        return refuse (ResponseRefusal::processingRateOutOfRange, "Not used: a response cannot play at " + describeRate (processingRate)
                                                                  + ", out of range; it plays at " + describeProcessingRange());

    if (response != nullptr && ! fitsAtProcessingRate (*response, processingRate))
        return refuse (ResponseRefusal::tooLongAtProcessingRate, "Not used: too long to play at " + describeRate (processingRate));

    return std::nullopt;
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

// What the header shows, from however much of the file was read; nothing when it shows no fault.
std::optional<ResponseFileCheck> findHeaderRefusal (const ResponseHeader& header, const FormatName& name, bool readWhole)
{
    const juce::String words (name.words);

    if (header.container != name.container)
        return refuse (ResponseRefusal::notItsFormat, "Not used: not " + juce::String (name.article) + " " + words + " file");

    if (header.sound.has_value())
        if (auto refused = findLayoutRefusal (*header.sound))
            return refused;

    // A WAV header without its "fmt " and "data" chunks is told only once the whole file has
    // been walked: a look at its first bytes may end before them.
    if (! header.isSafeToParse || (readWhole && header.container == ResponseHeader::Container::wave && ! header.sound.has_value()))
        return refuse (ResponseRefusal::damagedHeader, "Not used: the " + words + " file is damaged");

    return std::nullopt;
}

ResponseFileCheck checkWithFormat (const juce::File& file, juce::AudioFormat* format, double processingRate, ResponseCheckDepth depth)
{
    if (auto refused = findFileRefusal (file))
        return std::move (*refused);

    const auto* name = format != nullptr ? findFormatName (*format) : nullptr;

    if (name == nullptr)
        return refuse (ResponseRefusal::unknownFormat, "Not used: not an audio file we can read");

    if (depth == ResponseCheckDepth::header)
    {
        // Enough for any header a response has in front of its sound, and for an Ogg file's
        // last page (at most 65307 bytes).
        constexpr juce::int64 bytesAtEachEnd = 1 << 17;
        const auto ends = readRegularFileEnds (file, bytesAtEachEnd);

        if (! ends.accepted)
            return refuse (ResponseRefusal::unreadable, "Not used: this file cannot be read");

        if (auto refused = findHeaderRefusal (readResponseHeader ({ ends.start, ends.end, ends.fileSize }), *name, false))
            return std::move (*refused);

        if (auto refused = findProcessingRateRefusal (processingRate, nullptr))
            return std::move (*refused);

        return {};
    }

    // The whole file is read once and parsed from memory, so it cannot change between the
    // checks and the read; a response within the limits is a few megabytes at most. Only a
    // regular file is read, and never past the limit: a FIFO put in the file's place by now
    // would hold this thread until something wrote to it, and /dev/zero would fill the memory.
    const auto contents = readRegularFileUpTo (file, Limits::maximumFileBytes);

    if (! contents.accepted)
        return refuse (ResponseRefusal::unreadable, "Not used: this file cannot be read");

    const auto& bytes = contents.bytes;
    const auto header = readResponseHeader (bytes);

    if (auto refused = findHeaderRefusal (header, *name, true))
        return std::move (*refused);

    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new juce::MemoryInputStream (bytes, false), true));

    if (reader == nullptr)
        return refuse (ResponseRefusal::damagedHeader, "Not used: the " + juce::String (name->words) + " file is damaged");

    // The reader has the last word on what the header says: it is what plays.
    if (auto refused = findLayoutRefusal (layoutOf (*reader, header, bytes)))
        return std::move (*refused);

    const auto numChannels = reader->numChannels >= 2 ? 2 : 1;
    const auto numSamples = (int) reader->lengthInSamples;
    auto buffer = std::make_unique<juce::AudioBuffer<float>> (numChannels, numSamples);

    if (! reader->read (buffer.get(), 0, numSamples, 0, true, true) || ! allSamplesAreFinite (*buffer))
        return refuse (ResponseRefusal::damagedSound, "Not used: the sound in this " + juce::String (name->words) + " file is damaged");

    if (! hasSound (*buffer))
        return refuse (ResponseRefusal::silent, "Not used: the file holds only silence");

    ImpulseResponse response { std::move (buffer), reader->sampleRate };

    if (auto refused = findProcessingRateRefusal (processingRate, &response))
        return std::move (*refused);

    return { ResponseRefusal::none, {}, std::move (response) };
}

ResponseFileCheck checkCatchingAllocation (const juce::File& file, juce::AudioFormat* format, double processingRate, ResponseCheckDepth depth)
{
    try
    {
        return checkWithFormat (file, format, processingRate, depth);
    }
    catch (const std::bad_alloc&)
    {
        return refuse (ResponseRefusal::unreadable, "Not used: this file cannot be read");
    }
}
} // namespace

//==============================================================================
ResponseFileCheck checkResponseFile (const juce::File& file, double processingRate, ResponseCheckDepth depth)
{
    juce::AudioFormatManager formatManager;
    formatManager.registerBasicFormats();
    return checkCatchingAllocation (file, formatManager.findFormatForFileExtension (file.getFileExtension()), processingRate, depth);
}

ResponseFileCheck checkResponseFileAsWav (const juce::File& file, ResponseCheckDepth depth)
{
    juce::WavAudioFormat wav;
    return checkCatchingAllocation (file, &wav, 0.0, depth);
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

bool isProcessingRateInRange (double processingRate) noexcept
{
    return processingRate >= Limits::minimumProcessingRate && processingRate <= Limits::maximumProcessingRate;
}

juce::String describeProcessingRange()
{
    return kiloHertz (Limits::minimumProcessingRate) + " to " + describeRate (Limits::maximumProcessingRate);
}

juce::String describeRate (double rate)
{
    return rate < 1000.0 ? withoutTrailingZeros (rate, 3) + " Hz" : kiloHertz (rate) + " kHz";
}
