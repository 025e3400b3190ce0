#include "OwnResponses.h"

#include "Cabinets.h"
#include "ImpulseResponseFile.h"
#include "RegularFile.h"
#include "ResponseDecoding.h"
#include "ResponseFiles.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>

namespace
{
using Limits = ImpulseResponseLimits;

/** What a WAV file's header says about the sound in it. */
struct WavHeader
{
    int formatTag = 0;
    int numChannels = 0;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    juce::int64 dataBytes = -1;   // -1: no "data" chunk was found
    bool dataRunsPastTheEnd = false;
};

enum class HeaderReading { notWav, damaged, read };

// The header is walked here, chunk by chunk, with every length held against the file's size,
// rather than handed to JUCE's WAV reader: that reader follows whatever lengths a damaged
// header claims and can spin or allocate without end (readImpulseResponseFile guards it before
// it ever sees a file). Only the few fields a player's reason needs are read.
HeaderReading readWavHeader (juce::InputStream& stream, WavHeader& header)
{
    const auto fileSize = stream.getTotalLength();
    char id[4];

    const auto readId = [&] { return stream.read (id, 4) == 4; };
    const auto idIs = [&] (const char* expected) { return std::memcmp (id, expected, 4) == 0; };

    if (! readId() || ! idIs ("RIFF"))
        return HeaderReading::notWav;

    stream.readInt();

    if (! readId() || ! idIs ("WAVE"))
        return HeaderReading::notWav;

    auto foundFormat = false;

    // A real file has a handful of chunks; the bound keeps a file of empty chunks from taking long.
    for (int chunk = 0; chunk < 4096 && stream.getPosition() + 8 <= fileSize; ++chunk)
    {
        if (! readId())
            break;

        const auto length = (juce::int64) (juce::uint32) stream.readInt();
        const auto contentStart = stream.getPosition();

        if (idIs ("fmt "))
        {
            if (length < 16 || contentStart + 16 > fileSize)
                return HeaderReading::damaged;

            header.formatTag = (juce::uint16) stream.readShort();
            header.numChannels = (juce::uint16) stream.readShort();
            header.sampleRate = (double) (juce::uint32) stream.readInt();
            stream.readInt();     // bytes per second
            stream.readShort();   // bytes per frame
            header.bitsPerSample = (juce::uint16) stream.readShort();

            // An "extensible" header names its real format in the first two bytes of its sub-format.
            if (header.formatTag == 0xFFFE && length >= 26 && contentStart + 26 <= fileSize)
            {
                stream.setPosition (contentStart + 24);
                header.formatTag = (juce::uint16) stream.readShort();
            }

            foundFormat = true;
        }
        else if (idIs ("data"))
        {
            header.dataBytes = length;
            header.dataRunsPastTheEnd = contentStart + length > fileSize;
            break;
        }

        if (contentStart + length > fileSize)
            return HeaderReading::damaged;

        stream.setPosition (contentStart + length + (length & 1));
    }

    return foundFormat && header.dataBytes >= 0 ? HeaderReading::read : HeaderReading::damaged;
}

juce::String withoutTrailingZeros (double value, int decimals)
{
    auto text = juce::String (value, decimals);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}

juce::String describeRate (double rate)
{
    return withoutTrailingZeros (rate / 1000.0, 3) + " kHz";
}

juce::String findWhyHeaderIsRefused (const WavHeader& header)
{
    const auto kHz = [] (double rate) { return withoutTrailingZeros (rate / 1000.0, 3); };

    if (header.numChannels < 1 || header.numChannels > (int) Limits::maximumChannels)
        return "Not used: " + juce::String (header.numChannels) + " channels; a response may have 1 to "
             + juce::String (Limits::maximumChannels);

    if (header.sampleRate < Limits::minimumSampleRate || header.sampleRate > Limits::maximumSampleRate)
        return "Not used: " + describeRate (header.sampleRate) + "; a response needs "
             + kHz (Limits::minimumSampleRate) + " to " + describeRate (Limits::maximumSampleRate);

    const auto bits = header.bitsPerSample;
    const auto isFloat = header.formatTag == 3;
    const auto isInteger = header.formatTag == 1;
    const auto knownSize = bits == 8 || bits == 16 || bits == 24 || bits == 32;

    if (! ((isInteger && knownSize) || (isFloat && bits == 32)))
        return "Not used: " + juce::String (bits) + "-bit " + (isFloat ? "float " : "")
             + "samples; a response needs 8, 16, 24 or 32-bit samples, or 32-bit float";

    if (header.dataRunsPastTheEnd)
        return "Not used: the file ends before its sound does";

    const auto frames = header.dataBytes / ((juce::int64) header.numChannels * (bits / 8));

    if (frames <= 0)
        return "Not used: the file holds no sound";

    const auto seconds = (double) frames / header.sampleRate;

    if (seconds > Limits::maximumSeconds)
        return "Not used: " + juce::String (std::ceil (seconds * 10.0) / 10.0, 1) + " s long; a response may last "
             + withoutTrailingZeros (Limits::maximumSeconds, 1) + " s";

    return {};
}

juce::String cabinetNameOf (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);
    return cabinet != nullptr ? juce::String (cabinet->name) : juce::String();
}

