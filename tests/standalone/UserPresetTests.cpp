// The player's own presets in the app's preset menu: state blocks in files of their own, in a
// data folder the test owns, listed below the factory presets, restored, ticked and deleted
// once the player has said yes; damaged and foreign files are listed as unusable and never
// reach the processor.

#include "Standalone/FactoryPresetMenu.h"
#include "OwnPresetsFixture.h"

#include "Presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
// Lists one level of the menu, separators included; a submenu counts as a single item and needs a
// call of its own. The pointers lead into the menu, so they hold only while it lives and isn't
// assigned to again.
std::vector<const juce::PopupMenu::Item*> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<const juce::PopupMenu::Item*> items;

    for (juce::PopupMenu::MenuItemIterator iterator (menu); iterator.next();)
        items.push_back (&iterator.getItem());

    return items;
}

juce::MemoryBlock stateOf (PellmoraAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

/** A state block as the processor lays one out ("VC2!", length, text, zero) around any text. */
juce::MemoryBlock stateBlockOf (const juce::String& text)
{
    juce::MemoryOutputStream out;
    // The stream writes the low byte first, so 0x21324356 lands in the file as 56 43 32 21, the
    // characters V, C, 2, !.
    out.writeInt (0x21324356);   // "VC2!"
    // Bytes rather than characters, with one more for the closing zero: a text of 10 bytes is
    // written with length 11.
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

class UserPresets : public OwnPresetsTest
{
protected:
    // The path is spelled out here instead of asking getUserPresetFolder(), so that function can
    // be checked against it. The name goes in unaltered: pass the file's stem, not the name as
    // typed.
    juce::File presetFile (const juce::String& name) const
    {
        return dataHome.getChildFile ("pellmora/presets").getChildFile (name + userPresetFileExtension);
    }

    // Returns void because gtest's ASSERT macros need it; a failed one leaves this method only,
    // and the calling test carries on.
    void write (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        ASSERT_TRUE (presetFile (name).getParentDirectory().createDirectory().wasOk());
        // JUCE deletes a file it is asked to fill with nothing.
        ASSERT_TRUE (bytes.isEmpty() ? presetFile (name).create().wasOk()
                                     : presetFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    }
};

//==============================================================================
TEST_F (UserPresets, ASavedPresetIsTheStateBlockInTheFolderAndRestoresEveryByteOfIt)
{
    EXPECT_EQ (getUserPresetFolder(), dataHome.getChildFile ("pellmora/presets"));

    setPlainValue (processor, "gain", 7.25f);
    setPlainValue (processor, "cab", 2.0f);
    processor.setAmpQuality (AmpQuality::high);
    processor.setNoiseGate (NoiseGateSetting::heavy);
    // Taken before saving, so these bytes can't hold the preset's name. The comparison after
    // restoring therefore also fails if the name kept in the file finds its way into the
    // processor's state.
    const auto saved = stateOf (processor);
    // The colon and the slash are dropped but the spaces on both sides of the slash stay, which is
    // why the file looked for below has two spaces in its name.
    ASSERT_TRUE (saveUserPreset (processor, "Mine: / loud").wasOk());

    // A state block the processor's own reader takes, with the name as typed on its root.
    const auto file = presetFile ("Mine  loud");
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (file.loadFileAsData (onDisk)) << "characters no file name may hold are left out";
    const auto xml = juce::AudioProcessor::getXmlFromBinary (onDisk.getData(), (int) onDisk.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Mine: / loud");

    // A fresh processor, so the settings checked after applying can only have come from the file.
    PellmoraAudioProcessor other;
    const auto presets = findUserPresets (other.apvts);
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0].name, "Mine: / loud");
    EXPECT_FALSE (isAtUserPreset (other, presets[0]));

    applyUserPreset (other, presets[0]);
    EXPECT_EQ (stateOf (other), saved);
    EXPECT_EQ (other.getAmpQuality(), AmpQuality::high);
    EXPECT_EQ (other.getNoiseGate(), NoiseGateSetting::heavy);
    EXPECT_TRUE (isAtUserPreset (other, presets[0]));

    setPlainValue (other, "gain", 7.5f);
    EXPECT_FALSE (isAtUserPreset (other, presets[0]));

    // A name of nothing but spaces is refused, not saved under a substitute.
    EXPECT_TRUE (saveUserPreset (processor, "  ").failed());
}

TEST_F (UserPresets, TheMenuListsThemBelowTheNineTicksTheOneInUseAndDeletesOnlyWhenTold)
{
    setPlainValue (processor, "bass", 1.0f);
    ASSERT_TRUE (saveUserPreset (processor, "b low bass").wasOk());
    setPlainValue (processor, "bass", 9.0f);
    ASSERT_TRUE (saveUserPreset (processor, "A high bass").wasOk());

    auto menu = makeFactoryPresetMenu (processor);
    auto items = itemsOf (menu);
    // Four more than the factory presets: the separator, the two saved presets and the Delete
    // submenu.
    ASSERT_EQ (items.size(), numFactoryPresets + 4);
    EXPECT_TRUE (items[numFactoryPresets]->isSeparator);
    // Listed by name, not in the order of saving: this one was saved second. It is ticked because
    // bass is still at the 9 it was saved with.
    EXPECT_EQ (items[numFactoryPresets + 1]->text, "A high bass");
    EXPECT_EQ (items[numFactoryPresets + 2]->text, "b low bass");
    EXPECT_TRUE (items[numFactoryPresets + 1]->isTicked);
    EXPECT_FALSE (items[numFactoryPresets + 2]->isTicked);

    items[numFactoryPresets + 2]->action();
    EXPECT_FLOAT_EQ (plainValue (processor, "bass"), 1.0f);

    // Ticks are set when the menu is made, so a new one is needed to see them move. Assigning it
    // ends the old items, hence the fresh list of pointers straight after.
    menu = makeFactoryPresetMenu (processor);
    items = itemsOf (menu);
    EXPECT_FALSE (items[numFactoryPresets + 1]->isTicked);
    EXPECT_TRUE (items[numFactoryPresets + 2]->isTicked);

    const auto& deleting = items.back();
    ASSERT_EQ (deleting->text, "Delete");
    const auto deleteItems = itemsOf (*deleting->subMenu);
    ASSERT_EQ (deleteItems.size(), 2u);
    EXPECT_EQ (deleteItems[0]->text, "A high bass");

    // Deleting asks first: Escape keeps the preset, Return ("Delete") deletes it.
    deleteItems[0]->action();
    ASSERT_NE (findOpenDialog(), nullptr);
    EXPECT_EQ (findOpenDialog()->getName(), "Delete preset");
    EXPECT_TRUE (findOpenDialog()->getDescription().contains ("\"A high bass\""));
    ASSERT_TRUE (answerOpenDialog (escapeKey));
    EXPECT_TRUE (presetFile ("A high bass").exists());

    // The same item again, from the same menu: a refused deletion must leave it working.
    deleteItems[0]->action();
    ASSERT_TRUE (answerOpenDialog (returnKey));
    EXPECT_FALSE (presetFile ("A high bass").exists());
    EXPECT_TRUE (presetFile ("b low bass").exists());
    // One preset fewer: the separator, the remaining preset and Delete make three.
    EXPECT_EQ (itemsOf (makeFactoryPresetMenu (processor)).size(), numFactoryPresets + 3);
}

//==============================================================================
struct UnusableFile
{
    const char* name;
    // A function rather than finished bytes, because several cases are cut from the state of a
    // live processor, which exists only once a test runs.
    std::function<juce::MemoryBlock (PellmoraAudioProcessor&)> bytes;
};

// gtest finds this by the type's namespace and uses it to print the parameter; without it,
// failures would show the struct's raw bytes.
void PrintTo (const UnusableFile& file, std::ostream* os)   { *os << file.name; }

// The cases run from no content at all to a well-formed block with a single fault. CutShort keeps
// the start of a real block, so its header promises more text than follows.
const UnusableFile unusableFiles[] {
    { "Empty", [] (PellmoraAudioProcessor&) { return juce::MemoryBlock(); } },
    { "Text", [] (PellmoraAudioProcessor&) { return juce::MemoryBlock ("my favourite sound\n", 19); } },
    { "CutShort", [] (PellmoraAudioProcessor& p) { auto state = stateOf (p); state.setSize (state.getSize() / 2); return state; } },
    { "AnotherPlugInsState", [] (PellmoraAudioProcessor&)
      { return stateBlockOf (R"(<OtherSynth><PARAM id="cutoff" value="0.5"/></OtherSynth>)"); } },
    { "MissingAParameter", [] (PellmoraAudioProcessor& p)
      {
          auto xml = p.apvts.copyState().createXml();
          // The true also frees the removed element. Everything else stays as the processor wrote
          // it, so the missing parameter alone must make the file unusable.
          xml->removeChildElement (xml->getChildByAttribute ("id", "volume"), true);
          return stateBlockOf (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
      } },
    { "ValueOutOfRange", [] (PellmoraAudioProcessor& p)
      {
          auto xml = p.apvts.copyState().createXml();
          // The preset must be turned down whole, not loaded with the value pulled into range.
          xml->getChildByAttribute ("id", "gain")->setAttribute ("value", 40.0);
          return stateBlockOf (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
      } },
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one UserPresets already has.
class UnusablePreset : public UserPresets, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P (UnusablePreset, IsListedGreyedOutCanBeDeletedAndNeverChangesTheSound)
{
    setPlainValue (processor, "gain", 3.0f);
    const auto before = stateOf (processor);
    write ("Odd one", GetParam().bytes (processor));

    const auto presets = findUserPresets (processor.apvts);
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_FALSE (presets[0].isUsable());
    // Applied directly, past the greyed-out menu item, so applyUserPreset itself has to refuse it.
    applyUserPreset (processor, presets[0]);
    EXPECT_EQ (stateOf (processor), before);

    const auto menu = makeFactoryPresetMenu (processor);
    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), numFactoryPresets + 3);
    EXPECT_EQ (items[numFactoryPresets + 1]->text, "Odd one (unusable: damaged, or not a PELLMORA preset)");
    EXPECT_FALSE (items[numFactoryPresets + 1]->isEnabled);
    EXPECT_FALSE (items[numFactoryPresets + 1]->isTicked);

    // With one preset saved, it is the first entry under Delete; being unusable must not keep it
    // out of that list.
    itemsOf (*items.back()->subMenu)[0]->action();
    ASSERT_TRUE (answerOpenDialog (returnKey));
    EXPECT_FALSE (presetFile ("Odd one").exists());
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P (Files, UnusablePreset, ::testing::ValuesIn (unusableFiles),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
