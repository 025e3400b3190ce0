/*
 * Checks how the editor arranges and limits its size, from exact control positions to behaviour
 * inside a host window. The tests on EditorTest work on the fixture's ready editor and compare
 * pixel rectangles, drive resizes through the corner, or request bounds as a host would. The
 * parent-size test instead builds its own processor and editor, so that it can install a
 * constrainer that records requests before the editor joins a parent. The 1023 x 1537 faceplate is
 * the common reference: expected sizes and ratios derive from it.
 */
#include "EditorTestAccess.h"

#include <vector>

namespace
{
using Bounds = juce::Rectangle<int>;

// Controls in the order: three amp areas, Bass, Mid, Treble, Gain, Volume, cabinet box, footswitch.
struct LayoutCase
{
    int width, height;
    // Window pixels: each faceplate position and size is scaled by the window and rounded. The
    // first amp area's x of 105 becomes 105 * 700 / 1023 = 71.85, so 72, at width 700, and 41 at
    // width 400.
    std::array<Bounds, 10> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// LayoutCase; otherwise failures would show the parameter as raw bytes.
void PrintTo (const LayoutCase& c, std::ostream* out) { *out << c.width << " x " << c.height; }

const LayoutCase layoutCases[] {
    { 1023, 1537, { Bounds { 105, 465, 230, 222 }, { 403, 485, 230, 222 }, { 691, 444, 230, 243 },
                    { 136, 799, 166, 166 }, { 432, 800, 166, 166 }, { 723, 800, 166, 166 },
                    { 136, 1055, 166, 166 }, { 723, 1055, 166, 166 }, { 371, 1080, 293, 104 },
                    { 446, 1306, 137, 137 } } },
    { 700, 1052, { Bounds { 72, 318, 157, 152 }, { 276, 332, 157, 152 }, { 473, 304, 157, 166 },
                   { 93, 547, 114, 114 }, { 296, 548, 114, 114 }, { 495, 548, 114, 114 },
                   { 93, 722, 114, 114 }, { 495, 722, 114, 114 }, { 254, 739, 200, 71 },
                   { 305, 894, 94, 94 } } },
    { 400, 601, { Bounds { 41, 182, 90, 87 }, { 158, 190, 90, 87 }, { 270, 174, 90, 95 },
                  { 53, 312, 65, 65 }, { 169, 313, 65, 65 }, { 283, 313, 65, 65 },
                  { 53, 413, 65, 65 }, { 283, 413, 65, 65 }, { 145, 422, 115, 41 },
                  { 174, 511, 54, 54 } } },
};

void expectFaceplateProportions (const juce::Component& editor)
{
    // Whole-pixel sizes can't hit the ratio exactly. The tolerance admits one pixel of rounding
    // even at the smallest size: 400 / 602 is off by about 0.0011, while 400 / 603 is off by
    // 0.0022 and fails.
    EXPECT_NEAR (editor.getWidth() / (double) editor.getHeight(), 1023.0 / 1537.0, 0.002)
        << editor.getWidth() << " x " << editor.getHeight();
}

// A drag on the real resizable corner, as the user does it.
void dragCorner (juce::Component& corner, juce::Point<float> offset)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Point<float> start { 9.0f, 9.0f };
    const auto now = juce::Time::getCurrentTime();

    auto event = [&] (juce::Point<float> position)
    {
        // The press position stays at start in all three events, so the corner sees the offset as
        // the distance dragged. The last argument marks the event as a real movement only once the
        // position has left start.
        return juce::MouseEvent (source, position, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &corner, &corner, now, start, now, 1, position != start);
    };

    corner.mouseDown (event (start));
    corner.mouseDrag (event (start + offset));
    corner.mouseUp (event (start + offset));
}
} // namespace

//==============================================================================
class EverySize : public EditorTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P (EverySize, PutsEveryControlOnItsPlaceAndHidesTheLabels)
{
    const auto& layout = GetParam();
    editor->setSize (layout.width, layout.height);

    std::array<juce::Component*, 10> controls {};
    // Indices into the editor's child order, matched one to one with LayoutCase::expected. Adding
    // or reordering children in the editor shifts them.
    const std::array<int, 10> childIndices { 3, 4, 5, 6, 8, 10, 12, 14, 17, 18 };

    for (size_t i = 0; i < controls.size(); ++i)
        controls[i] = editor->getChildComponent (childIndices[i]);

    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ (controls[i]->getBounds(), layout.expected[i]) << "control " << i;

    for (auto* label : children.labels())
    {
        // The labels are hidden by having no area, not by being made invisible, so both conditions
        // are checked.
        EXPECT_TRUE (label->getBounds().isEmpty());
        EXPECT_TRUE (label->isVisible());
    }

    // The amp areas stay in faceplate pixels whatever the window size.
    EXPECT_EQ (access.ampHitAreas()[2], juce::Rectangle<float> (691.0f, 444.0f, 230.0f, 243.0f));
}

