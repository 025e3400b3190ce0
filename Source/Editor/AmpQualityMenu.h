#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Adds one ticked item per amp quality offered (by default every one); choosing one sets it on
    the processor. The standalone app, which never renders offline, offers no quality that only
    an offline render uses. */
void addAmpQualityItems (juce::PopupMenu& menu, PellmoraAudioProcessor& processor,
                         const std::vector<AmpQuality>& offered = { std::begin (allAmpQualities), std::end (allAmpQualities) });
