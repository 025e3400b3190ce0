// The cabinet designer over the faceplate: opened from the faceplate menu for the chosen
// cabinet, laid out inside the window from its opening width of 400 up to 1200, its controls
// playing the processor's design, its curve drawn from the rendered response, and its two ways
// out: a file saved for other plug-ins, and the factory response back.

#include "EditorTestAccess.h"
#include "WavFiles.h"

#include "Editor/FaceplateMenu.h"
#include "Editor/LookAndFeelMarks.h"
#include "Responses/CabinetDesignText.h"
#include "Responses/ResponseFiles.h"

namespace
{
constexpr int v30 = 5;

class CabinetDesigner : public EditorTest
{
protected:
    juce::Component* panel() { return editor->findChildWithID ("cabinet-designer"); }

    template <typename Kind>
    Kind& control (const char* id)
    {
        auto* found = dynamic_cast<Kind*> (panel()->findChildWithID (id));
        jassert (found != nullptr);
        return *found;
    }

    void openAt (int width)
    {
        editor->setSize (width, juce::roundToInt (width * 1537.0 / 1023.0));
        setPlainValue ("cab", (float) v30);
        editor->openCabinetDesigner();
        ASSERT_NE (panel(), nullptr);
    }

    static int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += matches (image.getPixelAt (x, y)) ? 1 : 0;

        return count;
    }
};
} // namespace

//==============================================================================
TEST_F (CabinetDesigner, IsAnItemOfTheFaceplateMenuThatOpensIt)
{
    ResponsesMenu responses { processor };
    bool opened = false;
    const auto menu = buildFaceplateMenu (processor, responses, TunerMenuItem {}, [&opened] { opened = true; });

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == juce::String::fromUTF8 ("Design a cabinet\u2026"))
            it.getItem().action();

    EXPECT_TRUE (opened);
}

// Opened on the 4x12 V30, the design starts from the design its shipped file was made from, and
// plays as the 4x12 V30, which the cabinet list marks.
TEST_F (CabinetDesigner, StartsFromTheChosenCabinetsDesignAndMarksIt)
{
    openAt (400);

    const auto design = processor.getCabinetDesign();
    ASSERT_TRUE (design.has_value());
    EXPECT_EQ (design->cabIndex, v30);
    EXPECT_EQ (design->design, *findFactoryCabinetDesign (v30));
    EXPECT_EQ (children.cabBox().getItemText (v30), "4x12 V30" + getCabinetMark (getDesignedCabinetWords()));
    EXPECT_EQ (control<juce::ComboBox> ("design-speaker").getSelectedId(), design->design.speaker + 1);
    EXPECT_DOUBLE_EQ (control<juce::Slider> ("design-distance").getValue(), design->design.distanceCm);
}

class EveryWidth : public CabinetDesigner, public ::testing::WithParamInterface<int> {};

// Inside the window at every width, every control inside the panel, none over another, each
// tall enough to use; the curve of the rendered response drawn in amber.
TEST_P (EveryWidth, LaysOutEveryControlInsideThePanelAndDrawsTheCurve)
{
    openAt (GetParam());
    const auto area = panel()->getBounds();
    EXPECT_TRUE (editor->getLocalBounds().contains (area)) << area.toString();
    EXPECT_GT (area.getWidth(), (int) (0.9 * GetParam()));

    std::vector<juce::Rectangle<int>> placed;

    for (auto* child : panel()->getChildren())
    {
        SCOPED_TRACE (child->getComponentID() + " " + child->getBounds().toString());
        EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (panel()->getLocalBounds().contains (child->getBounds()));
        EXPECT_GE (child->getHeight(), 20 * GetParam() / 400);

        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (child->getBounds())) << other.toString();

        placed.push_back (child->getBounds());
    }

    EXPECT_EQ (placed.size(), 2u + 2u * 4u + 2u * 3u + 2u);   // title, close, labelled choices and sliders, two buttons

    // The curve follows the response the processor rendered.
    auto* designer = dynamic_cast<CabinetDesignerPanel*> (panel());
    ASSERT_TRUE (runMessagesUntil ([&] { return processor.getCabinetDesignResponse() != nullptr; }));
    designer->updateCurve();
    EXPECT_EQ (designer->getCurve().levelsDb.size(), 96u);

    const auto image = render();
    const auto amber = [] (juce::Colour c) { return std::abs (c.getRed() - 0xEC) < 24 && std::abs (c.getGreen() - 0xBE) < 24 && std::abs (c.getBlue() - 0x6C) < 24; };
    EXPECT_GT (countPixels (image, area, amber), 100 * GetParam() / 400);
}

