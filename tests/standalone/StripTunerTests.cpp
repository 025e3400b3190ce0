// The tuner in the app's strip: in the strip's place for it at the app's smallest and largest
// widths, closed at first, opening the processor's tuner (and its mute) from the strip and
// letting the sound through again when closed, and showing the note the processor hears.

#include "Standalone/AppStrip.h"
#include "Standalone/StripTuner.h"
#include "ImageBrightness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

class StripTunerAtWidth : public ::testing::TestWithParam<int>
{
protected:
    StripTunerAtWidth()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        strip.setSize (GetParam(), AppStrip::getHeightForWidth (GetParam()));
        strip.setTuner (&tuner);
    }

    /** Plays blocks of A2 (110 Hz) through the processor at about the pace a device plays them,
        with the message loop running the display; answers the last block's peak. */
    float play (int blocks)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int i = 0; i < blocks; ++i)
        {
            for (int n = 0; n < blockSize; ++n, ++sample)
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample (channel, n, 0.25f * (float) std::sin (2.0 * pi * 110.0 * (double) sample / sampleRate));

            processor.processBlock (block, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return block.getMagnitude (0, blockSize);
    }

    /** A click on the button as the player makes it: JUCE delivers it through the message loop. */
    static void click (juce::Button& button)
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    PellmoraAudioProcessor processor;
    juce::Value trimDecibels { juce::var (0.0) };
    LevelMeasurement inputLevels, outputLevels;
    AppStrip strip { processor, trimDecibels, inputLevels, outputLevels };
    StripTuner tuner { processor };
    int64_t sample = 0;
};
} // namespace

// The switches and the display lie inside the strip's place for the tuner, apart, and keep their
// proportions: at 1200 wide each is three times what it is at 400.
TEST_P (StripTunerAtWidth, LaysItsPartsOutInTheStripsTunerAreaInProportion)
{
    tuner.setOpen (true);
    const auto area = strip.getTunerArea();
    ASSERT_EQ (tuner.getBounds(), area);
    const auto scale = (float) area.getWidth() / StripTuner::designWidth;

    const juce::Component* parts[] { &tuner.getOpenButton(), &tuner.getMuteButton(), &tuner.getDisplay() };

    for (const auto* part : parts)
    {
        const auto inStrip = part->getBounds() + area.getPosition();
        SCOPED_TRACE (inStrip.toString());
        EXPECT_TRUE (part->isVisible());
        EXPECT_TRUE (area.contains (inStrip));

        for (const auto* other : parts)
            EXPECT_TRUE (other == part || ! part->getBounds().intersects (other->getBounds()));
    }

    EXPECT_NEAR (tuner.getOpenButton().getHeight(), 24.0f * scale, 1.0f);
    EXPECT_NEAR (tuner.getMuteButton().getHeight(), 24.0f * scale, 1.0f);
    EXPECT_NEAR (tuner.getDisplay().getWidth(), 39.0f * scale, 1.0f);
    EXPECT_EQ (tuner.getDisplay().getHeight(), area.getHeight());
}

// Closed at first, so the app plays as before; opened from the strip, the processor's tuner
// listens and, with the mute on (the default), the processor falls silent; closed again, the
// sound comes through at once. This fails if closing left the display visible, which keeps the
// tuner open and muting.
TEST_P (StripTunerAtWidth, OpensTheProcessorsTunerAndItsMuteAndClosesThemAgain)
{
    EXPECT_FALSE (tuner.isOpen());
    EXPECT_FALSE (processor.getTuner().isOpen());
    EXPECT_TRUE (tuner.getMuteButton().getToggleState());
    EXPECT_GT (play (2), 0.0f) << "the closed tuner muted the app";

    click (tuner.getOpenButton());
    EXPECT_TRUE (tuner.getOpenButton().getToggleState());
    EXPECT_TRUE (tuner.getDisplay().isVisible());
    EXPECT_TRUE (processor.getTuner().isOpen());
    EXPECT_EQ (play (2), 0.0f) << "not muted while tuning";

    click (tuner.getOpenButton());
    EXPECT_FALSE (tuner.getOpenButton().getToggleState());
    EXPECT_FALSE (processor.getTuner().isOpen()) << "the closed tuner still listens";
    EXPECT_GT (play (2), 0.0f) << "still muted after the tuner was closed";
}

// The strip's mute is the processor's setting, the one the faceplate's panel shows: set from
// the strip, the open tuner lets the sound through; set elsewhere (the panel, a restored
// state), the strip's switch follows it.
TEST_P (StripTunerAtWidth, ItsMuteIsTheProcessorsSettingBothWays)
{
    click (tuner.getOpenButton());
    click (tuner.getMuteButton());
    EXPECT_FALSE (processor.getTuner().mutesWhileOpen());
    EXPECT_TRUE (processor.getTuner().isOpen());
    EXPECT_GT (play (2), 0.0f) << "muted with the mute off";

    processor.setTunerMutes (true);

    for (int round = 0; round < 200 && ! tuner.getMuteButton().getToggleState(); ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_TRUE (tuner.getMuteButton().getToggleState()) << "the strip's mute did not follow the setting";
}

// A sine through the processor: the display in the strip names the note, drawn bright in its
// upper part, where only a dim dash was while no note sounded.
TEST_P (StripTunerAtWidth, ShowsTheNoteTheProcessorHears)
{
    click (tuner.getOpenButton());
    const auto display = tuner.getDisplay().getBounds() + strip.getTunerArea().getPosition();
    const auto noteArea = display.withHeight (display.getHeight() / 2).reduced (display.getWidth() / 8, 0);

    const auto silentImage = strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);
    EXPECT_LT (brightestIn (silentImage, noteArea), 160);

    for (int round = 0; round < 100 && tuner.getDisplay().getNoteText() != "A2"; ++round)
        play (1);

    play (20);
    EXPECT_EQ (tuner.getDisplay().getNoteText(), "A2");

    const auto image = strip.createComponentSnapshot (strip.getLocalBounds(), true, 1.0f);
    EXPECT_GT (brightestIn (image, noteArea), 200);
}

INSTANTIATE_TEST_SUITE_P (Widths, StripTunerAtWidth, ::testing::Values (400, 1200));
