// The tuner in the window: "Tuner" in the faceplate menu lays its panel over the faceplate,
// readable at the opening size and growing with the window; it shows the note the processor
// hears, its mute is ticked by default, and closing it closes the tuner.

#include "EditorTestAccess.h"
#include "Editor/FaceplateMenu.h"
#include "ImageBrightness.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// The item toggles: the first call opens the tuner, the next one closes it. The menu is built anew
// for each call and searched with its submenus, since the iterator is told to recurse.
void chooseTuner (PellmoraAudioProcessor& processor, PellmoraAudioProcessorEditorTestAccess& access)
{
    ResponsesMenu responses { processor };
    const auto menu = buildFaceplateMenu (processor, responses, access.tunerMenuItem());

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == "Tuner")
            it.getItem().action();
}

// An item's tick is set when the menu is built, so the state is read from a fresh menu, not from
// one kept from before. A missing item counts as a failure in itself; otherwise the false returned
// here would satisfy the checks that expect no tick.
bool tunerIsTicked (PellmoraAudioProcessor& processor, PellmoraAudioProcessorEditorTestAccess& access)
{
    ResponsesMenu responses { processor };
    const auto menu = buildFaceplateMenu (processor, responses, access.tunerMenuItem());

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == "Tuner")
            return it.getItem().isTicked;

    ADD_FAILURE() << "no Tuner item";
    return false;
}
} // namespace

TEST_F (EditorTest, TheMenusTunerItemLaysTheTunerOverTheFaceplateAndTakesItAwayAgain)
{
    // There is no panel until the tuner is first chosen. After that the same one is hidden and
    // shown again, so the pointer fetched below serves for the rest of the test.
    EXPECT_EQ (access.tunerPanel(), nullptr);
    EXPECT_FALSE (tunerIsTicked (processor, access));
    EXPECT_FALSE (processor.getTuner().isOpen());

    chooseTuner (processor, access);
    auto* panel = access.tunerPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), editor->getLocalBounds());
    for (auto* child : editor->getChildren())
    {
        if (child != panel && ! child->isAlwaysOnTop())   // the window's resize corner stays usable
        {
            // JUCE draws children in index order, so a higher index lies further in front.
            EXPECT_LT (editor->getIndexOfChildComponent (child), editor->getIndexOfChildComponent (panel))
                << "a control lies above the tuner";
        }
    }
    EXPECT_TRUE (processor.getTuner().isOpen());
    EXPECT_TRUE (tunerIsTicked (processor, access));

    chooseTuner (processor, access);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (processor.getTuner().isOpen()) << "a hidden tuner still listens, and mutes";

    chooseTuner (processor, access);
    ASSERT_TRUE (panel->isVisible());
    // The panel's own button must leave the same state as the menu item does: panel hidden, tuner
    // closed, tick gone. If only the panel were hidden, the processor would stay in tuning mode.
    panel->getCloseButton().onClick();
    EXPECT_FALSE (panel->isVisible());
    EXPECT_FALSE (processor.getTuner().isOpen());
    EXPECT_FALSE (tunerIsTicked (processor, access));
}

TEST_F (EditorTest, TheTunerPanelIsLaidOutInProportionFrom400To1200Wide)
{
    chooseTuner (processor, access);
    auto* panel = access.tunerPanel();
    ASSERT_NE (panel, nullptr);

    for (const auto width : { 400, 700, 1200 })
    {
        SCOPED_TRACE (width);
        // The height follows the width in a fixed ratio: 400 gives 601, 700 gives 1052 and 1200
        // gives 1803.
        editor->setSize (width, juce::roundToInt (width * 1537.0 / 1023.0));
        // Sizes are stated for a window 400 wide and multiplied up: the scale is 1, 1.75 and 3, so
        // the display should be 352, 616 and 1056 wide. The small tolerances below leave room for
        // rounding to whole pixels.
        const auto scale = (float) width / 400.0f;

        EXPECT_EQ (panel->getBounds(), editor->getLocalBounds());

        const juce::Component* controls[] { &panel->getDisplay(), &panel->getMuteButton(), &panel->getLowerReferenceButton(),
                                            &panel->getRaiseReferenceButton(), &panel->getCloseButton() };

        for (const auto* control : controls)
            EXPECT_TRUE (panel->getLocalBounds().contains (control->getBounds())) << control->getBounds().toString();

        // The display takes most of the panel; the rows a player touches are a finger high.
        EXPECT_NEAR (panel->getDisplay().getWidth(), 352.0f * scale, 2.0f);
        EXPECT_NEAR (panel->getDisplay().getHeight(), 300.0f * scale, 2.0f);
        EXPECT_GE (panel->getMuteButton().getHeight(), juce::roundToInt (40.0f * scale) - 1);
        EXPECT_GE (panel->getCloseButton().getHeight(), juce::roundToInt (36.0f * scale) - 1);
        EXPECT_FALSE (panel->getDisplay().getBounds().intersects (panel->getMuteButton().getBounds()));
        EXPECT_FALSE (panel->getMuteButton().getBounds().intersects (panel->getLowerReferenceButton().getBounds()));
    }
}

