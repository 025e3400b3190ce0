/*
 * Plays the host's half of the CLAP ABI so that tests can drive a plug-in without a real host. The
 * constructor hands the plug-in a host struct whose data pointer leads back to the ClapTestHost,
 * and the static extension tables use it to record what the plug-in asks for. Calls the other way
 * carry events and state bytes through small adapters that work the same way. Registered
 * descriptors, timers and main-thread callbacks wait until pumpEvents serves them. Blocks may be
 * processed only after a successful activate.
 */
#include "ClapTestHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <poll.h>
#endif

// Each change becomes one value event in the order given, so a parameter listed twice is sent
// twice. Time 0 in the header puts them all at the block's first sample.
InputEventList::InputEventList (const ParameterChanges& changes)
{
    for (const auto& [id, value] : changes)
    {
        ClapAbi::EventParamValue event {};
        event.header = { sizeof (event), 0, ClapAbi::coreEventSpaceId, ClapAbi::eventParamValue, 0 };
        event.paramId = id;
        // In CLAP, -1 is the wildcard for note, port, channel and key: the value addresses the
        // parameter as a whole, not one voice.
        event.noteId = -1;
        event.portIndex = event.channel = event.key = -1;
        event.value = value;
        events.push_back (event);
    }
}

std::uint32_t InputEventList::size (const ClapAbi::InputEvents* list)
{
    return (std::uint32_t) static_cast<const InputEventList*> (list->context)->events.size();
}

const ClapAbi::EventHeader* InputEventList::getEvent (const ClapAbi::InputEvents* list, std::uint32_t index)
{
    const auto& events = static_cast<const InputEventList*> (list->context)->events;
    // The pointer leads into the vector and holds as long as the list, because events is filled
    // only in the constructor.
    return index < events.size() ? &events[index].header : nullptr;
}

bool OutputEventList::tryPush (const ClapAbi::OutputEvents* list, const ClapAbi::EventHeader* event)
{
    if (event == nullptr || event->spaceId != ClapAbi::coreEventSpaceId)
        return false;

    auto& sent = static_cast<OutputEventList*> (list->context)->sent;

    // The size the header declares must cover the whole struct before the cast reads past the
    // header. The fields are copied because the event's memory belongs to the plug-in.
    if (event->type == ClapAbi::eventParamValue && event->size >= sizeof (ClapAbi::EventParamValue))
    {
        const auto& valueEvent = *reinterpret_cast<const ClapAbi::EventParamValue*> (event);
        sent.push_back ({ event->type, valueEvent.paramId, valueEvent.value });
        return true;
    }

    if ((event->type == ClapAbi::eventParamGestureBegin || event->type == ClapAbi::eventParamGestureEnd)
        && event->size >= sizeof (ClapAbi::EventParamGesture))
    {
        sent.push_back ({ event->type, reinterpret_cast<const ClapAbi::EventParamGesture*> (event)->paramId, 0.0 });
        return true;
    }

    return false;
}

//==============================================================================
const ClapAbi::HostParams ClapTestHost::params {
    [] (const ClapAbi::Host* h, std::uint32_t flags)
    {
        auto& self = from (h);
        self.checkMainThread();

        if (flags & ClapAbi::paramRescanValues)
        {
            ++self.valueRescans;

            if (self.isLoadingState)
                ++self.valueRescansDuringLoad;
        }
    },
    [] (const ClapAbi::Host* h, ClapAbi::ClapId, std::uint32_t) { from (h).checkMainThread(); },
    [] (const ClapAbi::Host* h) { ++from (h).flushRequests; }
};

const ClapAbi::HostState ClapTestHost::state {
    [] (const ClapAbi::Host* h) { from (h).checkMainThread(); ++from (h).dirtyMarks; }
};

const ClapAbi::HostLatency ClapTestHost::latency {
    [] (const ClapAbi::Host* h) { from (h).checkMainThread(); ++from (h).latencyChanges; }
};

const ClapAbi::HostTail ClapTestHost::tail {
    [] (const ClapAbi::Host* h) { from (h).checkMainThread(); ++from (h).tailChanges; }
};

