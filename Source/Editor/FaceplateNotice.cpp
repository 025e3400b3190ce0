/*
 * Keeps one text at a time and draws it on a panel in the middle of the window. The three ways of
 * showing a text all go through setText, which replaces the one before, starts or stops the timer
 * and asks the window to repaint. Nothing appears until the window then calls paint, which sets
 * the text anew for the current width. An empty text means that no notice is showing.
 */
#include "FaceplateNotice.h"

#include "Palette.h"
#include "Responses/Cabinets.h"

namespace
{
constexpr int maximumLines = 2;
constexpr float largestFontHeight = 15.0f, smallestFontHeight = 10.0f;   // at the opening width
constexpr float panelMargin = 20.0f, textMargin = 12.0f;

// Stands in for the spaces inside a cabinet's name while the text is cut into words.
constexpr juce::juce_wchar keepTogether = 0x00A0;

// Cuts the text at its spaces but keeps a cabinet's name as one word: its spaces become no-break
// spaces before the cut and ordinary ones again after it. A name is recognised only in the exact
// spelling of the cabinet table.
juce::StringArray wordsOf (juce::String text)
{
    for (const auto& cabinet : cabinets)
    {
        const juce::String name (cabinet.name);
        text = text.replace (name, name.replaceCharacter (' ', keepTogether));
    }

    auto words = juce::StringArray::fromTokens (text, " ", {});
    words.removeEmptyStrings();

    for (auto& word : words)
        word = word.replaceCharacter (keepTogether, ' ');

    return words;
}

/** Fills each line with as many words as fit; a word wider than a line has one of its own. */
juce::StringArray breakIntoLines (const juce::StringArray& words, const juce::Font& font, float lineWidth)
{
    juce::StringArray lines;

    for (const auto& word : words)
    {
        const auto longer = lines.isEmpty() ? word : lines[lines.size() - 1] + " " + word;

        // The first word starts a line without being measured, so a word that is too wide never
        // leaves an empty line above it.
        if (lines.isEmpty() || font.getStringWidthFloat (longer) > lineWidth)
            lines.add (word);
        else
            lines.set (lines.size() - 1, longer);
    }

    return lines;
}
} // namespace

FaceplateNotice::FaceplateNotice (juce::Component& windowToRepaint)
    : window (windowToRepaint)
{
}

void FaceplateNotice::show (const juce::String& newText)              { setText (newText, false, displayMilliseconds); }
void FaceplateNotice::showUntilHidden (const juce::String& newText)   { setText (newText, true, 0); }
void FaceplateNotice::showUntilReplaced (const juce::String& newText) { setText (newText, false, 0); }

void FaceplateNotice::setText (const juce::String& newText, bool asDragHint, int milliseconds)
{
    text = newText;
    isDragHint = asDragHint;

    // Starting a running timer begins its time afresh. A text without a time has to stop it, or
    // the time left from the message before would hide the new text early.
    if (milliseconds > 0)
        startTimer (milliseconds);
    else
        stopTimer();

    window.repaint();
}

void FaceplateNotice::hide()
{
    // A JUCE timer repeats until stopped, so this also makes the timed hiding happen once.
    stopTimer();
    text.clear();
    isDragHint = false;
    window.repaint();
}

void FaceplateNotice::timerCallback()
{
    hide();
}

void FaceplateNotice::paint (juce::Graphics& g, juce::Rectangle<float> area, juce::LookAndFeel& lookAndFeel) const
{
    if (text.isEmpty())
        return;

    const auto scale = area.getWidth() / 400.0f;

    if (isDragHint)
    {
        // The whole window says it will take the file.
        g.setColour (Palette::amber.withAlpha (0.18f));
        g.fillRect (area);
        g.setColour (Palette::amber);
        g.drawRect (area.reduced (3.0f * scale), 3.0f * scale);
    }

    const auto layout = layOut (text, area.getWidth());
    // At a width of 400 the panel is 360 wide and 74 high, and the text inside it 336 wide, the
    // same width layOut breaks the lines for.
    const auto panel = area.withSizeKeepingCentre (area.getWidth() - 2.0f * panelMargin * scale, 74.0f * scale);

    g.setColour (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (panel, 8.0f * scale);
    g.setColour (isDragHint ? Palette::amber : lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    g.drawRoundedRectangle (panel.reduced (1.0f), 8.0f * scale, 2.0f * scale);

    g.setColour (lookAndFeel.findColour (juce::ComboBox::textColourId));
    g.setFont (layout.font);

    const auto lineHeight = layout.font.getHeight() * 1.15f;
    // The block of all lines is centred first and then cut to the height of its top line, which
    // the loop moves down.
    auto line = panel.withSizeKeepingCentre (panel.getWidth() - 2.0f * textMargin * scale, lineHeight * (float) layout.lines.size())
                     .withHeight (lineHeight);

    for (const auto& words : layout.lines)
    {
        g.drawText (words, line, juce::Justification::centred, false);
        line.translate (0.0f, lineHeight);
    }
}

FaceplateNotice::Layout FaceplateNotice::layOut (const juce::String& text, float windowWidth)
{
    const auto scale = windowWidth / 400.0f;
    const auto lineWidth = windowWidth - 2.0f * (panelMargin + textMargin) * scale;
    const auto words = wordsOf (text);
    Layout layout;

    // Steps of 0.5 are exact in floating point, so 10 itself is tried. If the text needs more than
    // two lines even then, the loop ends with that smallest font and all the lines, and no words
    // are lost.
    for (auto height = largestFontHeight; height >= smallestFontHeight; height -= 0.5f)
    {
        layout.font = juce::Font (height * scale, juce::Font::bold);
        layout.lines = breakIntoLines (words, layout.font, lineWidth);

        if (layout.lines.size() <= maximumLines)
            break;
    }

    return layout;
}
