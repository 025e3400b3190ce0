#include "EditorTestAccess.h"

namespace
{
const juce::Colour amber { 0xFFECBE6C };
const juce::Colour windowColour { 0xFF2A2F36 };

// A point on the left edge of each amp's frame at the faceplate's own size.
constexpr std::array<juce::Point<int>, 3> frameEdges { { { 105, 576 }, { 403, 596 }, { 691, 565 } } };

// An exact match, so a pixel that the frame covers only in part, and blends with the picture, does
// not count.
bool isAmber (const juce::Image& image, juce::Point<int> p)   { return image.getPixelAt (p.x, p.y) == amber; }

// A range instead of one colour, because the light is a picture and its exact shade is not fixed
// here.
bool isLitRed (juce::Colour c)   { return c.getRed() > 180 && c.getGreen() < 90 && c.getBlue() < 90; }

// The smallest rectangle holding every pixel in which the two pictures differ.
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    // Stays empty if no pixel differs, which is how the tests ask whether two pictures are the
    // same. The loops follow the size of the first picture, so both should have the same size.
    juce::Rectangle<int> area;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion ({ x, y, 1, 1 });

    return area;
}
} // namespace

//==============================================================================
class EverySelectedAmp : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P (EverySelectedAmp, IsFramedInAmberAndNoOtherAmpIs)
{
    editor->setSize (1023, 1537);
    setPlainValue ("amp_model", (float) GetParam());
    const auto image = render();

    for (int amp = 0; amp < 3; ++amp)
    {
        // The point lies at half the height of the amp's area, away from the corners: 465 + 222 /
        // 2 = 576 for the first amp.
        const auto edge = frameEdges[(size_t) amp];
        EXPECT_EQ (isAmber (image, edge), amp == GetParam()) << "amp " << amp;
        // The frame is two pixels wide at this size: columns 0 and 1 from the edge are amber and
        // column 2 is not.
        EXPECT_EQ (isAmber (image, edge + juce::Point<int> (1, 0)), amp == GetParam()) << "amp " << amp;
        EXPECT_FALSE (isAmber (image, edge + juce::Point<int> (2, 0))) << "amp " << amp;
    }
}

INSTANTIATE_TEST_SUITE_P (Amps, EverySelectedAmp, ::testing::Values (0, 1, 2));

TEST_F (EditorTest, FrameScalesWithTheWindow)
{
    editor->setSize (700, 1052);
    setPlainValue ("amp_model", 2.0f);
    const auto image = render();

    // Hi-Gain frame at about (472.83, 303.90, 157.38, 166.32): the first whole pixel column is 473.
    EXPECT_TRUE (isAmber (image, { 473, 390 }));
    // A point on the top edge: the frame starts at 303.90, so row 304 is the first it covers
    // whole.
    EXPECT_TRUE (isAmber (image, { 550, 304 }));
    // The left edge of the first amp's frame would be here, as 105 x 700 / 1023 = 71.85; that amp
    // is not selected.
    EXPECT_FALSE (isAmber (image, { 72, 390 }));
}

TEST_F (EditorTest, AmpValueOutsideTheThreeAmpsDrawsNoFrame)
{
    editor->setSize (1023, 1537);

    for (auto outOfRange : { 3.0f, -1.0f })
    {
        // Only a corrupted raw value can get here; the parameter itself clamps.
        processor.apvts.getRawParameterValue ("amp_model")->store (outOfRange);
        const auto image = render();

        for (auto edge : frameEdges)
            EXPECT_FALSE (isAmber (image, edge)) << outOfRange;
    }
}

//==============================================================================
TEST_F (EditorTest, LightShinesOnItsPlaceOnlyWhileEngaged)
{
    editor->setSize (1023, 1537);

    setPlainValue ("bypass", 0.0f);
    const auto engaged = render();
    setPlainValue ("bypass", 1.0f);
    const auto bypassed = render();

    // The middle of the 69 pixel square: 185 + 34 = 219 and 1334 + 34 = 1368.
    EXPECT_TRUE (isLitRed (engaged.getPixelAt (219, 1368)));
    EXPECT_FALSE (isLitRed (bypassed.getPixelAt (219, 1368)));

    // The glow covers a 69 pixel square centred on the light's place, and nothing else changes.
    EXPECT_TRUE (juce::Rectangle<int> (185, 1334, 69, 69).contains (differingArea (engaged, bypassed)));
}

TEST_F (EditorTest, LightIsScaledAtTheMinimumSize)
{
    setPlainValue ("bypass", 0.0f);
    const auto engaged = render();
    setPlainValue ("bypass", 1.0f);
    const auto bypassed = render();

    // The editor opens at 400 x 601, so no size is set. The light's centre scales to 219 x 400 /
    // 1023 = 85.6, which falls in pixel column 85 = 72 + 13.
    EXPECT_TRUE (isLitRed (engaged.getPixelAt (72 + 13, 521 + 13)));
    EXPECT_TRUE (juce::Rectangle<int> (72, 521, 26, 26).contains (differingArea (engaged, bypassed)));
}

