#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A short line of words across the faceplate: why a dropped file was not used, that a
    response now plays, or, while a file is dragged over the window, what dropping it will do.

    The window paints it over its controls (paintOverChildren); menus, which are children added
    later, still open above it. */
class FaceplateNotice final : private juce::Timer
{
public:
    explicit FaceplateNotice (juce::Component& windowToRepaint);

    /** Shows the text for a few seconds. */
    void show (const juce::String& text);

    /** Shows the text until hide() is called: while a file is dragged over the window. */
    void showUntilHidden (const juce::String& text);

    void hide();

    const juce::String& getText() const noexcept    { return text; }

    /** Draws the notice across the middle of the window, in the faceplate menu's colours. */
    void paint (juce::Graphics& g, juce::Rectangle<float> window, juce::LookAndFeel& lookAndFeel) const;

    /** How long a message stays. */
    static constexpr int displayMilliseconds = 6000;

private:
    void timerCallback() override;

    juce::Component& window;
    juce::String text;
    bool isDragHint = false;

    JUCE_DECLARE_NON_COPYABLE (FaceplateNotice)
};
