#pragma once

#include <juce_core/juce_core.h>

/** How a name the player types for a preset is kept, and how it becomes a file name.

    The name is what the player sees in every list and types after --preset: what they typed,
    with tabs, line breaks and other control characters made spaces, runs of spaces made one,
    and the ends trimmed. Names are told apart without regard to case.

    The file name only has to be one that every desktop can hold: characters some file system
    refuses are left out, and so are dots and spaces at either end (Windows drops the ones at
    the end itself); a Windows device name (con, nul, com1 …), which no folder there can hold
    even with an extension after it, gets an underscore in front; a very long name is cut. */
juce::String makeUserPresetName (const juce::String& typed);

/** The file name, without its extension, for a preset name; never empty. */
juce::String makeUserPresetFileStem (const juce::String& presetName);
