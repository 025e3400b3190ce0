#include "FaceplateNotice.h"

#include "Palette.h"

FaceplateNotice::FaceplateNotice (juce::Component& windowToRepaint)
    : window (windowToRepaint)
{
}

void FaceplateNotice::show (const juce::String& newText)
{
    text = newText;
    isDragHint = false;
    startTimer (displayMilliseconds);
    window.repaint();
}

void FaceplateNotice::showUntilHidden (const juce::String& newText)
{
    text = newText;
    isDragHint = true;
    stopTimer();
    window.repaint();
}

void FaceplateNotice::hide()
{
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

    const auto font = juce::Font (15.0f * scale, juce::Font::bold);
    const auto panel = area.withSizeKeepingCentre (area.getWidth() - 40.0f * scale, 74.0f * scale);

    g.setColour (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (panel, 8.0f * scale);
    g.setColour (isDragHint ? Palette::amber : lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
    g.drawRoundedRectangle (panel.reduced (1.0f), 8.0f * scale, 2.0f * scale);

    g.setColour (lookAndFeel.findColour (juce::ComboBox::textColourId));
    g.setFont (font);
    g.drawFittedText (text, panel.reduced (12.0f * scale, 6.0f * scale).toNearestInt(),
                      juce::Justification::centred, 3, 1.0f);
}
