#include "Folders/PluginFolders.h"
#include "Folders/SearchedFolders.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray pathsOf (const juce::Array<SearchedFolder>& folders)
{
    juce::StringArray paths;

    for (const auto& searched : folders)
        paths.add (searched.folder.getFullPathName() + (searched.isPlayersOwn ? " (player's)" : ""));

    return paths;
}

struct Search
{
    const char* name;
    juce::Array<SearchedFolder> (*folders)();
    bool playersOwn, besideApplication;
};

void PrintTo (const Search& search, std::ostream* out) { *out << search.name; }

// The response search starts in the player's folder; the picture search also looks beside the
// application file; a search for neither looks only where every search looks.
const Search searches[] {
    { "responses", [] { return getSearchedFolders ({ OptionalFolder::playersOwn }); }, true, false },
    { "pictures", [] { return getSearchedFolders ({ OptionalFolder::besideApplication }); }, false, true },
    { "shared", [] { return getSearchedFolders ({}); }, false, false },
};

class EverySearch : public ::testing::TestWithParam<Search> {};

TEST_P (EverySearch, LooksNearestThePlayerAndTheDeveloperFirstAndInTheBundleLast)
{
    const auto& search = GetParam();
    const auto application = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    juce::StringArray expected;

    if (search.playersOwn)
        expected.add (getUserDataFolder().getFullPathName() + " (player's)");

    expected.add (getDevelopmentFolder().getFullPathName());
    expected.add (juce::File::getCurrentWorkingDirectory().getFullPathName());

    if (search.besideApplication)
    {
        expected.add (application.getParentDirectory().getFullPathName());
        expected.add (application.getParentDirectory().getChildFile ("Resources").getFullPathName());
    }

    // This test program is a plain executable, so the loader always names its folder.
    expected.add (getOwnBundleResourcesFolder().getFullPathName());

    EXPECT_EQ (pathsOf (search.folders()), expected);
}

INSTANTIATE_TEST_SUITE_P (Searches, EverySearch, ::testing::ValuesIn (searches),
                          [] (const auto& row) { return std::string (row.param.name); });
} // namespace
