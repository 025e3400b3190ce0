/*
 * Draws the faceplate's controls and sizes the menus' text. Knobs are turned pictures from
 * knobImages, or are drawn by hand when no valid picture exists. Box text, list font and row
 * height all derive from the height of the combo box, so they scale together. The menu methods
 * pass their font to JUCE through the cabinetListFont member, which is set just for the duration
 * of a base class call and read back in getPopupMenuFont.
 */
#include "PellmoraLookAndFeel.h"

#include "Editor/LookAndFeelMarks.h"
#include "Editor/Palette.h"

namespace
{
// Draws the knob as a shaded disc with a pointer. The angle is in radians, clockwise from 12
// o'clock, as JUCE's rotation gives it.
void drawHandMadeKnob (juce::Graphics& g, juce::Rectangle<float> area, float angle)
{
    const auto bounds = area.reduced (4.0f);
    const auto r = 0.5f * juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();

    // The last argument makes the gradient radial: the highlight sits up and to the left of the
    // centre, and the shadow colour is reached at the distance of the bottom edge.
    g.setGradientFill (juce::ColourGradient (Palette::knobHighlight, cx - 0.3f * r, cy - 0.5f * r,
                                             Palette::knobShadow, cx, cy + r, true));
    g.fillEllipse (bounds);

    g.setColour (Palette::knobRim);
    g.drawEllipse (bounds, 1.0f);

    juce::Path pointer;
    // The pointer is built around the origin, pointing up. With r = 50 it runs from y = -39 to y =
    // -18, so it stays inside the rim and clear of the centre.
    pointer.addRoundedRectangle (-1.2f, 0.22f * r - r, 2.4f, 0.42f * r, 1.2f, 1.2f, true, true, true, true);
    g.setColour (Palette::knobPointer);
    // Rotation must come before translation: the pointer turns about the origin, which is then
    // moved to the knob's centre. In the other order it would swing around the corner of the
    // drawing area.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));
}
} // namespace

//==============================================================================
PellmoraLookAndFeel::PellmoraLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, Palette::boxBackground);
    setColour (juce::ComboBox::outlineColourId, Palette::boxOutline);
    setColour (juce::ComboBox::textColourId, Palette::boxText);
    setColour (juce::PopupMenu::backgroundColourId, Palette::menuBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::menuHighlight);
}

//==============================================================================
void PellmoraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour& backgroundColour,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // An invisible button paints nothing, which leaves the picture beneath it showing while the
    // button still takes clicks.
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
    // The text is 34% of the box's height but at least 13: a box 50 high gives 17, and one 30 high
    // would give 10.2 and so gets 13.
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
    label->setColour (juce::Label::textColourId, Palette::cabinetText);
    return label;
}

void PellmoraLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto width = box.getWidth();
    const auto height = box.getHeight();

    // The right-hand strip stays free for the arrow painted on the faceplate.
    const auto arrowStrip = juce::roundToInt (0.35 * height);
    // A box 200 wide and 40 high has an arrow strip of 14, so the text is 200 - 28 - 14 = 158
    // wide. Both clamps keep a very narrow box from producing a negative width.
    const auto textWidth = juce::jmax (0, juce::jmax (0, width - 28) - arrowStrip);

    label.setBounds (14, 10, textWidth, juce::jmax (0, height - 20));
    label.setVisible (true);

    // The name grows with the window: the box is laid out again whenever the window is resized.
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
juce::Font PellmoraLookAndFeel::getCabinetListFont (juce::ComboBox& box)
{
    // Starts from the box's own font height so the list matches the name in the box, but is plain
    // where the box is bold.
    return juce::Font (juce::jmax (minimumMenuFontHeight, getComboBoxFont (box).getHeight()), juce::Font::plain);
}