// The processor is fed at about the pace a host plays, while the message loop runs the display.
TEST_F (EditorTest, TheTunerShowsTheNoteTheProcessorHearsWithItsMuteTickedByDefault)
{
    constexpr double sampleRate = 48000.0;
    processor.prepareToPlay (sampleRate, 480);
    chooseTuner (processor, access);
    auto* panel = access.tunerPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->getMuteButton().getToggleState());
    EXPECT_EQ (panel->getReferenceText(), "A4 = 440 Hz");

    // An octave has 1200 cents, so 12 cents multiply the frequency by 2 to the power 0.01, about
    // 1.00696, which gives roughly 82.98 Hz.
    const auto frequency = 82.4069 * std::pow (2.0, 12.0 / 1200.0);   // E2, 12 cents sharp
    juce::AudioBuffer<float> block (2, 480);
    juce::MidiBuffer midi;
    int64_t sample = 0;
    float level = 0.25f;

    // Each block holds 480 samples, 10 ms at 48 kHz, and is followed by 10 ms of message loop. The
    // sample count runs on from call to call, so the sine has no jump between blocks. The level is
    // captured by reference, so changing it later changes what is fed. Processing works in place:
    // afterwards the block holds the output of the last round, which the magnitude checks read.
    const auto feed = [&] (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            for (int n = 0; n < block.getNumSamples(); ++n, ++sample)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, n, level * (float) std::sin (2.0 * pi * frequency * (double) sample / sampleRate));

            processor.processBlock (block, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    };

    // Stops as soon as the note appears and gives up after 100 blocks, about one second of sound;
    // the check further down then reports the failure.
    for (int round = 0; round < 100 && panel->getDisplay().getNoteText() != "E2"; ++round)
        feed (1);

    feed (40);   // and let the needle settle
    EXPECT_EQ (panel->getDisplay().getNoteText(), "E2");
    EXPECT_NEAR (panel->getDisplay().getNeedleCents(), 12.0, 0.5);
    EXPECT_EQ (block.getMagnitude (0, block.getNumSamples()), 0.0f) << "muted while tuning";

    // The note is drawn in the upper part of the display.
    const auto image = render();
    const auto display = panel->getDisplay().getBounds();
    EXPECT_GT (brightestIn (image, display.withHeight (display.getHeight() / 2).reduced (20)), 200);

    // The notification makes the button run its callbacks as a click would. Without it only the
    // tick would change, and the processor would go on muting.
    panel->getMuteButton().setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (processor.getTuner().mutesWhileOpen());
    panel->getRaiseReferenceButton().onClick();
    EXPECT_EQ (processor.getTuner().getReferenceHz(), 441);
    EXPECT_EQ (panel->getReferenceText(), "A4 = 441 Hz");

    // One block refills the buffer with the sine and must already come out audible: the mute may
    // not linger after it is unticked.
    feed (1);
    EXPECT_GT (block.getMagnitude (0, block.getNumSamples()), 0.0f) << "still muted with the mute unticked";

    // The string stops: after a moment the display shows no note.
    level = 0.0f;
    // Sixty silent blocks are about 0.6 seconds, the time within which the old note must be gone.
    feed (60);
    EXPECT_EQ (panel->getDisplay().getNoteText(), "");
}

TEST_F (EditorTest, TheReferenceStopsAt415And466)
{
    chooseTuner (processor, access);
    auto* panel = access.tunerPanel();
    ASSERT_NE (panel, nullptr);

    // From 440 down to 415 takes 25 steps of 1 Hz, so the other 35 calls must change nothing.
    // Calling onClick directly bypasses the button's disabled state, which means the limit has to
    // hold without it. The way up to 466 takes 51 of the 60 calls.
    for (int i = 0; i < 60; ++i)
        panel->getLowerReferenceButton().onClick();

    EXPECT_EQ (panel->getReferenceText(), "A4 = 415 Hz");
    EXPECT_FALSE (panel->getLowerReferenceButton().isEnabled());

    for (int i = 0; i < 60; ++i)
        panel->getRaiseReferenceButton().onClick();

    EXPECT_EQ (panel->getReferenceText(), "A4 = 466 Hz");
    EXPECT_FALSE (panel->getRaiseReferenceButton().isEnabled());
    EXPECT_TRUE (panel->getLowerReferenceButton().isEnabled());
}

TEST_F (EditorTest, TheTunerPanelShowsTheSettingsOfAStateRestoredWhileItWasClosed)
{
    // Opened and closed once, so that the panel already exists with the default settings before
    // the state is restored.
    chooseTuner (processor, access);
    chooseTuner (processor, access);
    auto* panel = access.tunerPanel();
    ASSERT_NE (panel, nullptr);

    // A second processor produces the state. Both of its values differ from the defaults, 440 Hz
    // and mute ticked, so a panel that kept what it first showed would fail both checks.
    PellmoraAudioProcessor other;
    other.setTunerReference (432);
    other.setTunerMutes (false);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());

    chooseTuner (processor, access);
    EXPECT_EQ (panel->getReferenceText(), "A4 = 432 Hz");
    EXPECT_FALSE (panel->getMuteButton().getToggleState());
}

// The app shows a second mute beside the panel, in its strip: the panel's tick follows the
// setting while it is open, so the two never disagree.
TEST_F (EditorTest, TheTunerPanelsMuteFollowsTheSettingChangedWhileItIsOpen)
{
    chooseTuner (processor, access);
    auto* panel = access.tunerPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_TRUE (panel->getMuteButton().getToggleState());

    // Set on the processor, not through the panel's button, so the panel has to notice the change
    // by itself. It can do so only while the message loop runs, hence the loop below, which allows
    // about two seconds.
    processor.setTunerMutes (false);

    for (int round = 0; round < 200 && panel->getMuteButton().getToggleState(); ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_FALSE (panel->getMuteButton().getToggleState()) << "the panel still shows the mute ticked";
}
