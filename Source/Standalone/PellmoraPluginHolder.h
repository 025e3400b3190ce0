#pragma once

#include "LevelMeasurement.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

/** What the app's audio callback adds in front of the processor and after it, kept apart from
    the holder so that it exists before JUCE's holder opens the audio device. */
struct AppAudioStage
{
    LevelMeasurement inputLevels, outputLevels;
    std::atomic<float> trimGain { 1.0f };   // set by the window, read once per block

    // The audio thread's own: the trimmed input, sized before the device starts.
    juce::AudioBuffer<float> trimmedInput;
    float appliedTrimGain = 1.0f;
};

/** JUCE's standalone holder (processor, audio device, settings, input mute) with the app's input
    trim applied to the device's input before the processor sees it, and the levels of the
    device's input (before the trim: what the interface delivers, where it clips) and of the
    app's output measured for the strip's meters. The plug-in formats never see the trim. */
class PellmoraPluginHolder final : public AppAudioStage,
                                   public juce::StandalonePluginHolder
{
public:
    explicit PellmoraPluginHolder (juce::PropertySet* settingsToUse);

    void setTrimDecibels (float decibels) noexcept;

private:
    //==============================================================================
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraPluginHolder)
};
