// The right-click menu on the faceplate's background: where the tuner opens and the amp quality and
// the noise gate are chosen.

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

// The selected amp's frame is drawn in 0xFFECBE6C; where its edges fall between pixels at the
// opening size, only the red channel is sure to arrive whole.
constexpr juce::uint8 amberRed = 0xEC;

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
    EXPECT_EQ (choosableItems (buildFaceplateMenu (processor, responses, access.tunerMenuItem())),
               (Items { { "Tuner", false }, { "Standard", false }, { "High quality", false }, { "High quality for offline renders", true },
                        { "Off", true }, { "Light", false }, { "Medium", false }, { "Heavy", false },
                        { "Use your own response for 2x12 Blue" + juce::String::fromUTF8 ("\u2026"), false },
                        { "Open responses folder", false }, { "Reload responses", false } }));

    for (auto quality : allAmpQualities)
    {
        SCOPED_TRACE (getAmpQualityName (quality));
        const auto menu = buildFaceplateMenu (processor, responses, access.tunerMenuItem());

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == getAmpQualityName (quality))
                it.getItem().action();

        EXPECT_EQ (processor.getAmpQuality(), quality);
    }
}

TEST_F (EditorTest, FaceplateMenuTicksTheNoiseGateInUseAndSetsTheChosenOne)
{
    ResponsesMenu responses { processor };

    for (auto chosen : allNoiseGateSettings)
    {
        SCOPED_TRACE (getNoiseGateName (chosen));
        const auto menu = buildFaceplateMenu (processor, responses, access.tunerMenuItem());
        bool found = false;

        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        {
            if (it.getItem().text == getNoiseGateName (chosen))
            {
                found = true;
                it.getItem().action();
            }
        }

        ASSERT_TRUE (found);
        EXPECT_EQ (processor.getNoiseGate(), chosen);

        for (const auto& [text, ticked] : choosableItems (buildFaceplateMenu (processor, responses, access.tunerMenuItem())))
        {
            for (auto setting : allNoiseGateSettings)
            {
                if (text == getNoiseGateName (setting))
                {
                    EXPECT_EQ (ticked, setting == chosen) << text;
                }
            }
        }
    }

    EXPECT_EQ (processor.getAmpQuality(), AmpQuality::standard) << "a gate item changed the amp quality";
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

// At the opening size a menu opened at the top left of the "Clean" picture lies across that
// amp's frame, over the rows "Tuner" to "High quality": the frame must stay beneath it.
TEST_F (EditorTest, TheMenuOpenedInsideTheWindowCoversTheSelectedAmpsFrame)
{
    setPlainValue ("amp_model", 0.0f);
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 400, 601));

    const auto sx = 400.0f / 1023.0f, sy = 601.0f / 1537.0f;
    const juce::Rectangle<float> frame { 105.0f, 465.0f, 230.0f, 222.0f };   // the Clean picture, in faceplate pixels
    // The first whole row and column of the two-pixel frame's top and left edges.
    const auto top = (int) std::ceil (frame.getY() * sy);
    const auto left = (int) std::ceil (frame.getX() * sx);
    const auto withoutMenu = render();
    std::vector<juce::Point<int>> framePixels;

    for (int x = left; x < (int) (frame.getRight() * sx) - 2; ++x)
        framePixels.push_back ({ x, top });

    for (int y = top; y < (int) (frame.getBottom() * sy) - 2; ++y)
        framePixels.push_back ({ left, y });

    for (auto p : framePixels)
        ASSERT_EQ (withoutMenu.getPixelAt (p.x, p.y).getRed(), amberRed) << p.toString();

    ResponsesMenu responses { processor };
    showFaceplateMenu (*editor, processor, responses, access.tunerMenuItem(), { 30, 150 });
    auto* menuWindow = findOpenMenu (*editor);
    ASSERT_NE (menuWindow, nullptr);
    const auto menuArea = menuWindow->getBounds().reduced (2);
    const auto withMenu = render();

    int covered = 0;

    for (auto p : framePixels)
    {
        if (! menuArea.contains (p))
            continue;

        // Under the menu lie only its dark background and its white and grey lettering: nothing
        // as warm as the amber frame.
        ++covered;
        const auto pixel = withMenu.getPixelAt (p.x, p.y);
        EXPECT_LT ((int) pixel.getRed() - (int) pixel.getBlue(), 40)
            << "the frame shows through the menu at " << p.toString() << ": " << pixel.toString();
    }

    EXPECT_GT (covered, 100) << "the menu does not lie across the frame";
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

// The menu grows with the window as the cabinet list does: three times the window, more than
// twice the menu (its text never gets smaller than a menu's own at the opening size).
TEST_F (EditorTest, TheFaceplateMenuGrowsWithTheWindow)
{
    const auto openMenuAt = [this] (int width)
    {
        editor->setSize (width, juce::roundToInt (width * 1537.0 / 1023.0));
        ResponsesMenu responses { processor };
        showFaceplateMenu (*editor, processor, responses, access.tunerMenuItem(), editor->getScreenPosition().translated (10, 10));
        auto* menuWindow = findOpenMenu (*editor);
        const auto bounds = menuWindow != nullptr ? menuWindow->getBounds() : juce::Rectangle<int>();
        juce::PopupMenu::dismissAllActiveMenus();
        return bounds;
    };

    const auto small = openMenuAt (400);
    const auto large = openMenuAt (1200);
    ASSERT_FALSE (small.isEmpty());
    EXPECT_GT (large.getHeight(), 2 * small.getHeight()) << small.toString() << " at 400, " << large.toString() << " at 1200";
    EXPECT_GT (large.getWidth(), 2 * small.getWidth()) << small.toString() << " at 400, " << large.toString() << " at 1200";
    EXPECT_TRUE (editor->getLocalBounds().contains (large)) << "the menu does not fit the window";
}
