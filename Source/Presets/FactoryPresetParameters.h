#pragma once

#include "Presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Sets the processor's eight parameters to a factory preset as a host sets them: for each, a
    change gesture around one setValueNotifyingHost, so hosts and editors see every change. */
void applyFactoryPreset (juce::AudioProcessor& processor, const FactoryPreset& preset);

/** Whether the parameter of that ID is at a preset's plain value now. The knobs keep two
    decimals, so anything closer than that is the same setting; a parameter the processor does
    not have is at no value. */
bool isParameterAt (const juce::AudioProcessor& processor, const juce::String& parameterID, float plainValue);

/** The index in factoryPresets of the preset all eight parameters are at now, or -1. */
int findMatchingFactoryPreset (juce::AudioProcessor& processor);
