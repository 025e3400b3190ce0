#pragma once

#include "PluginProcessor.h"
#include "ResponsesMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The menu's first item, "Tuner": ticked while the window shows its tuner; choosing it shows
    or hides the tuner. */
struct TunerMenuItem
{
    bool isShowing = false;
    std::function<void()> toggle;
};

/** The menu a right click on the faceplate's background opens: the tuner, settings that have
    no control of their own on the pedal, the player's own cabinet responses, and, given a way to
    open it, "Design a cabinet…". */
juce::PopupMenu buildFaceplateMenu (PellmoraAudioProcessor& processor, ResponsesMenu& responses, const TunerMenuItem& tuner,
                                    std::function<void()> openCabinetDesigner = nullptr);

/** Opens the menu at the point where the faceplate was clicked, drawn in the faceplate's own menu colours. */
void showFaceplateMenu (juce::Component& faceplate, PellmoraAudioProcessor& processor, ResponsesMenu& responses,
                        const TunerMenuItem& tuner, juce::Point<int> screenPosition,
                        std::function<void()> openCabinetDesigner = nullptr);
