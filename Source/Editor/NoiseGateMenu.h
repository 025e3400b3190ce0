#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Adds one ticked item per noise gate strength, Off first; choosing one sets it on the processor. */
void addNoiseGateItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor);
