#pragma once

#include "ReconnectionSchedule.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <optional>

/** Looks for a lost audio device, and tries to open it, on a thread of its own, so that nothing
    a driver does can hold up the window. Opening can wait without end: ALSA opens a device that
    another program holds (a listed but busy sound card) by waiting until that program lets go.

    Each trial works on a device type of its own, scanned afresh (JUCE's ALSA type scans only
    once, so the device manager's own list never changes): it lists the type's devices, and when
    the setup's devices are among them and the schedule may open with that list, opens them with
    the setup and closes them again at once. Only the device manager opens the device for real,
    on the message thread, once a trial has shown that it opens. */
class AudioDeviceTrial final : private juce::Thread
{
public:
    enum class Outcome
    {
        notListed,          // the setup's device is not among the type's devices
        listUnchanged,      // listed, but the schedule is quiet and the list is what it was
        failedToOpen,
        opened
    };

    struct Result
    {
        Outcome outcome;
        juce::StringArray listedDevices;   // inputs, then outputs
    };

    AudioDeviceTrial();
    ~AudioDeviceTrial() override;

    /** Message thread: starts a trial of the setup's devices on a fresh type, deciding whether
        to open with a copy of the schedule as it is now. False, and nothing started, while a
        trial is still under way (perhaps waiting for a busy device). */
    bool start (std::unique_ptr<juce::AudioIODeviceType> freshType, const juce::AudioDeviceManager::AudioDeviceSetup& setup,
                const ReconnectionSchedule& schedule);

    /** Message thread: the result of the trial that has ended since it was last asked, once. */
    std::optional<Result> takeResult();

    bool isUnderWay() const    { return isThreadRunning(); }

private:
    void run() override;

    struct Trial
    {
        std::unique_ptr<juce::AudioIODeviceType> type;
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        ReconnectionSchedule schedule;
    };

    static Result runTrial (Trial& trial);

    std::unique_ptr<Trial> trial;   // handed to the thread while it runs
    juce::CriticalSection resultLock;
    std::optional<Result> result;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceTrial)
};
