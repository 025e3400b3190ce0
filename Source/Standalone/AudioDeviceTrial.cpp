#include "AudioDeviceTrial.h"

namespace
{
// The app asks for two channels each way; a setup that leaves the choice to the device opens
// those in a trial.
juce::BigInteger channelsToTry (const juce::BigInteger& chosen, bool useDefault)
{
    if (! useDefault)
        return chosen;

    juce::BigInteger firstTwo;
    firstTwo.setRange (0, 2, true);
    return firstTwo;
}
}

AudioDeviceTrial::AudioDeviceTrial() : juce::Thread ("audio device trial") {}

// A trial still waiting for a busy device when the app closes is ended by force; it holds
// nothing but its own device.
AudioDeviceTrial::~AudioDeviceTrial()
{
    stopThread (2000);
}

bool AudioDeviceTrial::start (std::unique_ptr<juce::AudioIODeviceType> freshType,
                              const juce::AudioDeviceManager::AudioDeviceSetup& setup, const ReconnectionSchedule& schedule)
{
    if (freshType == nullptr || isThreadRunning())
        return false;

    trial = std::make_unique<Trial> (Trial { std::move (freshType), setup, schedule });
    return startThread();
}

std::optional<AudioDeviceTrial::Result> AudioDeviceTrial::takeResult()
{
    const juce::ScopedLock sl (resultLock);
    auto taken = std::move (result);
    result.reset();
    return taken;
}

void AudioDeviceTrial::run()
{
    auto finished = runTrial (*trial);
    trial.reset();   // the type goes on this thread, as it was used on it

    const juce::ScopedLock sl (resultLock);
    result = std::move (finished);
}

AudioDeviceTrial::Result AudioDeviceTrial::runTrial (Trial& t)
{
    auto& type = *t.type;
    const auto& setup = t.setup;
    type.scanForDevices();

    const auto inputs = type.getDeviceNames (true), outputs = type.getDeviceNames (false);
    auto listed = inputs;
    listed.addArray (outputs);

    if ((setup.inputDeviceName.isNotEmpty() && ! inputs.contains (setup.inputDeviceName))
        || (setup.outputDeviceName.isNotEmpty() && ! outputs.contains (setup.outputDeviceName)))
        return { Outcome::notListed, listed };

    if (! t.schedule.mayOpen (listed))
        return { Outcome::listUnchanged, listed };

    const std::unique_ptr<juce::AudioIODevice> device (type.createDevice (setup.outputDeviceName, setup.inputDeviceName));

    if (device == nullptr)
        return { Outcome::failedToOpen, listed };

    const auto rates = device->getAvailableSampleRates();
    const auto rate = setup.sampleRate > 0.0 || rates.isEmpty() ? setup.sampleRate : rates.getFirst();
    const auto bufferSize = setup.bufferSize > 0 ? setup.bufferSize : device->getDefaultBufferSize();

    const auto error = device->open (channelsToTry (setup.inputChannels, setup.useDefaultInputChannels),
                                     channelsToTry (setup.outputChannels, setup.useDefaultOutputChannels),
                                     rate, bufferSize);
    const auto opened = error.isEmpty() && device->isOpen();
    device->close();

    return { opened ? Outcome::opened : Outcome::failedToOpen, listed };
}