juce::PopupMenu::Options PellmoraLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // JUCE's menu item keeps a pixel above and below its text, and fits text of up to 1 / 1.3 of
    // what is left: rows of this height hold the list's font whole, and the tick, sized to the
    // row, stays in proportion with it.
    const auto rowHeight = juce::roundToInt (getCabinetListFont (box).getHeight() * 1.3f) + 2;
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label).withStandardItemHeight (rowHeight);
}

juce::Font PellmoraLookAndFeel::getPopupMenuFont()
{
    // The list font takes precedence while it is set; otherwise the window's menu font applies,
    // and JUCE's own if none was given.
    if (cabinetListFont.has_value())
        return *cabinetListFont;

    return menuFont.value_or (LookAndFeel_V4::getPopupMenuFont());
}

void PellmoraLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                        bool isHighlighted, const juce::PopupMenu::Item& item,
                                                        const juce::PopupMenu::Options& options)
{
    // getPopupMenuFont receives no options and cannot tell which menu is asking, so the font is
    // left in the member for the base class call. The setter restores the previous value on
    // return; for other menus it holds nothing.
    const juce::ScopedValueSetter<std::optional<juce::Font>> listFont (cabinetListFont, findCabinetListFont (options));
    LookAndFeel_V4::drawPopupMenuItemWithOptions (g, area, isHighlighted, item, options);
}

void PellmoraLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                                int standardMenuItemHeight, int& idealWidth,
                                                                int& idealHeight, const juce::PopupMenu::Options& options)
{
    // Measuring must use the same font as drawing, or rows would be sized for different text than
    // they show.
    const juce::ScopedValueSetter<std::optional<juce::Font>> listFont (cabinetListFont, findCabinetListFont (options));
    LookAndFeel_V4::getIdealPopupMenuItemSizeWithOptions (text, isSeparator, standardMenuItemHeight,
                                                          idealWidth, idealHeight, options);
}

// The cabinet list is the one menu opened from a box; every other menu keeps JUCE's font.
std::optional<juce::Font> PellmoraLookAndFeel::findCabinetListFont (const juce::PopupMenu::Options& options)
{
    // A menu without a target, or with a target that is not a combo box, such as the faceplate,
    // fails the cast and gets no list font.
    if (auto* box = dynamic_cast<juce::ComboBox*> (options.getTargetComponent()))
        return getCabinetListFont (*box);

    return std::nullopt;
}

// Called for every label using this look and feel. Only a label directly inside a combo box, not
// being edited, and with a marked cabinet gets the two-line drawing; the rest fall through to
// JUCE's.
void PellmoraLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent());
    const auto cabinetName = box != nullptr && ! label.isBeingEdited() ? getMarkedCabinetShown (*box) : juce::String();

    // A name is only looked up when the box exists, so past this check the box pointer is not
    // null.
    if (cabinetName.isEmpty())
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }

    const auto area = label.getLocalBounds().toFloat();
    // The name takes the top 62% and the mark words the rest: a label 50 high splits into 31 and
    // 19.
    const auto nameHeight = 0.62f * area.getHeight();
    const auto font = getLabelFont (label);

    g.setColour (label.findColour (juce::Label::textColourId));
    // The font shrinks to fit its line but is never enlarged beyond the label's own size.
    g.setFont (font.withHeight (juce::jmin (font.getHeight(), nameHeight)));
    g.drawFittedText (cabinetName, area.withHeight (nameHeight).toNearestInt(), juce::Justification::centred, 1, 0.8f);

    g.setColour (Palette::amber);
    g.setFont (juce::Font (area.getHeight() - nameHeight, juce::Font::plain));
    g.drawFittedText (getMarkWordsShown (*box), area.withTrimmedTop (nameHeight).toNearestInt(),
                      juce::Justification::centred, 1, 0.8f);
}

//==============================================================================
void PellmoraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The slider position is a proportion from 0 to 1, mapped linearly between the end angles:
    // with 4 and 8 radians, 0.25 gives 5.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto found = knobImages.find (&slider);

    // An image that is present but invalid, for instance one that failed to load, is treated like
    // a missing one.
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
