#pragma once

#include "PluginProcessor.h"

/** Moves a parameter to a plain value (0 to 10 for the knobs, the item index for the choices,
    0 or 1 for "bypass") and tells the host, as a control moved by the user would. */
inline void setPlainValue (PellmoraAudioProcessor& processor, const char* parameterID, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (parameterID);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** The plain value the audio thread reads. */
inline float plainValue (PellmoraAudioProcessor& processor, const char* parameterID)
{
    return processor.apvts.getRawParameterValue (parameterID)->load();
}