// A resize request is stored and granted, but nothing is resized here. Requests to show or hide
// the window are refused.
const ClapAbi::HostGui ClapTestHost::gui {
    [] (const ClapAbi::Host* h) { from (h).checkMainThread(); },
    [] (const ClapAbi::Host* h, std::uint32_t width, std::uint32_t height) { from (h).resizeRequests.emplace_back (width, height); return true; },
    [] (const ClapAbi::Host*) { return false; },
    [] (const ClapAbi::Host*) { return false; },
    [] (const ClapAbi::Host*, bool) {}
};

// Identifiers count up from 1 and are not handed out again after a timer is unregistered.
// Unregistering an unknown one returns false. The period is only stored; pumpEvents does not look
// at it.
const ClapAbi::HostTimerSupport ClapTestHost::timerSupport {
    [] (const ClapAbi::Host* h, std::uint32_t periodMs, ClapAbi::ClapId* id)
    {
        auto& self = from (h);
        self.checkMainThread();
        *id = self.nextTimerId++;
        self.timers[*id] = periodMs;
        return true;
    },
    [] (const ClapAbi::Host* h, ClapAbi::ClapId id) { from (h).checkMainThread(); return from (h).timers.erase (id) == 1; }
};

// Registering a descriptor twice fails, and modifying or unregistering works only for a known one.
// The event flags are not kept, as pumpEvents polls every descriptor for reading.
const ClapAbi::HostPosixFdSupport ClapTestHost::posixFdSupport {
    [] (const ClapAbi::Host* h, int fd, std::uint32_t) { from (h).checkMainThread(); return from (h).registeredFds.insert (fd).second; },
    [] (const ClapAbi::Host* h, int fd, std::uint32_t) { from (h).checkMainThread(); return from (h).registeredFds.count (fd) == 1; },
    [] (const ClapAbi::Host* h, int fd) { from (h).checkMainThread(); return from (h).registeredFds.erase (fd) == 1; }
};

const void* ClapTestHost::getHostExtension (const ClapAbi::Host* h, const char* extensionId)
{
    const auto& self = from (h);
    const auto is = [extensionId] (const char* id) { return std::strcmp (extensionId, id) == 0; };

    if (is (ClapAbi::paramsExtensionId))          return &params;
    if (is (ClapAbi::stateExtensionId))           return &state;
    if (is (ClapAbi::latencyExtensionId))         return &latency;
    if (is (ClapAbi::tailExtensionId))            return &tail;
    if (is (ClapAbi::guiExtensionId))             return &gui;
    // An extension switched off in the offers looks to the plug-in just like one the host does not
    // know: both give null.
    if (is (ClapAbi::timerSupportExtensionId))    return self.offers.timerSupport ? &timerSupport : nullptr;
    if (is (ClapAbi::posixFdSupportExtensionId))  return self.offers.posixFdSupport ? &posixFdSupport : nullptr;
    return nullptr;
}

void ClapTestHost::checkMainThread()
{
    // A main-thread call made from inside process is wrong even when the test runs process on the
    // main thread, hence the second condition. Nothing here clears the flag again, so one check at
    // a test's end covers all that came before.
    if (std::this_thread::get_id() != mainThread || isInAudioCallback)
        wrongThreadCall = true;
}

//==============================================================================
ClapTestHost::ClapTestHost (const ClapModule& module, HostOffers offersIn)
    : host { ClapAbi::implementedVersion, this, "PELLMORA test host", "Marrowfield Audio", "", "0.1.0",
             getHostExtension,
             [] (const ClapAbi::Host* h) { ++from (h).restartRequests; },
             [] (const ClapAbi::Host*) {},
             [] (const ClapAbi::Host* h) { from (h).callbackRequested = true; } },
      offers (offersIn)
{
    // The plug-in may call back into the host as soon as it is created, so this waits for the
    // constructor's body, when the offers, counters and nextTimerId have their values.
    const auto& factory = module.getFactory();
    const auto* descriptor = factory.getPluginDescriptor (&factory, 0);

    if (descriptor == nullptr)
        throw std::runtime_error ("the factory describes no plug-in");

    plugin = factory.createPlugin (&factory, &host, descriptor->id);

    if (plugin == nullptr)
        throw std::runtime_error ("the factory creates no plug-in");

    if (! plugin->init (plugin))
    {
        // The destructor does not run when the constructor throws, so the instance has to be
        // destroyed here.
        plugin->destroy (plugin);
        throw std::runtime_error ("the plug-in does not initialise");
    }
}

