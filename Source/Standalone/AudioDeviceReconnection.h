#pragma once

#include "AudioDeviceTrial.h"
#include "ReconnectionSchedule.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** Whether the device manager's device is open and running its callbacks. */
bool isAudioDeviceRunning (juce::AudioDeviceManager& deviceManager);

/** Brings back the device the player chose once it is there again. JUCE's JACK device closes
    itself when its server goes, an ALSA device stops when its interface is unplugged, and
    neither is ever looked for again: the device manager keeps naming a dead device. While the
    chosen device is not running, this looks for it on a thread of its own (AudioDeviceTrial),
    when the schedule says so (ReconnectionSchedule: soon and often while it is not listed,
    backing off while it is listed but will not open, and in the end only once the list of
    devices changes), and once a trial has opened it, reopens it with the setup it had: the same
    device, rate, period and channels (for JACK, the same ports).

    A setup that names no device (the player chose none) is left alone. Message thread only. */
class AudioDeviceReconnection final
{
public:
    explicit AudioDeviceReconnection (juce::AudioDeviceManager& manager) : deviceManager (manager) {}

    /** From a timer; true when it has just reopened the device. */
    bool poll (juce::int64 nowMs);

private:
    bool reopen (const juce::AudioDeviceManager::AudioDeviceSetup& setup);
    std::unique_ptr<juce::AudioIODeviceType> createFreshType();

    juce::AudioDeviceManager& deviceManager;
    ReconnectionSchedule schedule;
    AudioDeviceTrial trial;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceReconnection)
};
