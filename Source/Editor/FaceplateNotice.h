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

    /** Shows the text until another one comes: while a dropped file is read. */
    void showUntilReplaced (const juce::String& text);

    void hide();

    const juce::String& getText() const noexcept    { return text; }

    /** Draws the notice across the middle of the window, in the faceplate menu's colours. */
    void paint (juce::Graphics& g, juce::Rectangle<float> window, juce::LookAndFeel& lookAndFeel) const;

    /** How a text is set in a window of this width: at most two lines, broken only between
        words and never inside a cabinet's name, in the largest font (from 15 down to 10 pixels
        at the opening width of 400) that fits them. */
    struct Layout
    {
        juce::StringArray lines;
        juce::Font font;
    };

    static Layout layOut (const juce::String& text, float windowWidth);

    /** How long a message stays. */
    static constexpr int displayMilliseconds = 6000;

private:
    void setText (const juce::String& newText, bool asDragHint, int milliseconds);   // 0: until changed
    void timerCallback() override;

    juce::Component& window;
    juce::String text;
    bool isDragHint = false;

    JUCE_DECLARE_NON_COPYABLE (FaceplateNotice)
};
