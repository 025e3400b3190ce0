#pragma once

#include "ClapModule.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/** Parameter values a host sends with a block or a flush: (parameter ID, plain value). */
using ParameterChanges = std::vector<std::pair<ClapAbi::ClapId, double>>;

/** A host's list of events for one block or flush, as the plug-in reads it. */
class InputEventList final
{
public:
    explicit InputEventList (const ParameterChanges& changes = {});

    InputEventList (const InputEventList&) = delete;
    InputEventList& operator= (const InputEventList&) = delete;

    const ClapAbi::InputEvents* get() const noexcept   { return &list; }

private:
    static std::uint32_t size (const ClapAbi::InputEvents*);
    static const ClapAbi::EventHeader* getEvent (const ClapAbi::InputEvents*, std::uint32_t index);

    std::vector<ClapAbi::EventParamValue> events;
    ClapAbi::InputEvents list { this, size, getEvent };
};

/** An event the plug-in sent the host: a parameter's new value or the start or end of a gesture. */
struct SentEvent
{
    std::uint16_t type;
    ClapAbi::ClapId paramId;
    double value;   // of a value event

    bool operator== (const SentEvent& other) const
    {
        return type == other.type && paramId == other.paramId && value == other.value;
    }
};

inline void PrintTo (const SentEvent& event, std::ostream* out)
{
    *out << "{ type " << event.type << ", parameter " << event.paramId << ", value " << event.value << " }";
}

/** Keeps every parameter event the plug-in sends. */
class OutputEventList final
{
public:
    OutputEventList() = default;
    OutputEventList (const OutputEventList&) = delete;
    OutputEventList& operator= (const OutputEventList&) = delete;

    const ClapAbi::OutputEvents* get() const noexcept   { return &list; }

    std::vector<SentEvent> sent;

private:
    static bool tryPush (const ClapAbi::OutputEvents*, const ClapAbi::EventHeader* event);

    ClapAbi::OutputEvents list { this, tryPush };
};

/** The ways a host may offer to run a plug-in's events from its own loop. */
struct HostOffers
{
    bool posixFdSupport = true;
    bool timerSupport = true;
};

//==============================================================================
/** A small CLAP host of our own over the ABI, with one instance of the module's plug-in. It
    offers the extensions the plug-in asks a Linux host for: params, state, latency, tail, gui,
    timer-support and posix-fd-support, records what the plug-in asks of it (and any call made
    off the main thread), and runs the plug-in's share of its event loop in pumpEvents. The
    thread that creates it is the host's main thread.
*/
class ClapTestHost final
{
public:
    explicit ClapTestHost (const ClapModule& module, HostOffers offers = {});
    ~ClapTestHost();

    ClapTestHost (const ClapTestHost&) = delete;
    ClapTestHost& operator= (const ClapTestHost&) = delete;

    const ClapAbi::Plugin& getPlugin() const noexcept   { return *plugin; }

    /** The plug-in's extension of that ID; throws std::runtime_error when it has none. */
    template <typename Extension>
    const Extension& getExtension (const char* extensionId) const
    {
        if (const auto* extension = static_cast<const Extension*> (plugin->getExtension (plugin, extensionId)))
            return *extension;

        throw std::runtime_error (std::string ("the plug-in has no ") + extensionId);
    }

    //==============================================================================
    std::vector<ClapAbi::ParamInfo> getParameterInfos() const;
    ClapAbi::ClapId getParameterId (const char* name) const;
    double getValue (ClapAbi::ClapId id) const;
    std::vector<double> getValues() const;

    /** Hands values over through params.flush, as a host does while nothing is processing, and
        returns the events the plug-in sent back. */
    std::vector<SentEvent> flush (const ParameterChanges& changes = {}) const;

    //==============================================================================
    bool activate (double sampleRate, std::uint32_t maxFrames);
    void deactivate();

    /** What a host does to an instance it lets sleep, and to wake it; it stays active. */
    void stopProcessing();
    bool startProcessing();

    /** Processes one block from `input` into `output` (the same buffers: in place), sending
        `changes` with it. Every channel pointer must hold framesCount samples. */
    std::int32_t process (std::vector<float*> input, std::vector<float*> output, std::uint32_t framesCount,
                          const ParameterChanges& changes = {});

    //==============================================================================
    std::vector<std::uint8_t> saveState() const;

    /** Offers `bytes` in reads of at most `chunkSize` bytes; `failAfter` bytes, when given,
        end the stream with a read error instead. */
    bool loadState (const std::vector<std::uint8_t>& bytes, std::size_t chunkSize = 1000,
                    std::int64_t failAfter = -1) const;

    //==============================================================================
    /** Runs what the plug-in registered with the host's loop: descriptors that are ready, timers,
        and a main-thread callback it asked for. Returns after about `milliseconds`. */
    void pumpEvents (int milliseconds);

    //==============================================================================
    // What the plug-in asked of the host.
    std::set<int> registeredFds;
    std::map<ClapAbi::ClapId, std::uint32_t> timers;
    int latencyChanges = 0, tailChanges = 0, restartRequests = 0, valueRescans = 0, dirtyMarks = 0;
    int valueRescansDuringLoad = 0;   // rescans made from inside state.load
    std::vector<SentEvent> sentByLastProcess;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizeRequests;
    bool callbackRequested = false;

    // These may be touched from the host's audio thread too.
    std::atomic<int> flushRequests { 0 };
    std::atomic<bool> wrongThreadCall { false };
    std::atomic<bool> isInAudioCallback { false };   // process may also run on the main thread

    const std::thread::id mainThread = std::this_thread::get_id();

private:
    ClapAbi::Host host;
    HostOffers offers;
    const ClapAbi::Plugin* plugin = nullptr;
    ClapAbi::ClapId nextTimerId = 1;
    bool active = false;
    mutable bool isLoadingState = false;

    static ClapTestHost& from (const ClapAbi::Host* host) { return *static_cast<ClapTestHost*> (host->hostData); }
    static const void* getHostExtension (const ClapAbi::Host*, const char* extensionId);

    void checkMainThread();

    static const ClapAbi::HostParams params;
    static const ClapAbi::HostState state;
    static const ClapAbi::HostLatency latency;
    static const ClapAbi::HostTail tail;
    static const ClapAbi::HostGui gui;
    static const ClapAbi::HostTimerSupport timerSupport;
    static const ClapAbi::HostPosixFdSupport posixFdSupport;
};
