/*
 * Lays out and draws the strip's tuner, and ties its open state to one thing: whether the display
 * is visible. A click on the open button and a call from code both go through setOpen, which
 * brings button, display and background into line. Layout and painting share getDisplayArea, so
 * the dimmed face drawn while closed covers the same rectangle the display takes when open.
 */
#include "StripTuner.h"

#include "Editor/Palette.h"

namespace
{
// In StripTuner::designWidth units across: the two switches above each other on the left, as
// the strip's two rows, and the display beside them.
constexpr float switchWidth = 27.0f, switchHeight = 24.0f, gap = 2.0f;
constexpr float displayX = switchWidth + gap;
}

//==============================================================================
void StripTuner::SwitchLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const auto corner = area.getHeight() * 0.15f;
    const auto isOn = button.getToggleState();

    // Being pressed takes precedence over hovering, since a pressed button is usually hovered too.
    g.setColour (Palette::menuHighlight.withMultipliedBrightness (shouldDrawButtonAsDown ? 0.8f : shouldDrawButtonAsHighlighted ? 1.15f : 1.0f)
                                       .withMultipliedAlpha (isOn ? 1.0f : 0.55f));
    g.fillRoundedRectangle (area, corner);
    g.setColour (isOn ? Palette::amber : Palette::boxOutline);
    g.drawRoundedRectangle (area, corner, juce::jmax (1.0f, area.getHeight() * 0.05f));

    g.setColour (isOn ? Palette::amber : Palette::cabinetText.withAlpha (0.8f));
    g.setFont (juce::Font (area.getHeight() * 0.45f, juce::Font::bold));
    g.drawFittedText (button.getButtonText(), area.reduced (area.getWidth() * 0.06f, 0.0f).toNearestInt(),
                      juce::Justification::centred, 1, 0.6f);
}

//==============================================================================
StripTuner::StripTuner (PellmoraAudioProcessor& processor)
    : muteButton (processor, "MUTE"),
      display (processor.getTuner())
{
    // The child components inherit this look, as long as they have none of their own.
    setLookAndFeel (&switchLookAndFeel);
    setName ("tuner");

    // A ToggleButton flips its state before onClick runs, so this reads the new state.
    openButton.onClick = [this] { setOpen (openButton.getToggleState()); };

    for (auto* button : { static_cast<juce::Button*> (&openButton), static_cast<juce::Button*> (&muteButton) })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    // Added without being made visible, so the tuner starts closed.
    addChildComponent (display);
}

StripTuner::~StripTuner()
{
    // The look is a member and is destroyed before the Component base, which must not still refer
    // to it then.
    setLookAndFeel (nullptr);
}

// Only hiding the display closes the tuner: it listens while it is visible inside a parent,
// whatever becomes of the windows around it.
void StripTuner::setOpen (bool shouldOpen)
{
    // No notification, or setting the button from code would call back into this method through
    // onClick.
    openButton.setToggleState (shouldOpen, juce::dontSendNotification);
    display.setVisible (shouldOpen);
    repaint();
}

juce::Rectangle<int> StripTuner::getDisplayArea() const
{
    const auto scale = (float) getWidth() / designWidth;
    // At a width of 136 the scale is 2, so the display starts at x = 58 and is 78 wide.
    return juce::Rectangle<float> (displayX * scale, 0.0f, (designWidth - displayX) * scale, (float) getHeight()).toNearestInt();
}

void StripTuner::resized()
{
    const auto scale = (float) getWidth() / designWidth;
    const auto switchArea = [scale] (float y)
    {
        return juce::Rectangle<float> (0.0f, y * scale, switchWidth * scale, switchHeight * scale).toNearestInt();
    };

    openButton.setBounds (switchArea (0.0f));
    // Placed from the bottom edge: 52 - 24 = 28, leaving 4 units between the switches.
    muteButton.setBounds (switchArea (designHeight - switchHeight));
    display.setBounds (getDisplayArea());
}

// Where the display shows while the tuner is open, its face dimmed while it is closed.
void StripTuner::paint (juce::Graphics& g)
{
    if (isOpen())
        return;

    const auto area = getDisplayArea().toFloat();
    g.setColour (Palette::tunerFace.withAlpha (0.5f));
    g.fillRoundedRectangle (area, area.getWidth() / 34.0f);
}
