#include "AudioDeviceReconnection.h"

bool isAudioDeviceRunning (juce::AudioDeviceManager& deviceManager)
{
    auto* device = deviceManager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

bool AudioDeviceReconnection::poll (juce::int64 nowMs)
{
    const auto setup = deviceManager.getAudioDeviceSetup();

    if (isAudioDeviceRunning (deviceManager) || (setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty()))
    {
        // What a trial found before (the player may have chosen a device meanwhile) says
        // nothing about the next loss.
        schedule.deviceIsRunning();
        trial.takeResult();
        return false;
    }

    if (const auto result = trial.takeResult())
    {
        switch (result->outcome)
        {
            case AudioDeviceTrial::Outcome::notListed:      schedule.notListed (nowMs); break;
            case AudioDeviceTrial::Outcome::listUnchanged:  schedule.listUnchanged (nowMs); break;
            case AudioDeviceTrial::Outcome::failedToOpen:   schedule.openFailed (nowMs, result->listedDevices); break;
            case AudioDeviceTrial::Outcome::opened:
                if (reopen (setup))
                {
                    schedule.deviceIsRunning();
                    return true;
                }

                schedule.openFailed (nowMs, result->listedDevices);
                break;
        }
    }

    if (! trial.isUnderWay() && schedule.isLookDue (nowMs))
        trial.start (createFreshType(), setup, schedule);

    return false;
}

// The trial has just opened and closed the device, so this open finds it free.
bool AudioDeviceReconnection::reopen (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    // The manager's own type must list the device too; JACK's lists afresh on every scan.
    if (auto* type = deviceManager.getCurrentDeviceTypeObject())
        type->scanForDevices();

    // The dead device object is kept by the manager for as long as the setup names it; only
    // without one does the manager create the device again rather than reopen the dead one.
    deviceManager.closeAudioDevice();
    return deviceManager.setAudioDeviceSetup (setup, true).isEmpty() && isAudioDeviceRunning (deviceManager);
}

// A device type of the manager's current kind that nothing else uses.
std::unique_ptr<juce::AudioIODeviceType> AudioDeviceReconnection::createFreshType()
{
    juce::OwnedArray<juce::AudioIODeviceType> types;
    deviceManager.createAudioDeviceTypes (types);

    for (int i = 0; i < types.size(); ++i)
        if (types[i]->getTypeName() == deviceManager.getCurrentAudioDeviceType())
            return std::unique_ptr<juce::AudioIODeviceType> (types.removeAndReturn (i));

    return nullptr;
}
