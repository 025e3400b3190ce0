#pragma once

#include "PluginProcessor.h"
#include "ResponsesMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The menu a right click on the faceplate's background opens: settings that have no control
    of their own on the pedal, the player's own cabinet responses, and, given a way to open it,
    "Design a cabinet…". */
juce::PopupMenu buildFaceplateMenu (PellmoraAudioProcessor& processor, ResponsesMenu& responses,
                                    std::function<void()> openCabinetDesigner = nullptr);

/** Opens the menu at the point where the faceplate was clicked, drawn in the faceplate's own menu colours. */
void showFaceplateMenu (juce::Component& faceplate, PellmoraAudioProcessor& processor, ResponsesMenu& responses,
                        juce::Point<int> screenPosition, std::function<void()> openCabinetDesigner = nullptr);
