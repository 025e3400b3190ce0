#pragma once

#include "PluginProcessor.h"

// Until the faceplate exists, the window lists the parameters with JUCE's generic controls.
class PellmoraAudioProcessorEditor final : public juce::GenericAudioProcessorEditor
{
public:
    explicit PellmoraAudioProcessorEditor (PellmoraAudioProcessor& processorToEdit)
        : GenericAudioProcessorEditor (processorToEdit) {}
};
