#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The app's "Factory presets" submenu: the factory presets in the table's order, then the
    player's own presets by name (see UserPresets.h) and a "Delete" submenu for them, whose
    items ask before they delete (over the processor's window, when it has one). Each
    preset all eight parameters are at now is ticked. Choosing a factory preset sets the
    parameters as a host does; choosing one of the player's restores its state. An unusable
    file of the player's is listed, greyed out, and can only be deleted. The items act on this
    processor: build the menu afresh each time it opens. */
juce::PopupMenu makeFactoryPresetMenu (juce::AudioProcessor& processor);
