#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** Whether the device manager's device is open and running its callbacks. */
bool isAudioDeviceRunning (juce::AudioDeviceManager& deviceManager);

/** Brings back the device the player chose once it is there again. JUCE's JACK device closes
    itself when its server goes, an ALSA device stops when its interface is unplugged, and
    neither is ever looked for again: the device manager keeps naming a dead device. While the
    chosen device is not running, this scans its device type afresh and, once the device is
    listed again, reopens it with the setup it had: the same device, rate, period and channels
    (for JACK, the same ports). Returns true when it has just reopened it.

    Meant for a message-thread timer. A setup that names no device (the player chose none) is
    left alone. */
bool reopenLostAudioDevice (juce::AudioDeviceManager& deviceManager);
