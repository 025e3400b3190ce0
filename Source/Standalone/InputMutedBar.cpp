/*
 * Lays out and paints a warning strip whose buttons act through what the constructor was given: a
 * shared juce::Value and a callback.
 */
#include "InputMutedBar.h"

InputMutedBar::InputMutedBar (juce::Value muteInput, std::function<void()> showAudioSettings)
{
    // Shares the caller's value source, so the false set by the unmute button reaches whatever
    // else refers to it.
    mute.referTo (muteInput);
    setOpaque (true);

    text.setColour (juce::Label::textColourId, juce::Colours::black);
    text.setMinimumHorizontalScale (0.7f);
    addAndMakeVisible (text);

    unmuteButton.onClick = [this] { mute.setValue (false); };
    settingsButton.onClick = std::move (showAudioSettings);
    addAndMakeVisible (unmuteButton);
    addAndMakeVisible (settingsButton);
}

void InputMutedBar::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.setColour (juce::Colours::darkgoldenrod);
    g.fillRect (area.removeFromBottom (1));
    g.setColour (juce::Colours::lightgoldenrodyellow);
    g.fillRect (area);
}

void InputMutedBar::resized()
{
    auto area = getLocalBounds().reduced (5);
    // Cut from the right, so the text takes what remains: a bar 400 wide leaves it 390 - 70 - 4 -
    // 96 = 220.
    settingsButton.setBounds (area.removeFromRight (70));
    area.removeFromRight (4);
    unmuteButton.setBounds (area.removeFromRight (96));
    text.setBounds (area);
}