INSTANTIATE_TEST_SUITE_P (OpeningAndLargest, EveryWidth, ::testing::Values (400, 1200));

//==============================================================================
// Each control plays its part of the design at once.
TEST_F (CabinetDesigner, EveryControlChangesTheProcessorsDesign)
{
    openAt (400);

    for (const auto& key : cabinetDesignChoiceKeys)
    {
        SCOPED_TRACE (key.key);
        auto& box = control<juce::ComboBox> ((juce::String ("design-") + key.key).toRawUTF8());
        const auto chosen = (box.getSelectedId() % box.getNumItems()) + 1;
        box.setSelectedId (chosen, juce::sendNotificationSync);
        EXPECT_EQ (processor.getCabinetDesign()->design.*(key.field), chosen - 1);
    }

    for (const auto& key : cabinetDesignSliderKeys)
    {
        SCOPED_TRACE (key.key);
        auto& slider = control<juce::Slider> ((juce::String ("design-") + key.key).toRawUTF8());
        const auto value = 0.25 * key.range.low + 0.75 * key.range.high;
        slider.setValue (value, juce::sendNotificationSync);
        EXPECT_NEAR (processor.getCabinetDesign()->design.*(key.field), value, slider.getInterval());
    }

    EXPECT_EQ (processor.getCabinetDesign()->cabIndex, v30);
}

TEST_F (CabinetDesigner, SavesTheResponseAsAFileInTheResponsesFolder)
{
    openAt (400);
    ASSERT_TRUE (runMessagesUntil ([&] { return processor.getCabinetDesignResponse() != nullptr; }));

    const auto folder = getUserImpulseResponseFolder();
    const auto before = folder.findChildFiles (juce::File::findFiles, false, "Designed cabinet*.wav");
    control<juce::TextButton> ("design-save").triggerClick();
    ASSERT_TRUE (runMessagesUntil ([&] { return folder.findChildFiles (juce::File::findFiles, false, "Designed cabinet*.wav").size() > before.size(); }));

    auto files = folder.findChildFiles (juce::File::findFiles, false, "Designed cabinet*.wav");

    for (const auto& old : before)
        files.removeFirstMatchingValue (old);

    ASSERT_EQ (files.size(), 1);
    const auto written = readWav (files[0]);
    EXPECT_EQ (written.samples.getNumChannels(), 1);
    EXPECT_EQ (written.bitsPerSample, 24u);
    EXPECT_EQ (written.samples.getNumSamples(), processor.getCabinetDesignResponse()->getNumSamples());
    EXPECT_TRUE (access.noticeText().startsWith ("Saved as Designed cabinet")) << access.noticeText();
    EXPECT_TRUE (files[0].deleteFile());
}

TEST_F (CabinetDesigner, BackToTheFactoryResponseEndsTheDesignAndClosesThePanel)
{
    openAt (400);
    control<juce::TextButton> ("design-factory").triggerClick();

    ASSERT_TRUE (runMessagesUntil ([&] { return panel() == nullptr; }));
    EXPECT_FALSE (processor.getCabinetDesign().has_value());
    EXPECT_EQ (children.cabBox().getItemText (v30), "4x12 V30");
    EXPECT_EQ (access.noticeText(), "4x12 V30 plays the factory response again");
}
