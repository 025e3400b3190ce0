#pragma once

#include "PluginProcessor.h"
#include "ResponsesMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The menu a right click on the faceplate's background opens: settings that have no control
    of their own on the pedal, and the player's own cabinet responses. */
juce::PopupMenu buildFaceplateMenu (PellmoraAudioProcessor& processor, ResponsesMenu& responses);

/** Opens the menu at the point where the faceplate was clicked, drawn in the faceplate's own menu colours. */
void showFaceplateMenu (juce::Component& faceplate, PellmoraAudioProcessor& processor, ResponsesMenu& responses,
                        juce::Point<int> screenPosition);
