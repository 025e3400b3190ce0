#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The app's "Factory presets" submenu: the factory presets in the table's order, the one all
    eight parameters are at now ticked. Choosing one sets the parameters as a host does. The
    items act on this processor: build the menu afresh each time it opens. */
juce::PopupMenu makeFactoryPresetMenu (juce::AudioProcessor& processor);
