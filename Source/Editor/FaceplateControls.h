#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The settings that make ordinary JUCE controls part of the faceplate picture. */

/** A button that is its picture on the faceplate: it shows nothing at all, never takes the
    keyboard focus, and only a footswitch keeps a state of its own. */
void makeInvisibleButton (juce::TextButton& button, const juce::String& componentId, bool togglesWhenClicked);

/** A pedal knob: a 288 degree sweep from 0 to 10, symmetrical about 12 o'clock, that stops at both
    ends; dragged up and down or sideways, without a text box. */
void makePedalKnob (juce::Slider& knob);

/** The cabinet window: only the names show, centred, over the window painted on the faceplate.
    Item ID = cabinet index + 1: the attachment maps the index to the item's place in the list. */
void makeCabinetBox (juce::ComboBox& box, const juce::StringArray& cabinetNames);
