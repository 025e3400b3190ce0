#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The eight host parameters, built from the parameter table in the order hosts list them. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