INSTANTIATE_TEST_SUITE_P (Sizes, EverySize, ::testing::ValuesIn (layoutCases));

TEST_F (EditorTest, LabelsCarryNoTextOfTheirOwnBeyondTheKnobNames)
{
    // Compared by index, so the order must follow labels(): the amps, the five knobs, then the
    // cabinet.
    const std::array<juce::String, 9> texts { "", "", "", "BASS", "MID", "TREBLE", "GAIN", "VOLUME", "" };

    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ (children.labels()[i]->getText(), texts[i]);
}

//==============================================================================
TEST_F (EditorTest, OpensAtTheMinimumSizeWithTheFaceplateProportions)
{
    // The height follows from the width: 400 * 1537 / 1023 = 600.98, rounded to 601. The maximum
    // of 1200 gives 1803 the same way.
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 400, 601));
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);
    EXPECT_EQ (constrainer->getMinimumHeight(), 601);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1200);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1803);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1023.0 / 1537.0);
}

TEST_F (EditorTest, CornerDragsStayWithinTheLimitsAndKeepTheProportions)
{
    // The corner is expected to be the last child; the assertion ends the test before a drag could
    // be sent to some other component.
    auto* corner = editor->getChildComponent (editor->getNumChildComponents() - 1);
    ASSERT_NE (dynamic_cast<juce::ResizableCornerComponent*> (corner), nullptr);

    // Each drag starts from the size the previous one left. Here 400 + 300 gives 700, while the
    // height that fits is 1051.7, so the height is checked only through the ratio.
    dragCorner (*corner, { 300.0f, 450.0f });
    EXPECT_EQ (editor->getWidth(), 700);
    expectFaceplateProportions (*editor);

    dragCorner (*corner, { 5000.0f, 5000.0f });
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 1200, 1803));

    dragCorner (*corner, { -5000.0f, -5000.0f });
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 400, 601));
}

TEST_F (EditorTest, HostSizesStayWithinTheLimitsAndKeepTheProportions)
{
    // In turn: too large, too small, within the limits but too wide for its height, and too narrow
    // with a height above the maximum.
    const Bounds requests[] { { 0, 0, 2400, 3000 }, { 0, 0, 100, 100 }, { 0, 0, 900, 1000 }, { 0, 0, 640, 2000 } };

    for (const auto& request : requests)
    {
        editor->setBoundsConstrained (request);
        EXPECT_GE (editor->getWidth(), 400);
        EXPECT_LE (editor->getWidth(), 1200);
        EXPECT_GE (editor->getHeight(), 601);
        EXPECT_LE (editor->getHeight(), 1803);
        expectFaceplateProportions (*editor);
    }
}

//==============================================================================
// The default constrainer's rules, plus a record of every rectangle the editor asks for.
struct RecordingConstrainer final : public juce::ComponentBoundsConstrainer
{
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override
    {
        // Recorded before the base class call, which changes bounds in place; afterwards the
        // original request would be lost.
        requests.push_back (bounds);
        ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                 isStretchingLeft, isStretchingBottom, isStretchingRight);
    }

    std::vector<juce::Rectangle<int>> requests;
};

struct ParentCase
{
    int width, height;
    Bounds request;
};

void PrintTo (const ParentCase& c, std::ostream* out) { *out << c.width << " x " << c.height; }

class EveryParentSize : public ::testing::TestWithParam<ParentCase> {};

TEST_P (EveryParentSize, CentresTheLargestFittingFaceplate)
{
    // Declaration order matters: locals are destroyed in reverse, so the editor goes first, while
    // its parent, constrainer and processor still exist.
    PellmoraAudioProcessor processor;
    RecordingConstrainer constrainer;
    juce::Component hostWindow;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    constrainer.setSizeLimits (400, 601, 1200, 1803);
    constrainer.setFixedAspectRatio (1023.0 / 1537.0);
    editor->setConstrainer (&constrainer);
    hostWindow.addAndMakeVisible (*editor);

    // Resizing the parent notifies its children, which is what makes the editor ask for new
    // bounds. The constrainer must already be installed by then.
    hostWindow.setSize (GetParam().width, GetParam().height);

    ASSERT_FALSE (constrainer.requests.empty());
    // Only the latest request counts, as earlier steps may record others. For a 1000 x 1000 parent
    // the height limits: the width is 1000 * 1023 / 1537 = 666 and x is (1000 - 666) / 2 = 167.
    // For 800 x 2000 the width limits: the height is 1202 and y is 399.
    EXPECT_EQ (constrainer.requests.back(), GetParam().request);
    expectFaceplateProportions (*editor);   // what the constrainer made of the request
}

INSTANTIATE_TEST_SUITE_P (HostWindows, EveryParentSize,
                          ::testing::Values (ParentCase { 1000, 1000, { 167, 0, 666, 1000 } },
                                             ParentCase { 800, 2000, { 0, 399, 800, 1202 } }));