TEST_F (EditorTest, LightWithoutItsPictureIsNeverDrawn)
{
    editor->setSize (1023, 1537);
    setPlainValue ("bypass", 1.0f);
    const auto bypassed = render();

    // Taken away only after the bypassed picture has been rendered. Engaged without its light, the
    // editor must then look just like that picture.
    access.bypassLightImage() = {};
    setPlainValue ("bypass", 0.0f);

    EXPECT_TRUE (differingArea (render(), bypassed).isEmpty());
}

//==============================================================================
TEST_F (EditorTest, MissingFaceplateLeavesTheDrawnFallbackPlate)
{
    const auto withFaceplate = render();
    access.backgroundImage() = {};
    const auto fallback = render();

    // Outside the plate, 14 pixels all round, only the window colour shows.
    for (auto p : { juce::Point<int> (5, 5), juce::Point<int> (10, 300), juce::Point<int> (394, 300) })
        EXPECT_EQ (fallback.getPixelAt (p.x, p.y), windowColour);

    // The faceplate picture covers this margin, so the window colour above really comes from the
    // fallback.
    EXPECT_NE (withFaceplate.getPixelAt (10, 300), windowColour);

    // The plate itself is the blue-grey gradient, lighter at the top left than at the bottom right.
    const auto topLeft = fallback.getPixelAt (30, 40);
    // Both points lie inside the plate, which at this size spans columns 14 to 386.
    const auto bottomRight = fallback.getPixelAt (380, 480);
    EXPECT_GT (topLeft.getBlue(), topLeft.getRed());
    EXPECT_GT (topLeft.getPerceivedBrightness(), bottomRight.getPerceivedBrightness());

    // The knobs still sit on it.
    EXPECT_EQ (differingArea (withFaceplate.getClippedImage ({ 53, 312, 65, 65 }),
                              fallback.getClippedImage ({ 53, 312, 65, 65 })).isEmpty(), false);
}

TEST_F (EditorTest, KnobWithoutItsPictureIsDrawnByHandWhileTheOthersKeepTheirs)
{
    editor->setSize (1023, 1537);
    const auto withPictures = render();

    auto& gainSlider = *children.knobs()[3];
    dynamic_cast<PellmoraLookAndFeel&> (editor->getLookAndFeel()).knobImages.erase (&gainSlider);
    const auto withoutGainPicture = render();

    for (auto* knob : children.knobs())
    {
        const auto area = knob->getBounds();
        const auto changed = ! differingArea (withPictures.getClippedImage (area),
                                              withoutGainPicture.getClippedImage (area)).isEmpty();
        EXPECT_EQ (changed, knob == &gainSlider) << knob->getBounds().toString();
    }

    // The drawn knob's disc is 158 pixels wide, wider than the 152 pixel disc of the picture.
    const auto rim = withoutGainPicture.getPixelAt (219 - 78, 1138);
    EXPECT_LT (rim.getPerceivedBrightness(), 0.2f);
    EXPECT_NE (withPictures.getPixelAt (219 - 78, 1138), rim);
}

TEST_F (EditorTest, ReplacementFaceplateOfAnotherSizeDrivesProportionsAndLimits)
{
    juce::Image square (juce::Image::RGB, 800, 800, true);
    square.clear (square.getBounds(), juce::Colour (0xFF336699));
    access.adoptFaceplate (square);

    auto* constrainer = editor->getConstrainer();
    EXPECT_EQ (constrainer->getMinimumHeight(), 400);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1200);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.0);
    EXPECT_EQ (editor->getWidth(), editor->getHeight());

    // Positions stay in the replacement picture's pixels.
    editor->setSize (800, 800);
    EXPECT_EQ (children.knobs()[0]->getBounds(), juce::Rectangle<int> (136, 799, 166, 166));

    setPlainValue ("amp_model", 0.0f);
    const auto image = render();
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xFF336699));
    EXPECT_TRUE (isAmber (image, { 105, 576 }));
}

//==============================================================================
namespace
{
// The rows [first, last] of the area that hold a pixel bright enough to be the menu's white text.
struct BrightRun
{
    int first, last;
    int height() const { return last - first + 1; }
};

std::vector<BrightRun> brightRuns (const juce::Image& image, juce::Rectangle<int> area)
{
    std::vector<BrightRun> runs;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        bool bright = false;

        for (int x = area.getX(); x < area.getRight() && ! bright; ++x)
            bright = image.getPixelAt (x, y).getPerceivedBrightness() > 0.7f;

        if (! bright)
            continue;

        if (! runs.empty() && runs.back().last == y - 1)
            runs.back().last = y;
        else
            runs.push_back ({ y, y });
    }

    return runs;
}

struct CabinetTextCase
{
    int width;
    int lowestTextHeight, highestTextHeight;
};

