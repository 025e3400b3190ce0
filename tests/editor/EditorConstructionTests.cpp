/*
 * Checks the editor as it stands once built: which children it has and in what order, how its
 * controls look and behave, and how each is tied to its parameter. The binding tests run both
 * ways, setting the parameter and reading the control, then working the control and reading the
 * parameter. Changes made through setValue or setSelectedId with a synchronous notification can be
 * read back at once, while triggerClick only posts a message, so those tests run the message loop
 * before they look. The last two groups record what the host is told during a click, and on which
 * thread a parameter change repaints.
 */
#include "EditorTestAccess.h"
#include "Editor/LookAndFeelMarks.h"

#include <thread>
#include <vector>

namespace
{
// The order is that of the cab parameter's choices, counted from 0: "Studio IR" is choice 7 and
// has item ID 8 in the box.
constexpr std::array<const char*, 8> cabinetNames { "1x12 Vintage", "2x12 Blue", "2x12 Match", "4x12 Modern",
                                                    "4x12 Green", "4x12 V30", "Open Back", "Studio IR" };
} // namespace

//==============================================================================
// What a child is, as the component tree shows it: its kind, with a button's ID and a label's text.
juce::String describe (juce::Component& child)
{
    // A label without text comes out as "label " with the space kept, which is how the expected
    // list below writes it.
    if (auto* label = dynamic_cast<juce::Label*> (&child))
        return "label " + label->getText();
    if (auto* button = dynamic_cast<juce::TextButton*> (&child))
        return "button " + button->getComponentID();
    if (dynamic_cast<juce::Slider*> (&child) != nullptr)
        return "knob";
    if (dynamic_cast<juce::ComboBox*> (&child) != nullptr)
        return "box";
    return "other";
}

TEST_F (EditorTest, ChildrenLieInTheirOrderWithTheResizableCornerOnTop)
{
    // Children are listed from back to front, so a control added in another place changes the
    // order in which they are drawn and hit, and fails here.
    const std::array<const char*, 19> expected { "label ", "label ", "label ", "button hit-clean", "button hit-full",
                                                 "button hit-higain", "knob", "label BASS", "knob", "label MID", "knob",
                                                 "label TREBLE", "knob", "label GAIN", "knob", "label VOLUME", "label ",
                                                 "box", "button bypass" };
    // Nineteen children and the corner make 20. The check has to stop the test on failure, because
    // getChildComponent gives null for an index out of range and the loop dereferences it.
    ASSERT_EQ (editor->getNumChildComponents(), (int) expected.size() + 1);

    for (int i = 0; i < (int) expected.size(); ++i)
    {
        auto* child = editor->getChildComponent (i);
        EXPECT_EQ (describe (*child), juce::String (expected[(size_t) i])) << "child " << i;
        EXPECT_TRUE (child->isVisible()) << "child " << i;
    }

    auto* corner = editor->getChildComponent ((int) expected.size());
    EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (corner), nullptr);
    EXPECT_TRUE (corner->isAlwaysOnTop());
}

TEST_F (EditorTest, OnlyTheFourInvisibleButtonsCarryComponentIDsAndTheMarkOfInvisibleButtons)
{
    // A JUCE button takes its name as its text at first, so the text has to be emptied separately
    // for the name to remain.
    const std::array<juce::String, 3> ampIDs { "hit-clean", "hit-full", "hit-higain" };
    const std::array<juce::String, 3> ampNames { "Clean", "Full", "Hi-Gain" };

    for (size_t i = 0; i < 3; ++i)
    {
        auto& button = *children.ampButtons()[i];
        EXPECT_EQ (button.getComponentID(), ampIDs[i]);
        EXPECT_EQ (button.getName(), ampNames[i]);
        EXPECT_TRUE (button.getButtonText().isEmpty());
        EXPECT_TRUE (isInvisibleButton (button));
    }

    EXPECT_EQ (children.bypassButton().getComponentID(), "bypass");
    EXPECT_TRUE (children.bypassButton().getName().isEmpty());
    EXPECT_TRUE (children.bypassButton().getButtonText().isEmpty());
    EXPECT_TRUE (isInvisibleButton (children.bypassButton()));

    // The reverse check: whatever isn't a button, the resizable corner included, has neither an ID
    // nor the mark.
    for (auto* child : editor->getChildren())
    {
        if (dynamic_cast<juce::Button*> (child) == nullptr)
        {
            EXPECT_TRUE (child->getComponentID().isEmpty());
            EXPECT_FALSE (isInvisibleButton (*child));
        }
    }
}

