#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Adds one ticked item per amp quality; choosing one sets it on the processor. */
void addAmpQualityItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor);
