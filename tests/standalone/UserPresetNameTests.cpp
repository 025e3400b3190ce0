// The names of the player's own presets: what the player typed is the name every list shows and
// --preset finds, without regard to case; the file it is kept in has a name every desktop can
// hold; and a file saved before names were kept inside it is still known by its file name.

#include "OwnPresetsFixture.h"
#include "Presets/UserPresetNames.h"

#include <gtest/gtest.h>

namespace
{
struct TypedName
{
    const char* label;
    const char* typed;
    const char* name;   // as listed and found
    const char* fileStem;
};

void PrintTo (const TypedName& c, std::ostream* out) { *out << c.label; }

class EveryTypedName : public ::testing::TestWithParam<TypedName> {};

TEST_P (EveryTypedName, IsKeptAsANameAndAFileNameEveryDesktopCanHold)
{
    EXPECT_EQ (makeUserPresetName (GetParam().typed), juce::String (GetParam().name));
    EXPECT_EQ (makeUserPresetFileStem (GetParam().typed), juce::String (GetParam().fileStem));
}

INSTANTIATE_TEST_SUITE_P (Names, EveryTypedName, ::testing::Values (
    TypedName { "Plain", "Crunch", "Crunch", "Crunch" },
    TypedName { "Slash", "AC/DC", "AC/DC", "ACDC" },
    TypedName { "ColonAndQuestionMark", "  Lead:  2?  ", "Lead: 2?", "Lead 2" },
    TypedName { "TabsAndLineBreaks", "My\tLead\nTone\r\n", "My Lead Tone", "My Lead Tone" },
    TypedName { "ControlCharacter", "Bell\x07 tone", "Bell tone", "Bell tone" },
    TypedName { "Con", "con", "con", "_con" },
    TypedName { "Nul", "NUL", "NUL", "_NUL" },
    TypedName { "AuxWithExtension", "Aux.live", "Aux.live", "_Aux.live" },
    TypedName { "PrnWithSpaceBeforeTheDot", "prn .x", "prn .x", "_prn .x" },
    TypedName { "Com1", "com1", "com1", "_com1" },
    TypedName { "Lpt9", "LPT9", "LPT9", "_LPT9" },
    TypedName { "Com10IsNoDevice", "com10", "com10", "com10" },
    TypedName { "ConsoleIsNoDevice", "console", "console", "console" },
    TypedName { "DotsAtTheEnd", "Crunch...", "Crunch...", "Crunch" },
    TypedName { "DotAtTheStart", ".hidden", ".hidden", "hidden" },
    TypedName { "NothingAFileNameMayHold", "\"?*\"", "\"?*\"", "Preset" }),
    [] (const auto& testCase) { return std::string (testCase.param.label); });

TEST (UserPresetNames, AVeryLongNameKeepsAFileNameEveryFileSystemHolds)
{
    const auto name = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 300);   // é

    EXPECT_EQ (makeUserPresetName (name), name);
    EXPECT_LE (makeUserPresetFileStem (name).getNumBytesAsUTF8() + juce::String (userPresetFileExtension).getNumBytesAsUTF8(), 255u);
}

//==============================================================================
class OwnPresetNames : public OwnPresetsTest
{
protected:
    juce::StringArray fileNames() const
    {
        juce::StringArray names;

        for (const auto& file : getUserPresetFolder().findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }

    void saveWithGain (const juce::String& name, float gain)
    {
        setPlainValue (processor, "gain", gain);
        ASSERT_TRUE (saveUserPreset (processor, name).wasOk());
    }
};

TEST_F (OwnPresetNames, AreListedAndFoundAsTypedThoughTheirFileCannotHoldThat)
{
    saveWithGain ("AC/DC", 8.0f);
    saveWithGain ("ACDC", 2.0f);   // the same file name: it gets one of its own
    saveWithGain ("con", 4.0f);

    EXPECT_EQ (fileNames().joinIntoString ("|"), "ACDC (2).pellmorapreset|ACDC.pellmorapreset|_con.pellmorapreset");

    const auto presets = findUserPresets (processor.apvts);
    ASSERT_EQ (presets.size(), 3u);
    EXPECT_EQ (presets[0].name, "AC/DC");
    EXPECT_EQ (presets[1].name, "ACDC");
    EXPECT_EQ (presets[2].name, "con");

    EXPECT_FLOAT_EQ (gainOfPresetNamed ("ac/dc"), 8.0f);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("ACDC"), 2.0f);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("CON"), 4.0f);
}

TEST_F (OwnPresetNames, AreUniqueWithoutRegardToCase)
{
    saveWithGain ("Crunch", 3.0f);
    saveWithGain ("crunch", 7.0f);   // replaces it, in its file, under the name typed now

    EXPECT_EQ (fileNames().joinIntoString ("|"), "Crunch.pellmorapreset");
    const auto presets = findUserPresets (processor.apvts);
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0].name, "crunch");
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("CRUNCH"), 7.0f);

    // A new name whose file name another preset's file has in another case gets a file of its own.
    saveWithGain ("L/EAD", 5.0f);
    saveWithGain ("lead", 6.0f);
    EXPECT_EQ (fileNames().joinIntoString ("|"), "Crunch.pellmorapreset|LEAD.pellmorapreset|lead (2).pellmorapreset");
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("l/ead"), 5.0f);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("Lead"), 6.0f);
}

TEST_F (OwnPresetNames, FilesSavedBeforeNamesWereKeptInsideAreKnownByTheirFileName)
{
    juce::MemoryBlock state;

    for (const auto& [fileName, gain] : { std::pair { "Old Lead", 6.0f }, std::pair { "old lead", 1.0f } })
    {
        setPlainValue (processor, "gain", gain);
        processor.getStateInformation (state);
        const auto file = getUserPresetFolder().getChildFile (juce::String (fileName) + userPresetFileExtension);
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithData (state.getData(), state.getSize()));
    }

    const auto presets = findUserPresets (processor.apvts);
    ASSERT_EQ (presets.size(), 2u);
    EXPECT_EQ (presets[0].name, "Old Lead");
    EXPECT_EQ (presets[1].name, "old lead");
    EXPECT_EQ (presets[1].state, state) << "handed to the processor as it was read";

    // Two names in different cases from those days: the one typed in its case, else the first.
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("old lead"), 1.0f);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("Old Lead"), 6.0f);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("OLD LEAD"), 6.0f);
}
} // namespace
