/*
 * Writes a click to the processor and takes its tick from the processor's setting four times a
 * second.
 */
#include "TunerMuteButton.h"

namespace
{
constexpr int checksPerSecond = 4;
}

TunerMuteButton::TunerMuteButton (PellmoraAudioProcessor& processorToSet, const juce::String& buttonText)
    : juce::ToggleButton (buttonText), processor (processorToSet)
{
    onClick = [this] { processor.setTunerMutes (getToggleState()); };
    showSetting();
    startTimerHz (checksPerSecond);
}

void TunerMuteButton::showSetting()
{
    // Without a notification, showing the setting does not count as a click that sets it again.
    setToggleState (processor.getTuner().mutesWhileOpen(), juce::dontSendNotification);
}