TEST_F (EditorTest, InvisibleButtonsNeverTakeFocusAndAmpButtonsNeverToggle)
{
    const auto ampButtons = children.ampButtons();
    const std::array<juce::TextButton*, 4> buttons { ampButtons[0], ampButtons[1], ampButtons[2], &children.bypassButton() };

    // The list holds what keyboard focus can reach inside the editor; a button missing from it
    // can't be tabbed to.
    const auto traversal = editor->createKeyboardFocusTraverser()->getAllComponents (editor.get());

    for (auto* button : buttons)
    {
        EXPECT_FALSE (button->getWantsKeyboardFocus());
        EXPECT_EQ (std::find (traversal.begin(), traversal.end(), button), traversal.end());

        for (auto colourID : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                               juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
            EXPECT_EQ (button->findColour (colourID), juce::Colours::transparentBlack);
    }

    // Nine clicks are queued, three for each button in turn. Three is odd, so a button that
    // toggled would be left on rather than back where it started.
    for (auto* button : children.ampButtons())
    {
        EXPECT_FALSE (button->getClickingTogglesState());

        for (int click = 0; click < 3; ++click)
            button->triggerClick();
    }

    // Clicks are handled in the order they were posted, so once the model is 2 those of the first
    // two buttons are done.
    ASSERT_TRUE (runMessagesUntil ([&] { return plainValue ("amp_model") == 2.0f; }));

    for (auto* button : children.ampButtons())
        EXPECT_FALSE (button->getToggleState());

    EXPECT_TRUE (children.bypassButton().getClickingTogglesState());
}

//==============================================================================
struct KnobCase
{
    // Place in children.knobs(), which has to match the parameter named beside it.
    size_t index;
    const char* parameterID;
    // In the knob's own units from 0 to 10; a double click returns to it.
    float defaultValue;
};

// GoogleTest finds this by argument type and names a failing case with it, instead of dumping the
// struct's bytes.
void PrintTo (const KnobCase& c, std::ostream* out) { *out << c.parameterID; }

class EveryKnob : public EditorTest, public ::testing::WithParamInterface<KnobCase> {};

TEST_P (EveryKnob, TurnsLikeAPedalKnobAndIsBoundToItsParameter)
{
    const auto& knobCase = GetParam();
    auto& slider = *children.knobs()[knobCase.index];

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_TRUE (slider.isTextBoxEditable());

    // Angles run clockwise from the top in radians: 1.2 pi is 216 degrees, at the lower left, and
    // 2.8 pi is 504, or 144 past a full turn, at the lower right. The knob sweeps 288 degrees
    // between them.
    const auto rotary = slider.getRotaryParameters();
    EXPECT_EQ (rotary.startAngleRadians, juce::MathConstants<float>::pi * 1.2f);
    EXPECT_EQ (rotary.endAngleRadians, juce::MathConstants<float>::pi * 2.8f);
    EXPECT_TRUE (rotary.stopAtEnd);

    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 10.0);
    // 0.01 has no exact binary form and rounds differently as float and as double, hence the
    // tolerance.
    EXPECT_NEAR (slider.getInterval(), 0.01, 1.0e-6);

    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), knobCase.defaultValue);

    // The tolerance allows for the rounding of a value that is stored as a fraction of the range:
    // 8.5 of 10 becomes 0.85.
    setPlainValue (knobCase.parameterID, 8.5f);
    EXPECT_NEAR (slider.getValue(), 8.5, 1.0e-4);

    slider.setValue (1.25, juce::sendNotificationSync);
    EXPECT_NEAR (plainValue (knobCase.parameterID), 1.25f, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Knobs, EveryKnob,
                          ::testing::Values (KnobCase { 0, "bass", 5.0f }, KnobCase { 1, "mid", 5.0f },
                                             KnobCase { 2, "treble", 5.0f }, KnobCase { 3, "gain", 4.0f },
                                             KnobCase { 4, "volume", 7.0f }));

//==============================================================================
TEST_F (EditorTest, CabinetBoxListsTheCabinetsAndFollowsTheParameterBothWays)
{
    auto& box = children.cabBox();
    const auto* cab = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("cab"));
    ASSERT_NE (cab, nullptr);
    ASSERT_EQ (box.getNumItems(), (int) cabinetNames.size());

    for (int i = 0; i < box.getNumItems(); ++i)
    {
        // IDs start at 1 because a ComboBox uses 0 for "nothing selected"; hence the + 1 wherever
        // a choice index meets an ID.
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), juce::String (cabinetNames[(size_t) i]));
        EXPECT_EQ (cab->choices[i], juce::String (cabinetNames[(size_t) i]));
    }

    EXPECT_EQ (box.getSelectedId(), cab->getIndex() + 1);
    EXPECT_EQ (box.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (box.findColour (juce::ComboBox::textColourId), juce::Colour (0xFFECF2F8));
    EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId), juce::Colours::transparentBlack);

    box.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (plainValue ("cab"), 7.0f);

    setPlainValue ("cab", 0.0f);
    EXPECT_EQ (box.getText(), "1x12 Vintage");
}

