#pragma once

#include "AppAudioStage.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

/** Built before JUCE's holder opens the audio device, which starts calling the callbacks. */
struct AppAudioStageBase
{
    AppAudioStage audioStage;
};

/** JUCE's standalone holder (processor, audio device, settings, input mute) with the app's
    audio stage around the processor: the input trim applied to the device's input before the
    processor sees it, and the levels measured for the strip's meters. The plug-in formats never
    see the trim. */
class PellmoraPluginHolder final : public AppAudioStageBase,
                                   public juce::StandalonePluginHolder
{
public:
    explicit PellmoraPluginHolder (juce::PropertySet* settingsToUse);

private:
    //==============================================================================
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellmoraPluginHolder)
};
