/*
 * Lets one host run JUCE's Linux message loop on behalf of all plug-in instances in the process.
 * Each Attachment adds its host to a shared list, and the first host in that list is given JUCE's
 * file descriptors or, failing that, a polling timer. The host's callbacks then come back through
 * onFd and onTimer, which hand them to JUCE. Whenever a host or a descriptor is added or removed,
 * the whole registration is undone and made again. The shared state has no lock, so it relies on
 * all of this happening on the main thread.
 */
#include "ClapHostEventLoop.h"

#include "ClapExtensions.h"

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

 #include <algorithm>
 #include <memory>

namespace juce
{
// JUCE's own Linux message loop step (juce_linux_Messaging.cpp), as its plug-in wrappers use it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// How often a host without posix-fd-support lets us look at JUCE's queue: about a display frame.
constexpr std::uint32_t queuePollingPeriodMs = 16;

class SharedEventLoop final : private juce::LinuxEventLoopInternal::Listener
{
public:
    // Listening to JUCE is what triggers fdCallbacksChanged when its set of descriptors changes.
    SharedEventLoop()    { juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this); }
    ~SharedEventLoop() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        jassert (hosts.empty());
    }

    void add (const ClapAbi::Host& host)
    {
        hosts.push_back (&host);
        reattach();
    }

    void remove (const ClapAbi::Host& host)
    {
        hosts.erase (std::remove (hosts.begin(), hosts.end(), &host), hosts.end());
        // If the departing host was the serving one, it is still attached at this point; reattach
        // takes everything back from it and then moves on. With hosts A and B, removing A leaves B
        // at the front, and B takes over.
        reattach();
    }

    bool isEmpty() const noexcept   { return hosts.empty(); }

    void onTimer (ClapAbi::ClapId id)
    {
        // Each call empties the queue, since dispatching returns false once no message is pending.
        // Other timer IDs are ignored.
        if (id == timerId)
            while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

private:
    template <typename Extension>
    static const Extension* getExtension (const ClapAbi::Host& host, const char* id)
    {
        return host.getExtension != nullptr ? static_cast<const Extension*> (host.getExtension (&host, id)) : nullptr;
    }

    void fdCallbacksChanged() override   { reattach(); }

    // There is no way to take back one descriptor from a CLAP host either, so every change
    // detaches everything and attaches the current set again to the first host we know.
    void reattach()
    {
        // Detaching has to come first, because it needs the old host and the old registrations,
        // which the code below overwrites.
        detach();

        if (hosts.empty())
            return;

        attachedHost = hosts.front();

        if (const auto* fdSupport = getExtension<ClapAbi::HostPosixFdSupport> (*attachedHost, ClapAbi::posixFdSupportExtensionId))
        {
            for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                if (fdSupport->registerFd (attachedHost, fd, ClapAbi::fdRead | ClapAbi::fdError))
                    registeredFds.push_back (fd);
        }
        else if (const auto* timers = getExtension<ClapAbi::HostTimerSupport> (*attachedHost, ClapAbi::timerSupportExtensionId))
        {
            // A failed registration resets the ID, so that detach does not try to unregister a
            // timer that was never granted.
            if (! timers->registerTimer (attachedHost, queuePollingPeriodMs, &timerId))
                timerId = ClapAbi::invalidId;
        }
    }

    void detach()
    {
        if (attachedHost == nullptr)
            return;

        if (const auto* fdSupport = getExtension<ClapAbi::HostPosixFdSupport> (*attachedHost, ClapAbi::posixFdSupportExtensionId))
            for (const auto fd : registeredFds)
                fdSupport->unregisterFd (attachedHost, fd);

        if (timerId != ClapAbi::invalidId)
            if (const auto* timers = getExtension<ClapAbi::HostTimerSupport> (*attachedHost, ClapAbi::timerSupportExtensionId))
                timers->unregisterTimer (attachedHost, timerId);

        // The records are cleared even if the host no longer returns its extension, so the next
        // attach starts from nothing.
        registeredFds.clear();
        timerId = ClapAbi::invalidId;
        attachedHost = nullptr;
    }

    // Kept in order of arrival; the front entry is the host that serves everyone.
    std::vector<const ClapAbi::Host*> hosts;
    const ClapAbi::Host* attachedHost = nullptr;
    std::vector<int> registeredFds;
    ClapAbi::ClapId timerId = ClapAbi::invalidId;
};

// Created with the first instance and gone with the last, while JUCE's message manager exists.
std::unique_ptr<SharedEventLoop> sharedEventLoop;
}

ClapHostEventLoop::Attachment::Attachment (const ClapAbi::Host& hostIn)
    : host (hostIn)
{
    if (sharedEventLoop == nullptr)
        sharedEventLoop = std::make_unique<SharedEventLoop>();

    sharedEventLoop->add (host);
}

ClapHostEventLoop::Attachment::~Attachment()
{
    // Removal comes before the test for emptiness, so the last host has its registrations taken
    // back while the shared loop still exists.
    sharedEventLoop->remove (host);

    if (sharedEventLoop->isEmpty())
        sharedEventLoop.reset();
}

void ClapHostEventLoop::onFd (int fd)
{
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void ClapHostEventLoop::onTimer (ClapAbi::ClapId timerId)
{
    // A timer call that arrives when no instance is attached finds no loop and is dropped.
    if (sharedEventLoop != nullptr)
        sharedEventLoop->onTimer (timerId);
}

#else

// Here the host is only remembered and nothing is registered with it.
ClapHostEventLoop::Attachment::Attachment (const ClapAbi::Host& hostIn) : host (hostIn) {}
ClapHostEventLoop::Attachment::~Attachment() = default;
void ClapHostEventLoop::onFd (int) {}
void ClapHostEventLoop::onTimer (ClapAbi::ClapId) {}

#endif

//==============================================================================
// The two extensions through which the host runs our part of its loop.
namespace
{
// The plug-in pointer is unused because the loop belongs to all instances, whichever one the host
// calls.
void onTimer (const ClapAbi::Plugin*, ClapAbi::ClapId timerId)        { ClapHostEventLoop::onTimer (timerId); }
void onFd (const ClapAbi::Plugin*, int fd, std::uint32_t)             { ClapHostEventLoop::onFd (fd); }
}

// These are defined on every platform because the extension table refers to them everywhere; off
// Linux and BSD their callbacks do nothing.
const ClapAbi::PluginTimerSupport ClapExtensions::timerSupport { onTimer };
const ClapAbi::PluginPosixFdSupport ClapExtensions::posixFdSupport { onFd };