ClapTestHost::~ClapTestHost()
{
    // CLAP allows destroy only on a deactivated plug-in. This does nothing if activate never
    // succeeded.
    deactivate();
    plugin->destroy (plugin);
}

//==============================================================================
std::vector<ClapAbi::ParamInfo> ClapTestHost::getParameterInfos() const
{
    const auto& extension = getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId);
    std::vector<ClapAbi::ParamInfo> infos (extension.count (plugin));

    for (std::uint32_t i = 0; i < infos.size(); ++i)
        if (! extension.getInfo (plugin, i, &infos[i]))
            throw std::runtime_error ("no info for parameter " + std::to_string (i));

    return infos;
}

ClapAbi::ClapId ClapTestHost::getParameterId (const char* name) const
{
    for (const auto& info : getParameterInfos())
        if (std::strcmp (info.name, name) == 0)
            return info.id;

    throw std::runtime_error (std::string ("no parameter named ") + name);
}

double ClapTestHost::getValue (ClapAbi::ClapId id) const
{
    double value = 0.0;

    if (! getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId).getValue (plugin, id, &value))
        throw std::runtime_error ("no value for parameter " + std::to_string (id));

    return value;
}

std::vector<double> ClapTestHost::getValues() const
{
    std::vector<double> values;

    // The values follow the order of getParameterInfos, so position i belongs to the parameter
    // with index i.
    for (const auto& info : getParameterInfos())
        values.push_back (getValue (info.id));

    return values;
}

std::vector<SentEvent> ClapTestHost::flush (const ParameterChanges& changes) const
{
    const InputEventList in (changes);
    OutputEventList out;
    getExtension<ClapAbi::PluginParams> (ClapAbi::paramsExtensionId).flush (plugin, in.get(), out.get());
    return out.sent;
}

//==============================================================================
bool ClapTestHost::activate (double sampleRate, std::uint32_t maxFrames)
{
    // The 1 is the smallest block, so the plug-in must expect anything from 1 to maxFrames frames.
    // The && keeps startProcessing from being called after a failed activate.
    active = plugin->activate (plugin, sampleRate, 1, maxFrames) && plugin->startProcessing (plugin);
    return active;
}

void ClapTestHost::deactivate()
{
    if (! active)
        return;

    plugin->stopProcessing (plugin);
    plugin->deactivate (plugin);
    active = false;
}

void ClapTestHost::stopProcessing()
{
    plugin->stopProcessing (plugin);
}

bool ClapTestHost::startProcessing()
{
    return plugin->startProcessing (plugin);
}

std::int32_t ClapTestHost::process (std::vector<float*> input, std::vector<float*> output, std::uint32_t framesCount,
                                    const ParameterChanges& changes)
{
    // The vectors come by value so that data() gives the writable array of channel pointers the
    // struct needs. The null takes the place of 64-bit channels.
    ClapAbi::AudioBuffer inputBuffer { input.data(), nullptr, (std::uint32_t) input.size(), 0, 0 };
    ClapAbi::AudioBuffer outputBuffer { output.data(), nullptr, (std::uint32_t) output.size(), 0, 0 };
    const InputEventList in (changes);
    OutputEventList out;

    // A steady time of -1 means the host has none, and a null transport means it runs free,
    // without tempo or position. The two ones count the input and output ports.
    const ClapAbi::Process block { -1, framesCount, nullptr, &inputBuffer, &outputBuffer, 1, 1, in.get(), out.get() };

    isInAudioCallback = true;
    const auto status = plugin->process (plugin, &block);
    isInAudioCallback = false;
    // Replaces the events of the block before, so a test that wants them all must read them after
    // each block.
    sentByLastProcess = std::move (out.sent);
    return status;
}

//==============================================================================
namespace
{
struct ByteSink
{
    std::vector<std::uint8_t> bytes;
};

struct ByteSource
{
    const std::vector<std::uint8_t>& bytes;
    std::size_t chunkSize;
    std::int64_t failAfter;
    std::size_t position = 0;
};
}