TEST_F (EditorTest, FootswitchIsBoundToBypass)
{
    auto& footswitch = children.bypassButton();
    EXPECT_FALSE (footswitch.getToggleState());

    setPlainValue ("bypass", 1.0f);
    EXPECT_TRUE (footswitch.getToggleState());

    // The switch is on by now, so this click has to turn it off and carry the parameter from 1
    // back to 0.
    footswitch.triggerClick();
    ASSERT_TRUE (runMessagesUntil ([&] { return plainValue ("bypass") < 0.5f; }));
    EXPECT_FALSE (footswitch.getToggleState());
}

//==============================================================================
// Records what the host would see of one parameter: gestures and values, in order.
struct HostRecorder final : public juce::AudioProcessorParameter::Listener
{
    // The value arrives normalised to 0..1, not as a model index.
    void parameterValueChanged (int, float newValue) override { events.push_back ("value " + juce::String (newValue)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    std::vector<juce::String> events;
};

struct AmpClick
{
    int selectedBefore;
    int clicked;
};

void PrintTo (const AmpClick& c, std::ostream* out) { *out << "amp " << c.selectedBefore << " selected, amp " << c.clicked << " clicked"; }

class EveryAmpClick : public EditorTest, public ::testing::WithParamInterface<AmpClick> {};

TEST_P (EveryAmpClick, IsOneCompleteHostGesture)
{
    const auto [selectedBefore, clicked] = GetParam();
    // Set before the recorder listens, so that this change isn't among the recorded events.
    setPlainValue ("amp_model", (float) selectedBefore);

    HostRecorder host;
    parameter ("amp_model").addListener (&host);

    children.ampButtons()[(size_t) clicked]->triggerClick();
    const auto finished = runMessagesUntil ([&] { return host.events.size() >= 3; });
    // Removed before the assertion, which leaves the function on failure: the recorder is a local,
    // and the parameter would keep a pointer to it after its end.
    parameter ("amp_model").removeListener (&host);

    ASSERT_TRUE (finished);
    // Three models share the range 0..1, so the index is halved: amp 1 is sent as 0.5 and amp 2 as
    // 1. Clicking the amp already selected must send all three events as well.
    const std::vector<juce::String> expected { "begin", "value " + juce::String ((float) clicked / 2.0f), "end" };
    EXPECT_EQ (host.events, expected);
    EXPECT_EQ (plainValue ("amp_model"), (float) clicked);
}

INSTANTIATE_TEST_SUITE_P (Clicks, EveryAmpClick,
                          ::testing::Values (AmpClick { 0, 1 }, AmpClick { 0, 2 }, AmpClick { 2, 0 },
                                             AmpClick { 0, 0 }, AmpClick { 1, 1 }, AmpClick { 2, 2 }));

//==============================================================================
// Sees every repaint request that reaches the editor, and on which thread it came.
struct RepaintRecorder final : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return record(); }
    bool invalidate (const juce::Rectangle<int>&) override { return record(); }
    void releaseResources() override {}

    // Returning true tells JUCE to pass the request on to the window as usual; false would mean
    // that the image had dealt with it.
    bool record()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            ++onMessageThread;
        else
            ++elsewhere;

        return true;
    }

    // Atomic because a repaint may be requested from the automation thread while the message
    // thread reads the counts.
    std::atomic<int> onMessageThread { 0 }, elsewhere { 0 };
};

struct Automation
{
    const char* parameterID;
    float plainValue;
};

void PrintTo (const Automation& c, std::ostream* out) { *out << c.parameterID << " to " << c.plainValue; }

class AutomationFromAnotherThread : public EditorTest, public ::testing::WithParamInterface<Automation> {};

TEST_P (AutomationFromAnotherThread, RepaintsOnTheMessageThread)
{
    // JUCE drops repaint requests of an invisible component, so the recorder would see none.
    editor->setVisible (true);
    auto* recorder = new RepaintRecorder();
    // The editor takes ownership of the recorder and deletes it, so the raw pointer is good only
    // while this image stays installed.
    editor->setCachedComponentImage (recorder);

    std::thread automation ([this] { setPlainValue (GetParam().parameterID, GetParam().plainValue); });
    // Joining blocks the message thread until the change is made, so setting a parameter must not
    // wait for that thread, or the test would hang. Messages posted by the change are handled in
    // the loop that follows.
    automation.join();

    EXPECT_TRUE (runMessagesUntil ([recorder] { return recorder->onMessageThread > 0; }));
    EXPECT_EQ (recorder->elsewhere.load(), 0);
    EXPECT_EQ (plainValue (GetParam().parameterID), GetParam().plainValue);
}

INSTANTIATE_TEST_SUITE_P (Parameters, AutomationFromAnotherThread,
                          ::testing::Values (Automation { "amp_model", 2.0f }, Automation { "bypass", 1.0f }));