juce::String cabinetsPlaying (int cabIndex)
{
    const auto others = getCabinetsSharingResponse (cabIndex);
    return cabinetNameOf (cabIndex) + (others.isEmpty() ? juce::String() : " and " + others);
}

bool renameReplacing (const juce::File& from, const juce::File& to)
{
    // One rename within the folder: a reader sees either the old file or the whole new one.
    std::error_code error;
    std::filesystem::rename (toFilesystemPath (from), toFilesystemPath (to), error);
    return ! error;
}
} // namespace

//==============================================================================
juce::File getOwnResponseFile (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
        return {};

    return getUserImpulseResponseFolder().getChildFile (cabinet->impulseResponseFileName);
}

bool hasOwnResponse (int cabIndex)
{
    const auto file = getOwnResponseFile (cabIndex);
    return file != juce::File() && file.existsAsFile() && findWhyResponseIsRefused (file).isEmpty();
}

juce::String getCabinetsSharingResponse (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
        return {};

    juce::StringArray others;

    for (const auto& other : cabinets)
        if (&other != cabinet && other.impulseResponseFileName != nullptr
            && juce::String (other.impulseResponseFileName) == cabinet->impulseResponseFileName)
            others.add (other.name);

    return others.joinIntoString (" and ");
}

juce::String findWhyResponseIsRefused (const juce::File& file)
{
    if (file.isDirectory())
        return "Not used: a folder, not a file";

    if (! file.exists())
        return "Not used: the file is no longer there";

    // A pipe or a device would block the reader, or never end.
    if (! isRegularFile (file))
        return "Not used: not an ordinary file";

    if (file.getSize() > Limits::maximumFileBytes)
        return "Not used: " + juce::String (file.getSize() / (1 << 20)) + " MB; a response file may have "
             + juce::String (Limits::maximumFileBytes / (1 << 20)) + " MB at most";

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return "Not used: this file cannot be read (its permissions do not allow it)";

    WavHeader header;

    switch (readWavHeader (stream, header))
    {
        case HeaderReading::notWav:    return findWhyOtherFormatIsRefused (file);
        case HeaderReading::damaged:   return "Not used: the WAV file is damaged";
        case HeaderReading::read:      break;
    }

    return findWhyHeaderIsRefused (header);
}

juce::File getReplacedResponseFile (const juce::File& ownFile, juce::Time when)
{
    const auto stem = ownFile.getFileNameWithoutExtension() + " (replaced " + when.formatted ("%Y-%m-%d %H-%M-%S");
    auto kept = ownFile.getSiblingFile (stem + ")" + ownFile.getFileExtension());

    // Two replacements within a second keep both.
    for (int n = 2; kept.exists(); ++n)
        kept = ownFile.getSiblingFile (stem + ", " + juce::String (n) + ")" + ownFile.getFileExtension());

    return kept;
}

OwnResponseOutcome useOwnResponse (const juce::File& source, int cabIndex, juce::Time now)
{
    const auto target = getOwnResponseFile (cabIndex);

    if (target == juce::File())
        return { false, "Not used: " + cabinetNameOf (cabIndex) + " has no response file" };

    if (const auto reason = findWhyResponseIsRefused (source); reason.isNotEmpty())
        return { false, reason };

    const auto folder = target.getParentDirectory();

    if (! folder.createDirectory().wasOk())
        return { false, "Not used: the folder " + folder.getFullPathName() + " cannot be made" };

    // Hidden, and not the cabinet's name, so no loader reads it while it is being written.
    const auto incoming = folder.getNonexistentChildFile (".incoming response", ".wav", false);

    const auto refuse = [&incoming] (const juce::String& reason)
    {
        incoming.deleteFile();
        return OwnResponseOutcome { false, reason };
    };

    // Read once, within the size limit, so a file that changes meanwhile is never copied past it;
    // another format is decoded into the WAV file the player's folder keeps.
    const auto contents = readResponseAsWav (source);

    if (! contents.accepted)
        return refuse ("Not used: this file cannot be read");

    if (! incoming.replaceWithData (contents.bytes.getData(), contents.bytes.getSize()))
        return refuse ("Not used: this file cannot be copied into " + folder.getFullPathName());

    // The last word is the loader's own reader, on the very bytes that will play.
    if (! readImpulseResponseFile (incoming).has_value())
        return refuse ("Not used: the sound in this WAV file is damaged");

    if (target.existsAsFile() && ! target.copyFileTo (getReplacedResponseFile (target, now)))
        return refuse ("Not used: your earlier response could not be kept, so it was left in place");

    if (! renameReplacing (incoming, target))
        return refuse ("Not used: the file cannot be put in place in " + folder.getFullPathName());

    return { true, "Playing your response on " + cabinetsPlaying (cabIndex) };
}

OwnResponseOutcome useFactoryResponse (int cabIndex, juce::Time now)
{
    const auto own = getOwnResponseFile (cabIndex);

    if (own == juce::File() || ! own.existsAsFile())
        return { false, "The factory response already plays on " + cabinetNameOf (cabIndex) };

    const auto kept = getReplacedResponseFile (own, now);

    if (! renameReplacing (own, kept))
        return { false, "Your response could not be moved aside; it still plays" };

    // The dated name is too long for the window; the folder the player can open tells it.
    return { true, "Playing the factory response on " + cabinetsPlaying (cabIndex)
                   + "; yours is kept beside it in your responses folder" };
}
