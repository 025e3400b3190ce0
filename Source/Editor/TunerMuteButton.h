#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The tuner's mute, one setting of the processor's (kept with its state) wherever it is shown:
    a click sets it, and the button follows it when it changes elsewhere (another window's
    button, a restored state), so two of them side by side never disagree. */
class TunerMuteButton final : public juce::ToggleButton,
                              private juce::Timer
{
public:
    TunerMuteButton (PellmoraAudioProcessor& processor, const juce::String& buttonText);

    /** Shows the setting as it is now; the button also looks a few times a second by itself. */
    void showSetting();

private:
    void timerCallback() override   { showSetting(); }

    PellmoraAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TunerMuteButton)
};
