#pragma once

#include <juce_core/juce_core.h>

/** Carries requests from audio threads to the message thread without an audio thread ever posting
    a message itself: JUCE's message post takes a lock, writes to a socket and may allocate.

    An audio thread only raises a flag of its own client. One background thread for the whole
    process looks at every client about fifty times a second and lets each forward what its
    audio thread asked for (usually by triggering an AsyncUpdater). Removing a client waits for a
    forward in progress, so a client may remove itself in its destructor and is never called
    after that. */
class AudioThreadRequests final
{
public:
    struct Client
    {
        virtual ~Client() = default;

        /** Called on the background thread; posts whatever the audio thread has asked for. */
        virtual void forwardAudioThreadRequests() = 0;
    };

    AudioThreadRequests();
    ~AudioThreadRequests();

    void add (Client& client);
    void remove (Client& client);

    /** Runs fn while no client is being forwarded, so that a request the client drops in fn
        cannot be posted after it. */
    template <typename Fn>
    void whileNotForwarding (Fn&& fn)
    {
        const juce::ScopedLock clientsLock (lock);
        fn();
    }

private:
    class PollingThread;

    juce::CriticalSection lock;
    juce::Array<Client*> clients;
    std::unique_ptr<PollingThread> thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioThreadRequests)
};
