#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks the player before something that cannot be taken back (a preset replaced, a preset
    deleted): a window of its own over the given component (the screen's middle without one),
    with the action's button, answered by Return, and "Cancel", answered by Escape. Returns at
    once; onConfirmed or onCancelled runs when the player answers. */
void askBeforePresetChange (const juce::String& title, const juce::String& question, const juce::String& actionButton,
                            juce::Component* over, std::function<void()> onConfirmed, std::function<void()> onCancelled = {});
