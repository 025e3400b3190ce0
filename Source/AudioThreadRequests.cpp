/*
 * Runs one background thread that wakes about every 20 ms and calls the registered clients under
 * the same lock that add and remove take, so the list cannot change during a pass.
 */
#include "AudioThreadRequests.h"

namespace
{
constexpr int pollIntervalMs = 20;
}

class AudioThreadRequests::PollingThread final : public juce::Thread
{
public:
    explicit PollingThread (AudioThreadRequests& requestsToPoll)
        : juce::Thread ("PELLMORA audio-thread requests"), requests (requestsToPoll)
    {
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            // When stopThread ends this wait early, one more pass over the clients still runs
            // before the loop tests the exit flag.
            wait (pollIntervalMs);

            const juce::ScopedLock clientsLock (requests.lock);

            for (auto* client : requests.clients)
                client->forwardAudioThreadRequests();
        }
    }

private:
    AudioThreadRequests& requests;
};

AudioThreadRequests::AudioThreadRequests()
    : thread (std::make_unique<PollingThread> (*this))
{
    thread->startThread();
}

AudioThreadRequests::~AudioThreadRequests()
{
    // A negative timeout waits for as long as the pass takes.
    thread->stopThread (-1);
}

void AudioThreadRequests::add (Client& client)
{
    const juce::ScopedLock clientsLock (lock);
    clients.addIfNotAlreadyThere (&client);
}

void AudioThreadRequests::remove (Client& client)
{
    const juce::ScopedLock clientsLock (lock);
    clients.removeFirstMatchingValue (&client);
}
