#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the window marks on its components for the look and feel to read, so that drawing never
    depends on a component's ID or on the words an item shows. */

//==============================================================================
/** Marks a button that lies over its own picture on the faceplate (the footswitch, the amp
    click areas): the look and feel draws nothing for it. */
void markAsInvisibleButton (juce::Component& button);
bool isInvisibleButton (const juce::Component& button);

//==============================================================================
/** What the cabinet menu adds to a cabinet that plays the player's own response, and to the one
    that plays the player's design. */
juce::String getOwnResponseWords();
juce::String getDesignedCabinetWords();
juce::String getCabinetMark (const juce::String& words);
juce::String getOwnResponseMark();

/** Gives the box's item the cabinet's name as its text, followed by the mark of these words
    (none when they are empty), and records on the box which it is. */
void setCabinetItemText (juce::ComboBox& box, int itemId, const juce::String& cabinetName, const juce::String& markWords);

/** The cabinet's name without the mark when the item the box shows carries a mark; empty
    otherwise. */
juce::String getMarkedCabinetShown (const juce::ComboBox& box);

/** The words of the mark the item the box shows carries; empty when it carries none. */
juce::String getMarkWordsShown (const juce::ComboBox& box);
