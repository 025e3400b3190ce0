#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** "Save as preset…": asks for a name in a window of its own over the given component, with
    the keyboard focus in the name field from the start, however late the desktop hands the
    window the focus. A name that a preset has already (case ignored) is asked about before
    that preset is replaced; "Cancel" there goes back to the name. A preset that cannot be
    saved says why.

    The processor is looked up each time an answer comes, through findProcessor (nullptr: it
    has gone): the app makes a new one when the player resets its state. */
void showSavePresetDialog (juce::Component& over, std::function<PellmoraAudioProcessor*()> findProcessor,
                           const juce::String& typedName = {});

/** The dialog's title, by which it can be found among the windows on the desktop. */
extern const char* const savePresetDialogTitle;
