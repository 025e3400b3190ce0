#include "OwnResponses.h"

#include "Cabinets.h"
#include "ImpulseResponseFile.h"
#include "RegularFile.h"
#include "ResponseDecoding.h"
#include "ResponseFiles.h"

#include <system_error>

namespace
{
using Limits = ImpulseResponseLimits;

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

// Windows of the process may put files in place from their own threads: one at a time, so two
// never take the same temporary name or keep an earlier response under the same dated name.
juce::CriticalSection& playersFolderLock()
{
    static juce::CriticalSection lock;
    return lock;
}

bool renameReplacing (const juce::File& from, const juce::File& to)
{
    // One rename within the folder: a reader sees either the old file or the whole new one.
    std::error_code error;
    // The overload with an error code reports a failed rename as a value instead of throwing.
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

bool hasOwnResponse (int cabIndex, double processingRate)
{
    const auto file = getOwnResponseFile (cabIndex);
    return file != juce::File() && file.existsAsFile() && checkResponseFile (file, processingRate).isUsable();
}

juce::String getCabinetsSharingResponse (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
        return {};

    juce::StringArray others;

    // The cabinet itself is left out by address, while file names are compared as text, not as
    // pointers.
    for (const auto& other : cabinets)
        if (&other != cabinet && other.impulseResponseFileName != nullptr
            && juce::String (other.impulseResponseFileName) == cabinet->impulseResponseFileName)
            others.add (other.name);

    return others.joinIntoString (" and ");
}

ResponseFileCheck checkResponseToUse (const juce::File& file, ResponseCheckDepth depth)
{
    // Another format the readers know is checked as what it is, and stored decoded; anything
    // else as the WAV file it will be in the player's folder, whatever its own name.
    if (isOtherResponseFormat (file))
        return checkResponseFile (file, 0.0, depth);

    auto check = checkResponseFileAsWav (file, depth);

    if (check.refusal == ResponseRefusal::notItsFormat)
        check.reason = "Not used: not a WAV, AIFF, FLAC or Ogg Vorbis file";

    return check;
}

juce::File getReplacedResponseFile (const juce::File& ownFile, juce::Time when)
{
    // The bracket stays open so that a number can go inside it: "NAME (replaced 2026-12-17
    // 03-12-45, 2).wav". The time uses dashes because Windows does not allow colons in file names.
    const auto stem = ownFile.getFileNameWithoutExtension() + " (replaced " + when.formatted ("%Y-%m-%d %H-%M-%S");
    auto kept = ownFile.getSiblingFile (stem + ")" + ownFile.getFileExtension());

    // Two replacements within a second keep both.
    for (int n = 2; kept.exists(); ++n)
        kept = ownFile.getSiblingFile (stem + ", " + juce::String (n) + ")" + ownFile.getFileExtension());

    // The name is only picked here, not reserved; the caller creates the file.
    return kept;
}

OwnResponseOutcome useOwnResponse (const juce::File& source, int cabIndex, juce::Time now)
{
    const auto target = getOwnResponseFile (cabIndex);

    if (target == juce::File())
        return { false, "Not used: " + cabinetNameOf (cabIndex) + " has no response file" };

    const auto check = checkResponseToUse (source);

    if (! check.isUsable())
        return { false, check.reason };

    const juce::ScopedLock oneAtATime (playersFolderLock());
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
    // another format's sound, as the check decoded it, becomes the WAV file the folder keeps.
    const auto contents = isOtherResponseFormat (source) ? encodeAsWavFile (*check.response)
                                                         : readRegularFileUpTo (source, Limits::maximumFileBytes);

    if (! contents.accepted)
        return refuse ("Not used: this file cannot be read");

    if (! incoming.replaceWithData (contents.bytes.getData(), contents.bytes.getSize()))
        return refuse ("Not used: this file cannot be copied into " + folder.getFullPathName());

    // The last word is the loader's own check, on the very bytes that will play.
    if (const auto copied = checkResponseFile (incoming); ! copied.isUsable())
        return refuse (copied.reason);

    if (target.existsAsFile() && ! target.copyFileTo (getReplacedResponseFile (target, now)))
        return refuse ("Not used: your earlier response could not be kept, so it was left in place");

    if (! renameReplacing (incoming, target))
        return refuse ("Not used: the file cannot be put in place in " + folder.getFullPathName());

    return { true, "Playing your response on " + cabinetsPlaying (cabIndex) };
}

OwnResponseOutcome useFactoryResponse (int cabIndex, juce::Time now)
{
    const auto own = getOwnResponseFile (cabIndex);

    const juce::ScopedLock oneAtATime (playersFolderLock());

    if (own == juce::File() || ! own.existsAsFile())
        return { false, "The factory response already plays on " + cabinetNameOf (cabIndex) };

    const auto kept = getReplacedResponseFile (own, now);

    if (! renameReplacing (own, kept))
        return { false, "Your response could not be moved aside; it still plays" };

    // The dated name is too long for the window; the folder the player can open tells it.
    return { true, "Playing the factory response on " + cabinetsPlaying (cabIndex)
                   + "; yours is kept beside it in your responses folder" };
}