void PrintTo (const CabinetTextCase& c, std::ostream* out) { *out << c.width << " wide"; }

class EveryWindowWidth : public EditorTest, public ::testing::WithParamInterface<CabinetTextCase> {};
} // namespace

// The cabinet's name grows with the window: its height in the box is measured as the rows of the
// window that change when the box is hidden. At the opening size it stays as it was (10 pixels).
TEST_P (EveryWindowWidth, ShowsTheCabinetNameAtTheSizeOfTheBox)
{
    const auto& size = GetParam();
    editor->setSize (size.width, juce::roundToInt (size.width * 1537.0 / 1023.0));
    auto& box = children.cabBox();

    const auto withName = render();
    box.setVisible (false);
    const auto withoutName = render();
    box.setVisible (true);

    const auto text = differingArea (withName, withoutName);
    EXPECT_TRUE (box.getBounds().contains (text)) << text.toString();
    EXPECT_GE (text.getHeight(), size.lowestTextHeight) << text.toString();
    EXPECT_LE (text.getHeight(), size.highestTextHeight) << text.toString();
}

// The opened list's rows, text and tick follow the box together: measured in the list opened the
// way the box opens it, inside the window.
TEST_P (EveryWindowWidth, OpensTheCabinetListWithRowsTextAndTickInProportion)
{
    const auto& size = GetParam();
    editor->setSize (size.width, juce::roundToInt (size.width * 1537.0 / 1023.0));
    auto& box = children.cabBox();
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);

    auto menu = *box.getRootMenu();
    const auto selected = box.getSelectedId();

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        items.getItem().isTicked = items.getItem().itemID == selected;

    menu.setLookAndFeel (&editor->getLookAndFeel());
    menu.showMenuAsync (editor->getLookAndFeel().getOptionsForComboBoxPopupMenu (box, *label)
                                                .withParentComponent (editor.get()));

    juce::Component* list = nullptr;

    for (auto* child : editor->getChildren())
        if (child->getName() == "menu" && child->isVisible())
            list = child;

    ASSERT_NE (list, nullptr);
    const auto image = list->createComponentSnapshot (list->getLocalBounds());
    const auto rows = brightRuns (image, image.getBounds());
    ASSERT_EQ (rows.size(), 8u) << "one run of text per cabinet";

    const auto pitch = rows[1].first - rows[0].first;
    const auto textHeight = rows[0].height();
    const auto tick = brightRuns (image, image.getBounds().withWidth (juce::roundToInt (0.75 * pitch)));
    ASSERT_EQ (tick.size(), 1u) << "only the ticked row has something left of the names";
    EXPECT_EQ (tick[0].first / pitch, selected - 1) << "the tick is on the chosen cabinet's row";

    // "1x12 Vintage" reaches from the tops of its capitals to the bottom of its "g".
    EXPECT_GE (textHeight, size.lowestTextHeight + 2);
    EXPECT_GT (pitch, textHeight);
    EXPECT_LT (pitch, 3 * textHeight);
    EXPECT_GT (tick[0].height(), textHeight / 2);
    EXPECT_LT (tick[0].height(), 2 * textHeight);

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

INSTANTIATE_TEST_SUITE_P (Widths, EveryWindowWidth,
                          ::testing::Values (CabinetTextCase { 400, 9, 11 }, CabinetTextCase { 800, 17, 21 },
                                             CabinetTextCase { 1200, 26, 30 }));

// The gate's mark sits under the cabinet window and says how hard it works; with the gate off
// the faceplate is exactly what it was before there was a gate.
TEST_F (EditorTest, NoiseGateMarkShowsTheStrengthUnderTheCabinetWindowAndNothingWhileOff)
{
    editor->setSize (1023, 1537);
    const auto withoutGate = render();
    const auto markArea = NoiseGateMark::getFaceplateArea().toNearestInt();
    std::vector<juce::Image> marks;

    for (auto setting : allNoiseGateSettings)
    {
        SCOPED_TRACE (getNoiseGateName (setting));
        processor.setNoiseGate (setting);
        const auto image = render();

        if (setting == NoiseGateSetting::off)
        {
            EXPECT_TRUE (differingArea (withoutGate, image).isEmpty());
            continue;
        }

        const auto changed = differingArea (withoutGate, image);
        EXPECT_FALSE (changed.isEmpty());
        EXPECT_TRUE (markArea.contains (changed)) << changed.toString();

        int amberPixels = 0;

        for (int y = changed.getY(); y < changed.getBottom(); ++y)
            for (int x = changed.getX(); x < changed.getRight(); ++x)
                amberPixels += isAmber (image, { x, y }) ? 1 : 0;

        EXPECT_GT (amberPixels, 20) << "the words are not drawn in the response line's colour";

        for (const auto& other : marks)
            EXPECT_FALSE (differingArea (other, image).isEmpty()) << "two strengths look alike";

        marks.push_back (image);
    }
}
