/*
 * Builds a search order by appending folders one at a time, so the sequence of add calls is the
 * priority. Only the entry from getUserDataFolder carries the player's-own flag.
 */
#include "SearchedFolders.h"

#include "PluginFolders.h"

#include <algorithm>

juce::Array<SearchedFolder> getSearchedFolders (std::initializer_list<OptionalFolder> alsoSearched)
{
    const auto searches = [&alsoSearched] (OptionalFolder folder)
    {
        return std::find (alsoSearched.begin(), alsoSearched.end(), folder) != alsoSearched.end();
    };

    juce::Array<SearchedFolder> folders;

    if (searches (OptionalFolder::playersOwn))
        folders.add ({ getUserDataFolder(), true });

    folders.add ({ getDevelopmentFolder(), false });
    // Duplicates are kept: on Windows an empty development folder already resolves to the working
    // directory, which is then listed twice.
    folders.add ({ juce::File::getCurrentWorkingDirectory(), false });

    // For a plug-in JUCE names the bundle as the application file, so these lie beside the bundle.
    if (searches (OptionalFolder::besideApplication))
    {
        const auto application = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
        folders.add ({ application.getParentDirectory(), false });
        folders.add ({ application.getParentDirectory().getChildFile ("Resources"), false });
    }

    // An empty file means the binary could not be located, so no entry is added.
    if (const auto bundleResources = getOwnBundleResourcesFolder(); bundleResources != juce::File())
        folders.add ({ bundleResources, false });

    return folders;
}
