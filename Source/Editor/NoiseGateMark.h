#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A line under the cabinet window that says a noise gate is on, and how hard: "noise gate:
    medium", in the colour of the cabinet window's "your response" line. With the gate off
    nothing is drawn, so the faceplate looks exactly as it did before there was a gate.

    The gate may be changed from outside the window (the standalone app's Options menu, a state
    the host restores), so the mark looks at the processor a few times a second and repaints the
    whole window when the setting has changed since it last looked. */
class NoiseGateMark final : private juce::Timer
{
public:
    NoiseGateMark (juce::Component& windowToRepaint, const PellmoraAudioProcessor& processorToWatch);

    /** The words drawn for a setting; empty for Off. */
    static juce::String getText (NoiseGateSetting setting);

    /** Where the line sits, in pixels of the standard faceplate picture. */
    static juce::Rectangle<float> getFaceplateArea() noexcept   { return { 371.0f, 1190.0f, 293.0f, 28.0f }; }

    /** Draws the mark for the processor's setting; scale maps faceplate pixels to the window's. */
    void paint (juce::Graphics& g, juce::Point<float> scale) const;

private:
    void timerCallback() override;

    juce::Component& window;
    const PellmoraAudioProcessor& processor;
    NoiseGateSetting lastSeen;

    JUCE_DECLARE_NON_COPYABLE (NoiseGateMark)
};
