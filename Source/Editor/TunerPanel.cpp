/*
 * Lays out the tuner's display, the mute button and the controls for the reference pitch, and
 * draws the panel behind them. The processor holds the settings: a step writes the new pitch
 * there, and the label and buttons are then brought up to date from what it reports. Showing or
 * hiding the panel is passed on to the display, which opens or closes the tuner. Painting and
 * layout share one scale, taken from the panel's width.
 */
#include "TunerPanel.h"

#include "Palette.h"
#include "Tuner/TunerSettings.h"

TunerPanel::PanelLookAndFeel::PanelLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, Palette::menuHighlight);
    setColour (juce::TextButton::textColourOffId, Palette::cabinetText);
    setColour (juce::ToggleButton::textColourId, Palette::cabinetText);
    setColour (juce::ToggleButton::tickColourId, Palette::amber);
    setColour (juce::ToggleButton::tickDisabledColourId, Palette::boxOutline);
    setColour (juce::Label::textColourId, Palette::cabinetText);
}

juce::Font TunerPanel::PanelLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return juce::Font ((float) buttonHeight * 0.6f);
}

// LookAndFeel_V4's tick box, with its text and box in proportion to the button at every size.
void TunerPanel::PanelLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // At 40 high the text is 24 and the tick box 26.4, placed 6.8 down so that it sits in the
    // middle.
    const auto height = (float) button.getHeight();
    const auto fontSize = height * 0.6f;
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, (height - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), false, false);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (fontSize);
    // The text starts at 26 + 12 = 38 for a button 40 high, about 8 past the box, which is drawn
    // from 4 to 30.4.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 12).withTrimmedRight (2),
                      juce::Justification::centredLeft, 1);
}

//==============================================================================
TunerPanel::TunerPanel (PellmoraAudioProcessor& pluginProcessor, std::function<void()> closePanel)
    : processor (pluginProcessor)
{
    // Children without a look and feel of their own use their parent's, so this one call styles
    // the buttons, the tick box and the label.
    setLookAndFeel (&panelLookAndFeel);
    setName ("tuner");

    addAndMakeVisible (display);

    addAndMakeVisible (muteButton);

    lowerReference.onClick = [this] { stepReference (-1); };
    raiseReference.onClick = [this] { stepReference (1); };
    // A button held down starts repeating after 400 ms and then steps every 80 ms, so a long way
    // through the range needs no row of clicks.
    lowerReference.setRepeatSpeed (400, 80);
    raiseReference.setRepeatSpeed (400, 80);
    referenceLabel.setJustificationType (juce::Justification::centred);
    showReference();

    for (auto* control : std::initializer_list<juce::Component*> { &lowerReference, &referenceLabel, &raiseReference, &closeButton })
        addAndMakeVisible (control);

    closeButton.onClick = std::move (closePanel);
}

TunerPanel::~TunerPanel()
{
    // panelLookAndFeel is a member and is destroyed before the Component base, which must not
    // still refer to it by then.
    setLookAndFeel (nullptr);
}

void TunerPanel::stepReference (int hertz)
{
    processor.setTunerReference (processor.getTuner().getReferenceHz() + hertz);
    showReference();
}

void TunerPanel::showReference()
{
    const auto referenceHz = processor.getTuner().getReferenceHz();
    referenceLabel.setText ("A4 = " + juce::String (referenceHz) + " Hz", juce::dontSendNotification);
    // At either limit the button that would lead past it is disabled; stepReference itself does
    // not check the range.
    lowerReference.setEnabled (referenceHz > lowestTunerReferenceHz);
    raiseReference.setEnabled (referenceHz < highestTunerReferenceHz);
}

// The display keeps the tuner open while it is visible itself, so it hides with the panel. The
// settings may have changed while it was hidden (a state the host restored).
void TunerPanel::visibilityChanged()
{
    display.setVisible (isVisible());
    muteButton.showSetting();
    showReference();
}

//==============================================================================
void TunerPanel::paint (juce::Graphics& g)
{
    const auto scale = getScale();
    g.fillAll (Palette::tunerPanel);

    g.setColour (Palette::amber);
    g.setFont (juce::Font (22.0f * scale, juce::Font::bold));
    // The same insets and row height as the title row in resized(), which keeps the title level
    // with the Close button; change them together.
    g.drawText ("TUNER", getLocalBounds().toFloat().reduced (24.0f * scale, 20.0f * scale).removeFromTop (36.0f * scale),
                juce::Justification::centredLeft, false);
}

// In window pixels at the opening width of 400, times the window's width over 400.
void TunerPanel::resized()
{
    const auto scale = getScale();
    const auto px = [scale] (float size) { return juce::roundToInt (size * scale); };

    // Rows are cut from the top one after another, so their order here is their order on screen.
    // At 400 wide the last one ends 500 down; in a lower panel the bottom rows shrink, as
    // removeFromTop gives no more than is left.
    auto area = getLocalBounds().reduced (px (24.0f), px (20.0f));
    auto titleRow = area.removeFromTop (px (36.0f));
    closeButton.setBounds (titleRow.removeFromRight (px (90.0f)));

    area.removeFromTop (px (16.0f));
    display.setBounds (area.removeFromTop (px (300.0f)));

    area.removeFromTop (px (28.0f));
    muteButton.setBounds (area.removeFromTop (px (40.0f)));

    area.removeFromTop (px (20.0f));
    auto referenceRow = area.removeFromTop (px (40.0f));
    lowerReference.setBounds (referenceRow.removeFromLeft (px (52.0f)));
    raiseReference.setBounds (referenceRow.removeFromRight (px (52.0f)));
    // The label takes what the two buttons leave: 352 - 2 * 52 = 248 at 400 wide.
    referenceLabel.setBounds (referenceRow);
    referenceLabel.setFont (juce::Font (24.0f * scale));
}
