#include "ResponseFiles.h"

#include "Cabinets.h"
#include "PluginFolders.h"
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
    const auto playersFile = getUserImpulseResponseFolder().getChildFile (cabinet->impulseResponseFileName);
    if (isRegularFile (playersFile))
        files.add (playersFile);

    juce::Array<juce::File> otherFolders { getDevelopmentFolder().getChildFile (impulseResponseFolderName),
                                           juce::File::getCurrentWorkingDirectory().getChildFile (impulseResponseFolderName) };

    const auto bundleResources = getOwnBundleResourcesFolder();
    if (bundleResources != juce::File())
        otherFolders.add (bundleResources.getChildFile (impulseResponseFolderName));

    for (const auto& folder : otherFolders)
    {
        const auto candidate = folder.getChildFile (cabinet->impulseResponseFileName);

        if (isRegularFile (candidate))
        {
            files.add (candidate);
            break;
        }
    }

    return files;
}

std::optional<ImpulseResponse> readResponseUsableAt (const juce::File& file, double processingRate)
{
    return checkResponseFile (file, processingRate).response;
}
