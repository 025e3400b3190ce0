#include "ResponseFiles.h"

#include "Cabinets.h"
#include "Folders/PluginFolders.h"
#include "Folders/SearchedFolders.h"
#include "RegularFile.h"

juce::File getUserImpulseResponseFolder()
{
    return getUserDataFolder().getChildFile (impulseResponseFolderName);
}

juce::Array<juce::File> findCabinetResponseFiles (int cabIndex)
{
    const auto* cabinet = findCabinet (cabIndex);

    if (cabinet == nullptr || cabinet->impulseResponseFileName == nullptr)
        return {};

    juce::Array<juce::File> files;

    // Only a regular file counts: existsAsFile() is true for a FIFO or a device too, and reading
    // one would wait for ever or never end. Anything else is passed over as if it were missing,
    // so the next folder's file plays.
    for (const auto& searched : getSearchedFolders ({ OptionalFolder::playersOwn }))
    {
        const auto candidate = searched.folder.getChildFile (impulseResponseFolderName)
                                              .getChildFile (cabinet->impulseResponseFileName);

        if (! isRegularFile (candidate))
            continue;

        files.add (candidate);

        if (! searched.isPlayersOwn)
            break;
    }

    return files;
}

std::optional<ImpulseResponse> readResponseUsableAt (const juce::File& file, double processingRate)
{
    return checkResponseFile (file, processingRate).response;
}
