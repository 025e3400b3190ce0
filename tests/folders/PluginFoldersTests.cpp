/*
 * Checks which folders the plug-in takes its files from, given where its binary lies and what the
 * environment says. A table of binary paths covers the layout of each format, on paths the tests
 * do not create. On Linux and BSD, further tests set XDG_DATA_HOME for the whole process and make
 * a real symbolic link on disk. The last test asks about the running program itself.
 */
#include "Folders/PluginFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
//==============================================================================
struct BinaryLayout
{
    // Also becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores and no name twice.
    const char* name;
    const char* binary;
    const char* expectedResources;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo (const BinaryLayout& layout, std::ostream* out) { *out << layout.name; }

// Every place a build of ours can be loaded from, and the folder it carries its responses in.
constexpr BinaryLayout binaryLayouts[] {
    { "vst3InUserFolder",     "/home/player/.vst3/PELLMORA.vst3/Contents/x86_64-linux/PELLMORA.so", "/home/player/.vst3/PELLMORA.vst3/Contents/Resources" },
    { "vst3SystemWide",       "/usr/lib/vst3/PELLMORA.vst3/Contents/x86_64-linux/PELLMORA.so",      "/usr/lib/vst3/PELLMORA.vst3/Contents/Resources" },
    { "vst3OnMac",            "/Library/Audio/Plug-Ins/VST3/PELLMORA.vst3/Contents/MacOS/PELLMORA", "/Library/Audio/Plug-Ins/VST3/PELLMORA.vst3/Contents/Resources" },
    { "lv2InUserFolder",      "/home/player/.lv2/PELLMORA.lv2/libPELLMORA.so",                      "/home/player/.lv2/PELLMORA.lv2/Resources" },
    { "lv2SystemWide",        "/usr/lib/lv2/PELLMORA.lv2/libPELLMORA.so",                           "/usr/lib/lv2/PELLMORA.lv2/Resources" },
    { "clapInUserFolder",     "/home/player/.clap/PELLMORA.clap",                                   "/home/player/.clap/PELLMORA" },
    { "clapSystemWide",       "/usr/lib/clap/PELLMORA.clap",                                        "/usr/share/pellmora" },
    { "clapInLocalPrefix",    "/usr/local/lib/clap/PELLMORA.clap",                                  "/usr/local/share/pellmora" },
    { "clapInBuildTree",      "/src/build/Pellmora_artefacts/Release/CLAP/PELLMORA.clap",           "/src/build/Pellmora_artefacts/Release/CLAP/PELLMORA" },
    { "standaloneFromPackage", "/usr/bin/pellmora",                                                 "/usr/share/pellmora" },
    { "standaloneForUser",    "/home/player/.local/bin/pellmora",                                   "/home/player/.local/share/pellmora" },
    { "standaloneInBuildTree", "/src/build/Pellmora_artefacts/Release/Standalone/PELLMORA",         "/src/build/Pellmora_artefacts/Release/Standalone/Resources" },
    { "appOnMac",             "/Applications/PELLMORA.app/Contents/MacOS/PELLMORA",                 "/Applications/PELLMORA.app/Contents/Resources" },
};

class ResourcesFolder : public ::testing::TestWithParam<BinaryLayout>
{
};

TEST_P (ResourcesFolder, FollowsTheLayoutOfEachFormat)
{
    const auto& layout = GetParam();
    EXPECT_EQ (getResourcesFolderForBinary (juce::File (layout.binary)).getFullPathName(),
               juce::String (layout.expectedResources));
}

INSTANTIATE_TEST_SUITE_P (Formats, ResourcesFolder, ::testing::ValuesIn (binaryLayouts),
                          [] (const auto& row) { return std::string (row.param.name); });

#if JUCE_LINUX || JUCE_BSD
// The XDG base-directory rule: an absolute $XDG_DATA_HOME, otherwise ~/.local/share.
TEST (UserDataFolder, FollowsXdgDataHome)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // A relative or empty value must count as if the variable were not set. The null pointer
    // stands for a variable that is really absent, which setenv cannot express.
    const struct { const char* value; juce::File expected; } cases[] {
        { "/srv/player data",  juce::File ("/srv/player data/pellmora") },
        { "relative/data",     home.getChildFile (".local/share/pellmora") },
        { "",                  home.getChildFile (".local/share/pellmora") },
        { nullptr,             home.getChildFile (".local/share/pellmora") },
    };

    for (const auto& [value, expected] : cases)
    {
        if (value != nullptr)
            setenv ("XDG_DATA_HOME", value, 1);
        else
            unsetenv ("XDG_DATA_HOME");

        // Asked again for each case in the same process, so the folder has to be worked out from
        // the current environment and not remembered from the first call.
        EXPECT_EQ (getUserDataFolder(), expected) << (value != nullptr ? value : "(unset)");
    }
}

// The per-user install links ~/.local/bin/pellmora to the app kept beside its own responses.
TEST (OwnResourcesFolder, OfALinkedProgramIsBesideTheFileTheLinkPointsAt)
{
    // This only picks an unused name; the folders come into being when the app file is created,
    // since JUCE makes missing parents.
    const auto scratch = juce::File::createTempFile ("linked-app");
    const auto app = scratch.getChildFile ("lib/pellmora/pellmora");
    const auto link = scratch.getChildFile ("bin/pellmora");
    ASSERT_TRUE (app.create().wasOk());
    ASSERT_TRUE (link.getParentDirectory().createDirectory().wasOk());
    // A relative target is resolved from the link's own folder, so bin/../lib/pellmora/pellmora is
    // the app. If the link were not followed, the program would seem to lie in bin and its folder
    // would be share/pellmora, as in the standaloneForUser row.
    ASSERT_TRUE (juce::File::createSymbolicLink (link, "../lib/pellmora/pellmora", true));

    EXPECT_EQ (getResourcesFolderForBinary (resolveLoadedBinary (link.getFullPathName())),
               scratch.getChildFile ("lib/pellmora/Resources"));
    scratch.deleteRecursively();
}
#endif

// This test program is a plain executable in the build tree, so the loader's answer about it
// must come out as a Resources folder beside it, whichever way the program was started.
TEST (OwnResourcesFolder, IsBesideThisProgramInTheBuildTree)
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // No path is handed over here: the function has to find its own binary, which in this test is
    // the executable itself.
    EXPECT_EQ (getOwnBundleResourcesFolder(), program.getSiblingFile ("Resources"));
}
}
