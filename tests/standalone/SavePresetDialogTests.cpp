// "Save as preset…" driven as a player drives it, on the test run's display: keys go to whatever
// has the keyboard focus in the dialog's window, as the desktop sends them.

#include "OwnPresetsFixture.h"
#include "Standalone/SavePresetDialog.h"

#include <gtest/gtest.h>

namespace
{
class SavePresetDialog : public OwnPresetsTest
{
protected:
    /** Opens the dialog over the owner; the dialog, or nullptr. */
    juce::AlertWindow* open()
    {
        showSavePresetDialog (owner, [this] { return &processor; });
        auto* dialog = findOpenDialog();
        return dialog != nullptr && dialog->getName() == savePresetDialogTitle ? dialog : nullptr;
    }

    /** Opens the dialog, types the name into whatever has the focus, and presses Return. */
    bool typeNameAndSave (const juce::String& name)
    {
        auto* dialog = open();

        if (dialog == nullptr)
            return false;

        typeText (*dialog, name);
        return answerOpenDialog (returnKey);
    }

    DialogOwner owner;
};

//==============================================================================
TEST_F (SavePresetDialog, TakesTheNameAsItIsTypedWithoutAClick)
{
    auto* dialog = open();
    ASSERT_NE (dialog, nullptr);
    auto* field = dialog->getTextEditor ("name");
    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "the focus is on " << describeKeyboardFocus();

    // A window manager shows the window first and hands it the focus after: the window then
    // gives the focus to its first component. Without the field first in order, Save had it.
    juce::Component::unfocusAllComponents();
    dialog->getPeer()->handleFocusGain();
    EXPECT_TRUE (field->hasKeyboardFocus (false)) << "the focus is on " << describeKeyboardFocus();

    setPlainValue (processor, "gain", 6.5f);
    typeText (*dialog, "AC/DC");
    ASSERT_TRUE (answerOpenDialog (returnKey));

    EXPECT_EQ (findOpenDialog(), nullptr);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("AC/DC"), 6.5f);
}

TEST_F (SavePresetDialog, AsksBeforeItReplacesAPresetOfTheSameNameInAnyCase)
{
    setPlainValue (processor, "gain", 3.0f);
    ASSERT_TRUE (saveUserPreset (processor, "Crunch").wasOk());
    setPlainValue (processor, "gain", 8.0f);

    // Cancel on the question goes back to the name, as typed; Escape there saves nothing.
    ASSERT_TRUE (typeNameAndSave ("crunch"));

    ASSERT_NE (findOpenDialog(), nullptr);
    EXPECT_EQ (findOpenDialog()->getName(), "Replace preset");
    EXPECT_TRUE (findOpenDialog()->getDescription().contains ("\"Crunch\"")) << findOpenDialog()->getDescription();
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("Crunch"), 3.0f) << "replaced before the player answered";
    ASSERT_TRUE (answerOpenDialog (escapeKey));

    auto* dialog = findOpenDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_EQ (dialog->getName(), savePresetDialogTitle);
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "crunch");
    ASSERT_TRUE (answerOpenDialog (escapeKey));
    EXPECT_EQ (findOpenDialog(), nullptr);
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("Crunch"), 3.0f);

    // Replace replaces: one preset, with the sound played now and the name typed now.
    ASSERT_TRUE (typeNameAndSave ("crunch"));
    ASSERT_NE (findOpenDialog(), nullptr);
    ASSERT_TRUE (answerOpenDialog (returnKey));

    const auto presets = findUserPresets (processor.apvts);
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0].name, "crunch");
    EXPECT_FLOAT_EQ (gainOfPresetNamed ("crunch"), 8.0f);
}

TEST_F (SavePresetDialog, SaysWhyANameCannotBeSaved)
{
    ASSERT_TRUE (typeNameAndSave (" \t "));

    ASSERT_NE (findOpenDialog(), nullptr);
    EXPECT_EQ (findOpenDialog()->getName(), "Preset not saved");
    EXPECT_TRUE (findUserPresets (processor.apvts).empty());
}
} // namespace
