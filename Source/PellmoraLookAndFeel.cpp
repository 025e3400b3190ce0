#include "PellmoraLookAndFeel.h"

namespace
{
const juce::Colour comboTextColour { 0xFFECF2F8 };

// The footswitch and the amp click areas lie over their pictures on the faceplate: drawing
// anything for them would cover the very pictures they stand for.
bool isInvisibleButton (const juce::Component& button)
{
    const auto& id = button.getComponentID();
    return id == "bypass" || id.startsWith ("hit-");
}

void drawHandMadeKnob (juce::Graphics& g, juce::Rectangle<float> area, float angle)
{
    const auto bounds = area.reduced (4.0f);
    const auto r = 0.5f * juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF363A40), cx - 0.3f * r, cy - 0.5f * r,
                                             juce::Colour (0xFF141619), cx, cy + r, true));
    g.fillEllipse (bounds);

    g.setColour (juce::Colour (0x8C000000));
    g.drawEllipse (bounds, 1.0f);

    juce::Path pointer;
    pointer.addRoundedRectangle (-1.2f, 0.22f * r - r, 2.4f, 0.42f * r, 1.2f, 1.2f, true, true, true, true);
    g.setColour (juce::Colour (0xF5FFFFFF));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
} // namespace

//==============================================================================
PellmoraLookAndFeel::PellmoraLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF222932));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0x46F0F0F0));
    setColour (juce::ComboBox::textColourId, juce::Colour (0xFFEBF1F7));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFF1A1F25));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF4C5F75));
}

//==============================================================================
void PellmoraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour& backgroundColour,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (! isInvisibleButton (button))
        LookAndFeel_V4::drawButtonBackground (g, button, backgroundColour,
                                              shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void PellmoraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Other buttons keep one look whatever the pointer does: the faceplate has no hover states.
    if (! isInvisibleButton (button))
        LookAndFeel_V2::drawButtonText (g, button, false, false);
}

//==============================================================================
void PellmoraLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
    // The cabinet window and its arrow are part of the faceplate picture.
}

juce::Font PellmoraLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return juce::Font (juce::jmax (13.0f, 0.34f * (float) box.getHeight()), juce::Font::plain)
               .withStyle (juce::Font::bold);
}

juce::Label* PellmoraLookAndFeel::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = LookAndFeel_V2::createComboBoxTextBox (box);
    label->setJustificationType (juce::Justification::centred);
    label->setInterceptsMouseClicks (false, false);   // clicks on the text must open the menu
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, comboTextColour);
    return label;
}

void PellmoraLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto width = box.getWidth();
    const auto height = box.getHeight();

    // The right-hand strip stays free for the arrow painted on the faceplate.
    const auto arrowStrip = juce::roundToInt (0.35 * height);
    const auto textWidth = juce::jmax (0, juce::jmax (0, width - 28) - arrowStrip);

    label.setBounds (14, 10, textWidth, juce::jmax (0, height - 20));
    label.setVisible (true);
}

void PellmoraLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto text = label.getText();
    const auto mark = text.indexOf (getOwnResponseMark());

    if (dynamic_cast<juce::ComboBox*> (label.getParentComponent()) == nullptr || mark < 0 || label.isBeingEdited())
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    const auto area = label.getLocalBounds().toFloat();
    const auto nameHeight = 0.62f * area.getHeight();
    const auto font = getLabelFont (label);

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font.withHeight (juce::jmin (font.getHeight(), nameHeight)));
    g.drawFittedText (text.substring (0, mark), area.withHeight (nameHeight).toNearestInt(), juce::Justification::centred, 1, 0.8f);

    g.setColour (getOwnResponseColour());
    g.setFont (juce::Font (area.getHeight() - nameHeight, juce::Font::plain));
    g.drawFittedText (getOwnResponseWords(), area.withTrimmedTop (nameHeight).toNearestInt(),
                      juce::Justification::centred, 1, 0.8f);
}

//==============================================================================
void PellmoraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto found = knobImages.find (&slider);

    if (found == knobImages.end() || ! found->second.isValid())
    {
        drawHandMadeKnob (g, area, angle);
        return;
    }

    // The picture points at 12 o'clock, so turning it by the angle shows the value.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.addTransform (juce::AffineTransform::rotation (angle, area.getCentreX(), area.getCentreY()));
    g.drawImage (found->second, area);
}
