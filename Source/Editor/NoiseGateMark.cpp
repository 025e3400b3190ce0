#include "NoiseGateMark.h"

#include "Palette.h"

NoiseGateMark::NoiseGateMark (juce::Component& windowToRepaint, const PellmoraAudioProcessor& processorToWatch)
    : window (windowToRepaint), processor (processorToWatch), lastSeen (processorToWatch.getNoiseGate())
{
    startTimerHz (5);
}

juce::String NoiseGateMark::getText (NoiseGateSetting setting)
{
    return setting == NoiseGateSetting::off ? juce::String() : "noise gate: " + getNoiseGateName (setting).toLowerCase();
}

void NoiseGateMark::paint (juce::Graphics& g, juce::Point<float> scale) const
{
    const auto text = getText (processor.getNoiseGate());

    if (text.isEmpty())
        return;

    const auto place = getFaceplateArea();
    const auto area = juce::Rectangle<float> (place.getX() * scale.x, place.getY() * scale.y,
                                              place.getWidth() * scale.x, place.getHeight() * scale.y);

    g.setColour (Palette::amber);
    g.setFont (juce::Font (0.8f * area.getHeight(), juce::Font::plain));
    g.drawFittedText (text, area.toNearestInt(), juce::Justification::centred, 1, 0.8f);
}

// Only the timer notes the setting: a paint may cover a knob alone, and a change noted there
// would never be drawn where the mark is.
void NoiseGateMark::timerCallback()
{
    if (const auto setting = processor.getNoiseGate(); setting != lastSeen)
    {
        lastSeen = setting;
        window.repaint();
    }
}
