/*
 * Builds the responses menu on a real processor and checks the order of its two items and what
 * each one does. SetUp fills the menu once; the tests then find an item by its text and call its
 * action directly, so no menu is shown. The opener test changes the PATH of the whole process and
 * puts it back at its end.
 */
#include "ImpulseResponseFixtures.h"
#include "ParameterValues.h"
#include "Editor/ResponsesMenu.h"

#include <cstdlib>

namespace
{
class ResponsesMenuItems : public ScratchImpulseResponseFolder
{
protected:
    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();
        responsesMenu.addItemsTo (menu);
    }

    const juce::PopupMenu::Item* findItem (const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().text == text)
                return &items.getItem();

        return nullptr;
    }

    // Members are constructed in this order and destroyed in reverse, so the user folder is there
    // before the processor is built, and the processor outlives the menu object that is made from
    // it.
    const ScratchUserFolder player;
    PellmoraAudioProcessor processor;
    ResponsesMenu responsesMenu { processor };
    juce::PopupMenu menu;
};

TEST_F (ResponsesMenuItems, ListOpenThenReload)
{
    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        texts.add (items.getItem().text);

    EXPECT_EQ (texts, juce::StringArray ({ "Open responses folder", "Reload responses" }));
}

// The desktop's opener is stood in for by a script first on the PATH that writes down the one
// argument it was given: the folder must arrive whole, spaces, quote and dollar sign included.
TEST_F (ResponsesMenuItems, OpenCreatesThePlayersFolderAndHandsItToTheDesktopsOpener)
{
    const auto bin = getDevelopmentFolder().getChildFile ("opener-bin");
    const auto opened = bin.getChildFile ("opened");
    ASSERT_TRUE (bin.createDirectory().wasOk());
    const auto script = bin.getChildFile ("xdg-open");
    // The argument is written to a .tmp file that is then renamed, so the wait below can't see a
    // half-written path. With any other number of arguments no file appears. The explicit line
    // ending keeps a carriage return out of the script's first line, where it would spoil the
    // interpreter's name.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\n[ $# -eq 1 ] && printf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \""
                                         + opened.getFullPathName() + "\"\n", false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);

    ASSERT_FALSE (player.responses.exists());
    const auto* item = findItem ("Open responses folder");
    ASSERT_NE (item, nullptr);
    item->action();

    EXPECT_TRUE (player.responses.isDirectory());

    // The opener runs as a process of its own, so its answer is waited for, at most 200 times 50
    // ms, or ten seconds.
    for (int i = 0; i < 200 && ! opened.existsAsFile(); ++i)
        juce::Thread::sleep (50);

    EXPECT_EQ (opened.loadFileAsString(), player.responses.getFullPathName());
    setenv ("PATH", path.toRawUTF8(), 1);
    bin.deleteRecursively();
}

TEST_F (ResponsesMenuItems, ReloadAsksTheLoaderForThePlayingCabinet)
{
    setPlainValue (processor, "cab", 4.0f);
    processor.prepareToPlay (48000.0, 256);

    const auto* item = findItem ("Reload responses");
    ASSERT_NE (item, nullptr);
    item->action();

    // The test runs no message loop after the action, so a posted update must still be pending
    // here.
    EXPECT_EQ (processor.getRequestedCabinet(), 4);
    EXPECT_TRUE (processor.isUpdatePending());
}
} // namespace
