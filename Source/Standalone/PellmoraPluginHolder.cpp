#include "PellmoraPluginHolder.h"

#include "InputTrim.h"

PellmoraPluginHolder::PellmoraPluginHolder (juce::PropertySet* settingsToUse)
    : juce::StandalonePluginHolder (settingsToUse, false)
{
    if (settingsToUse != nullptr)
        audioStage.setTrimDecibels (InputTrim::readDecibels (*settingsToUse));

    // JUCE's holder opened the device while it was being built, when only its own callbacks
    // existed: opened again now, the device starts this holder's callbacks, which size the
    // trimmed input for it. What the player chose, or that JUCE chose for them, stays so.
    if (auto* device = deviceManager.getCurrentAudioDevice(); device != nullptr && device->isOpen())
    {
        const auto setup = deviceManager.getAudioDeviceSetup();
        deviceManager.closeAudioDevice();
        deviceManager.setAudioDeviceSetup (setup, false);
    }
}

//==============================================================================
void PellmoraPluginHolder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                             float* const* outputChannelData, int numOutputChannels,
                                                             int numSamples, const juce::AudioIODeviceCallbackContext& context)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto* const* input = audioStage.trimInput (inputChannelData, numInputChannels, numSamples);

    if (muteInput)
    {
        emptyBuffer.clear();
        input = emptyBuffer.getArrayOfReadPointers();
    }

    player.audioDeviceIOCallbackWithContext (input, numInputChannels, outputChannelData, numOutputChannels,
                                             numSamples, context);
    audioStage.measureOutput (outputChannelData, numOutputChannels, numSamples);
}

// JUCE's own preparation (the silent input that stands in for a muted one, the player), then ours.
void PellmoraPluginHolder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const auto inputs = device->getActiveInputChannels().countNumberOfSetBits();
    const auto blockSize = device->getCurrentBufferSizeSamples();

    emptyBuffer.setSize (inputs, blockSize);
    emptyBuffer.clear();
    audioStage.prepare (inputs, blockSize, device->getCurrentSampleRate());

    player.audioDeviceAboutToStart (device);
    player.setMidiOutput (deviceManager.getDefaultMidiOutput());
}

void PellmoraPluginHolder::audioDeviceStopped()
{
    player.setMidiOutput (nullptr);
    player.audioDeviceStopped();
    emptyBuffer.setSize (0, 0);
}
