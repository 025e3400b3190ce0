#include "AudioDeviceReconnection.h"

bool isAudioDeviceRunning (juce::AudioDeviceManager& deviceManager)
{
    auto* device = deviceManager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

bool reopenLostAudioDevice (juce::AudioDeviceManager& deviceManager)
{
    const auto setup = deviceManager.getAudioDeviceSetup();
    auto* type = deviceManager.getCurrentDeviceTypeObject();

    if (type == nullptr || (setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty())
        || isAudioDeviceRunning (deviceManager))
        return false;

    // The device manager scans a type only once; only a fresh scan sees a server that came back.
    type->scanForDevices();

    const auto isListed = [type] (const juce::String& name, bool isInput)
    {
        return name.isEmpty() || type->getDeviceNames (isInput).contains (name);
    };

    if (! isListed (setup.inputDeviceName, true) || ! isListed (setup.outputDeviceName, false))
        return false;

    // The dead device object is kept by the manager for as long as the setup names it; only
    // without one does the manager create the device again rather than reopen the dead one.
    deviceManager.closeAudioDevice();
    return deviceManager.setAudioDeviceSetup (setup, true).isEmpty() && isAudioDeviceRunning (deviceManager);
}