std::vector<std::uint8_t> ClapTestHost::saveState() const
{
    ByteSink sink;
    const ClapAbi::OutputStream stream { &sink, [] (const ClapAbi::OutputStream* s, const void* buffer, std::uint64_t size) -> std::int64_t
    {
        // Takes at most 100 bytes a call, as a host with a small buffer would.
        auto& target = static_cast<ByteSink*> (s->context)->bytes;
        // The return value tells the plug-in how much was taken, and it has to offer the rest
        // again: 250 bytes go through as 100, 100 and 50.
        const auto taken = std::min<std::uint64_t> (size, 100);
        target.insert (target.end(), static_cast<const std::uint8_t*> (buffer), static_cast<const std::uint8_t*> (buffer) + taken);
        return (std::int64_t) taken;
    } };

    if (! getExtension<ClapAbi::PluginState> (ClapAbi::stateExtensionId).save (plugin, &stream))
        throw std::runtime_error ("the plug-in did not save its state");

    return sink.bytes;
}

bool ClapTestHost::loadState (const std::vector<std::uint8_t>& bytes, std::size_t chunkSize, std::int64_t failAfter) const
{
    ByteSource source { bytes, chunkSize, failAfter };
    const ClapAbi::InputStream stream { &source, [] (const ClapAbi::InputStream* s, void* buffer, std::uint64_t size) -> std::int64_t
    {
        auto& from = *static_cast<ByteSource*> (s->context);

        // The error comes at the first read that starts at or past failAfter, not in the middle of
        // one. With failAfter 10 and reads of 4 bytes, those at 0, 4 and 8 succeed and the one at
        // 12 fails. A negative value turns the error off.
        if (from.failAfter >= 0 && (std::int64_t) from.position >= from.failAfter)
            return -1;

        // Once all bytes are read the last term is 0, and returning 0 is how a CLAP stream signals
        // its end.
        const auto count = std::min<std::uint64_t> ({ size, from.chunkSize, from.bytes.size() - from.position });

        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (count > 0)
            std::memcpy (buffer, from.bytes.data() + from.position, count);

        from.position += count;
        return (std::int64_t) count;
    } };

    // Lets the params table tell rescans made during the load from later ones. The member is
    // mutable because loadState is const.
    isLoadingState = true;
    const auto loaded = getExtension<ClapAbi::PluginState> (ClapAbi::stateExtensionId).load (plugin, &stream);
    isLoadingState = false;
    return loaded;
}

//==============================================================================
void ClapTestHost::pumpEvents (int milliseconds)
{
    // The deadline is tested after each pass, so even 0 milliseconds gives one full pass.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    do
    {
       #ifdef _WIN32
        // A Windows host's main thread runs every window's messages, the plug-in's among them,
        // from its own message queue.
        MSG message {};

        // The null window takes messages for all windows of the calling thread, so pumpEvents has
        // to run on the thread that created them. The loop empties the queue before the pass goes
        // on.
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
       #else
        // A list apart from registeredFds lets the plug-in register or unregister descriptors from
        // onFd without disturbing the loop below.
        std::vector<pollfd> descriptors;

        for (const auto fd : registeredFds)
            descriptors.push_back ({ fd, POLLIN, 0 });

        // With no descriptors poll just waits out the 5 ms, which keeps the loop from spinning.
        poll (descriptors.data(), descriptors.size(), 5);

        for (const auto& descriptor : descriptors)
            if ((descriptor.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                getExtension<ClapAbi::PluginPosixFdSupport> (ClapAbi::posixFdSupportExtensionId)
                    .onFd (plugin, descriptor.fd, ClapAbi::fdRead);
       #endif

        // onTimer may register or unregister timers, which could invalidate an iterator into the
        // map itself, so the loop runs over a copy. Each timer in it fires once a pass, whatever
        // its period.
        const auto timerIds = timers;

        for (const auto& timer : timerIds)
            getExtension<ClapAbi::PluginTimerSupport> (ClapAbi::timerSupportExtensionId).onTimer (plugin, timer.first);

        // Cleared before the call, so that a request made from inside onMainThread is kept for the
        // next pass.
        if (std::exchange (callbackRequested, false))
            plugin->onMainThread (plugin);
    }
    while (std::chrono::steady_clock::now() < end);
}
