/*
 * Applies settings to a button, slider or combo box the caller owns; nothing is kept here, so each
 * function works on its own.
 */
#include "FaceplateControls.h"

#include "LookAndFeelMarks.h"
#include "Palette.h"

void makeInvisibleButton (juce::TextButton& button, const juce::String& componentId, bool togglesWhenClicked)
{
    button.setComponentID (componentId);
    button.setButtonText ({});
    button.setClickingTogglesState (togglesWhenClicked);
    button.setWantsKeyboardFocus (false);
    markAsInvisibleButton (button);

    for (auto colourID : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        button.setColour (colourID, juce::Colours::transparentBlack);
}

void makePedalKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // JUCE measures these angles clockwise from 12 o'clock: 1.2 pi is 216 degrees and 2.8 pi is
    // 504, each 144 degrees from the top at 360, so the value 5 points straight up.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    knob.setRange (0.0, 10.0, 0.01);
}

void makeCabinetBox (juce::ComboBox& box, const juce::StringArray& cabinetNames)
{
    // IDs start at 1 because a combo box uses 0 for no selection: the name at index 2 gets ID 3.
    box.addItemList (cabinetNames, 1);

    for (auto colourID : { juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
                           juce::ComboBox::arrowColourId, juce::ComboBox::buttonColourId })
        box.setColour (colourID, juce::Colours::transparentBlack);

    box.setColour (juce::ComboBox::textColourId, Palette::cabinetText);
    box.setJustificationType (juce::Justification::centred);
}
