// The right-click menu on the faceplate's background: where the amp quality is chosen.

#include "EditorTestAccess.h"
#include "Editor/FaceplateMenu.h"

namespace
{
/** The menu's items that can be chosen, by name, with whether each is ticked. */
std::vector<std::pair<juce::String, bool>> choosableItems (const juce::PopupMenu& menu)
{
    std::vector<std::pair<juce::String, bool>> items;

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (const auto& item = it.getItem(); item.itemID != 0)
            items.emplace_back (item.text, item.isTicked);

    return items;
}

juce::Component* findOpenMenu (juce::Component& faceplate)
{
    for (auto* child : faceplate.getChildren())
        if (child->getName() == "menu" && child->isVisible())
            return child;

    return nullptr;
}

juce::MouseEvent clickOn (juce::Component& component, juce::ModifierKeys modifiers)
{
    const juce::Point<float> position { 20.0f, 20.0f };
    const auto now = juce::Time::getCurrentTime();

    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}
}

TEST_F (EditorTest, FaceplateMenuTicksTheCurrentQualityAndSetsTheChosenOne)
{
    processor.setAmpQuality (AmpQuality::highForOfflineRenders);

    ResponsesMenu responses { processor };

    using Items = std::vector<std::pair<juce::String, bool>>;
    EXPECT_EQ (choosableItems (buildFaceplateMenu (processor, responses)),
               (Items { { "Standard", false }, { "High quality", false }, { "High quality for offline renders", true },
                        { "Open responses folder", false }, { "Reload responses", false } }));

    for (auto quality : allAmpQualities)
    {
        SCOPED_TRACE (getAmpQualityName (quality));
        const auto menu = buildFaceplateMenu (processor, responses);

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == getAmpQualityName (quality))
                it.getItem().action();

        EXPECT_EQ (processor.getAmpQuality(), quality);
    }
}

TEST_F (EditorTest, RightClickOnTheFaceplateOpensItsMenuInsideTheWindowInTheEditorsColours)
{
    editor->mouseDown (clickOn (*editor, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (findOpenMenu (*editor), nullptr) << "a left click opened the menu";

    editor->mouseDown (clickOn (*editor, juce::ModifierKeys::rightButtonModifier));
    auto* menuWindow = findOpenMenu (*editor);
    ASSERT_NE (menuWindow, nullptr);

    EXPECT_EQ (&menuWindow->getLookAndFeel(), &editor->getLookAndFeel());
    EXPECT_EQ (menuWindow->findColour (juce::PopupMenu::backgroundColourId),
               editor->getLookAndFeel().findColour (juce::PopupMenu::backgroundColourId));

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}
