/*
 * Describes, as plain data, the tables of function pointers through which host and plug-in call
 * each other. The host gets a factory from the entry point, creates a Plugin with it, and each
 * side then asks the other for extension tables by ID string and casts the untyped pointer it gets
 * back. Tables named Plugin... are filled in by us, those named Host... by the host. Audio and
 * parameter events arrive together in Process, whose event lists ClapParameters reads and fills. A
 * field that is reordered, resized or inserted still compiles here, but makes one side read the
 * other's memory at wrong offsets.
 */
#pragma once

#include <cstdint>

/** Our own declarations of the part of the CLAP plug-in interface this plug-in uses: the entry
    point, the factory, the plug-in and host objects, processing, events, streams, and the
    extensions we implement or ask the host for. CLAP is a C ABI, so what must match the
    published interface is the layout of every struct (pinned for x86_64 by the CLAP layout test)
    and every identifier string; the names are ours.

    Every function pointer uses the platform's C calling convention. */
namespace ClapAbi
{
using ClapId = std::uint32_t;
// ClapParameters masks its IDs with 0x7fffffff, so no parameter can ever get this value.
inline constexpr ClapId invalidId = UINT32_MAX;

// Capacity in bytes of the name arrays embedded in the info structs, terminator included. It is
// part of their layout: another value would move every field behind the array.
inline constexpr std::uint32_t nameSize = 256;
inline constexpr std::uint32_t pathSize = 1024;

// Embedded by value, 12 bytes. Where a pointer follows it, as in PluginEntry, x86_64 adds 4 bytes
// of padding.
struct Version
{
    std::uint32_t major, minor, revision;
};

/** The interface version we were written against; hosts accept any 1.x plug-in. */
inline constexpr Version implementedVersion { 1, 1, 0 };

// Declared ahead because the factory's function pointers name both types before their definitions.
struct Host;
struct Plugin;

//==============================================================================
struct PluginDescriptor
{
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manualUrl;
    const char* supportUrl;
    const char* version;
    const char* description;
    const char* const* features;   // null-terminated
};

struct PluginEntry
{
    Version clapVersion;
    bool (*init) (const char* pluginPath);
    void (*deinit)();
    // Untyped because the ID decides what comes back: for pluginFactoryId the caller casts it to
    // PluginFactory.
    const void* (*getFactory) (const char* factoryId);
};

inline constexpr char pluginFactoryId[] = "clap.plugin-factory";

struct PluginFactory
{
    std::uint32_t (*getPluginCount) (const PluginFactory*);
    const PluginDescriptor* (*getPluginDescriptor) (const PluginFactory*, std::uint32_t index);
    const Plugin* (*createPlugin) (const PluginFactory*, const Host*, const char* pluginId);
};

//==============================================================================
struct Host
{
    Version clapVersion;
    // Belongs to the host; the plug-in only passes the Host pointer back with each call.
    void* hostData;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // The result has to be cast to the struct that belongs to the ID asked for, and is null when
    // the host lacks that extension, so test it before use.
    const void* (*getExtension) (const Host*, const char* extensionId);
    void (*requestRestart) (const Host*);
    void (*requestProcess) (const Host*);
    void (*requestCallback) (const Host*);
};

//==============================================================================
struct EventHeader
{
    std::uint32_t size;        // of the whole event, header included
    std::uint32_t time;        // sample offset within the block
    // Type numbers mean something only within their space, so applyHostEvents compares this as
    // well as the type before it casts.
    std::uint16_t spaceId;
    std::uint16_t type;
    std::uint32_t flags;
};

inline constexpr std::uint16_t coreEventSpaceId = 0;

// The underlying type is that of EventHeader::type, so an enumerator fits the field without
// narrowing.
enum EventType : std::uint16_t
{
    eventParamValue = 5,
    eventParamMod = 6,
    eventParamGestureBegin = 7,
    eventParamGestureEnd = 8
};

// The header must stay the first member: events travel as EventHeader pointers, and
// applyHostEvents casts back to this type once space, type and size match. On x86_64 the size is
// 56 bytes: cookie starts at 24 after padding, key ends at 42, and value starts at 48.
struct EventParamValue
{
    EventHeader header;
    ClapId paramId;
    // ClapParameters::getInfo leaves the cookie null, and applyHostEvents finds the parameter by
    // paramId instead.
    void* cookie;
    // sendEditorChanges sets this and the next three fields to -1, since a change in the editor
    // concerns the whole parameter and not one note, port, channel or key.
    std::int32_t noteId;
    std::int16_t portIndex;
    std::int16_t channel;
    std::int16_t key;
    // In the parameter's own units, not 0 to 1: a knob running from 0 to 10 gets 5.0 for its
    // middle if its range is linear. applyHostEvents normalises it before setting the parameter.
    double value;
};

struct EventParamGesture
{
    EventHeader header;
    ClapId paramId;
};

// A list is passed to its own functions, as in events.size (&events), which lets the
// implementation reach its context.
struct InputEvents
{
    void* context;
    std::uint32_t (*size) (const InputEvents*);
    const EventHeader* (*get) (const InputEvents*, std::uint32_t index);
};

struct OutputEvents
{
    void* context;
    // sendEditorChanges pushes events that live on its stack, so the pointer is good only during
    // the call.
    bool (*tryPush) (const OutputEvents*, const EventHeader* event);
};

//==============================================================================
struct AudioBuffer
{
    float** data32;
    double** data64;
    std::uint32_t channelCount;
    std::uint32_t latency;
    std::uint64_t constantMask;
};

struct EventTransport;   // we never read the transport

struct Process
{
    std::int64_t steadyTime;
    std::uint32_t framesCount;
    const EventTransport* transport;
    const AudioBuffer* audioInputs;
    AudioBuffer* audioOutputs;
    std::uint32_t audioInputsCount;
    std::uint32_t audioOutputsCount;
    const InputEvents* inEvents;
    const OutputEvents* outEvents;
};

enum ProcessStatus : std::int32_t
{
    // Zero means failure here, unlike the common habit of returning 0 for success.
    processError = 0,
    processContinue = 1,
    processContinueIfNotQuiet = 2,
    processTail = 3,
    processSleep = 4
};

//==============================================================================
struct Plugin
{
    const PluginDescriptor* desc;
    // A callback gets only the Plugin pointer, so this slot is where the implementation can keep
    // the way back to its own object.
    void* pluginData;
    bool (*init) (const Plugin*);
    void (*destroy) (const Plugin*);
    bool (*activate) (const Plugin*, double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    void (*deactivate) (const Plugin*);
    bool (*startProcessing) (const Plugin*);
    void (*stopProcessing) (const Plugin*);
    void (*reset) (const Plugin*);
    std::int32_t (*process) (const Plugin*, const Process*);
    const void* (*getExtension) (const Plugin*, const char* extensionId);
    void (*onMainThread) (const Plugin*);
};

//==============================================================================
// audio-ports
inline constexpr char audioPortsExtensionId[] = "clap.audio-ports";
inline constexpr char portMono[] = "mono";
inline constexpr char portStereo[] = "stereo";
inline constexpr std::uint32_t audioPortIsMain = 1u << 0;

struct AudioPortInfo
{
    ClapId id;
    char name[nameSize];
    std::uint32_t flags;
    std::uint32_t channelCount;
    const char* portType;
    ClapId inPlacePair;
};

struct PluginAudioPorts
{
    std::uint32_t (*count) (const Plugin*, bool isInput);
    bool (*get) (const Plugin*, std::uint32_t index, bool isInput, AudioPortInfo* info);
};

// audio-ports-config
inline constexpr char audioPortsConfigExtensionId[] = "clap.audio-ports-config";

// Each bool is followed by 3 bytes of padding because a 32-bit count comes next: on x86_64
// hasMainInput sits at 268 and mainInputChannelCount at 272.
struct AudioPortsConfig
{
    ClapId id;
    char name[nameSize];
    std::uint32_t inputPortCount;
    std::uint32_t outputPortCount;
    bool hasMainInput;
    std::uint32_t mainInputChannelCount;
    const char* mainInputPortType;
    bool hasMainOutput;
    std::uint32_t mainOutputChannelCount;
    const char* mainOutputPortType;
};

struct PluginAudioPortsConfig
{
    std::uint32_t (*count) (const Plugin*);
    bool (*get) (const Plugin*, std::uint32_t index, AudioPortsConfig* config);
    bool (*select) (const Plugin*, ClapId configId);
};

//==============================================================================
// params
inline constexpr char paramsExtensionId[] = "clap.params";

// Bits to be combined: getInfo gives an automatable on/off bypass 1 + 65536 + 16 + 32 = 65585. The
// fixed underlying type keeps the combined value an unsigned 32-bit number, like ParamInfo::flags.
enum ParamFlags : std::uint32_t
{
    paramIsStepped = 1u << 0,
    paramIsBypass = 1u << 4,
    paramIsAutomatable = 1u << 5,
    paramIsEnum = 1u << 16
};

struct ParamInfo
{
    ClapId id;
    std::uint32_t flags;
    void* cookie;
    char name[nameSize];
    char module[pathSize];
    // The three values are plain ones, in the same units as EventParamValue::value, so the default
    // lies between the other two.
    double minValue;
    double maxValue;
    double defaultValue;
};

struct PluginParams
{
    std::uint32_t (*count) (const Plugin*);
    // Takes a position from 0 to count - 1, while the functions below take the stable ID; the two
    // are not interchangeable.
    bool (*getInfo) (const Plugin*, std::uint32_t paramIndex, ParamInfo* info);
    bool (*getValue) (const Plugin*, ClapId paramId, double* value);
    bool (*valueToText) (const Plugin*, ClapId paramId, double value, char* display, std::uint32_t capacity);
    bool (*textToValue) (const Plugin*, ClapId paramId, const char* display, double* value);
    // Carries the same event lists as Process, so parameter changes can travel both ways without
    // an audio block.
    void (*flush) (const Plugin*, const InputEvents* in, const OutputEvents* out);
};

enum ParamRescanFlags : std::uint32_t
{
    paramRescanValues = 1u << 0
};

struct HostParams
{
    void (*rescan) (const Host*, std::uint32_t rescanFlags);
    void (*clear) (const Host*, ClapId paramId, std::uint32_t clearFlags);
    void (*requestFlush) (const Host*);
};

//==============================================================================
// state
inline constexpr char stateExtensionId[] = "clap.state";

struct InputStream
{
    void* context;
    std::int64_t (*read) (const InputStream*, void* buffer, std::uint64_t size);   // 0: end, -1: error
};

struct OutputStream
{
    void* context;
    // Returns how many bytes were taken, which may be fewer than size, so a writer has to go on
    // with the rest until all is written.
    std::int64_t (*write) (const OutputStream*, const void* buffer, std::uint64_t size);
};

struct PluginState
{
    bool (*save) (const Plugin*, const OutputStream*);
    bool (*load) (const Plugin*, const InputStream*);
};

struct HostState
{
    void (*markDirty) (const Host*);
};

//==============================================================================
// latency and tail
inline constexpr char latencyExtensionId[] = "clap.latency";
inline constexpr char tailExtensionId[] = "clap.tail";

struct PluginLatency
{
    std::uint32_t (*get) (const Plugin*);
};

struct HostLatency
{
    void (*changed) (const Host*);
};

struct PluginTail
{
    std::uint32_t (*get) (const Plugin*);
};

struct HostTail
{
    void (*changed) (const Host*);
};

//==============================================================================
// render
inline constexpr char renderExtensionId[] = "clap.render";

// PluginRender::set receives the mode as a plain std::int32_t, so a value outside these two can be
// passed and has to be handled.
enum RenderMode : std::int32_t
{
    renderRealtime = 0,
    renderOffline = 1
};

struct PluginRender
{
    bool (*hasHardRealtimeRequirement) (const Plugin*);
    bool (*set) (const Plugin*, std::int32_t mode);
};

//==============================================================================
// gui
inline constexpr char guiExtensionId[] = "clap.gui";
inline constexpr char windowApiX11[] = "x11";
inline constexpr char windowApiWin32[] = "win32";

// api tells which union member holds the handle. On 64-bit Windows unsigned long has only 4 bytes,
// so reading a HWND through x11 would cut it short; the pointer members give the union its full
// size there.
struct Window
{
    const char* api;
    union
    {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

struct GuiResizeHints
{
    bool canResizeHorizontally;
    bool canResizeVertically;
    bool preserveAspectRatio;
    std::uint32_t aspectRatioWidth;
    std::uint32_t aspectRatioHeight;
};

struct PluginGui
{
    bool (*isApiSupported) (const Plugin*, const char* api, bool isFloating);
    bool (*getPreferredApi) (const Plugin*, const char** api, bool* isFloating);
    bool (*create) (const Plugin*, const char* api, bool isFloating);
    void (*destroy) (const Plugin*);
    bool (*setScale) (const Plugin*, double scale);
    bool (*getSize) (const Plugin*, std::uint32_t* width, std::uint32_t* height);
    bool (*canResize) (const Plugin*);
    bool (*getResizeHints) (const Plugin*, GuiResizeHints* hints);
    // Width and height are read as the proposal and overwritten with the size the plug-in accepts,
    // while setSize takes its numbers by value.
    bool (*adjustSize) (const Plugin*, std::uint32_t* width, std::uint32_t* height);
    bool (*setSize) (const Plugin*, std::uint32_t width, std::uint32_t height);
    bool (*setParent) (const Plugin*, const Window* window);
    bool (*setTransient) (const Plugin*, const Window* window);
    void (*suggestTitle) (const Plugin*, const char* title);
    bool (*show) (const Plugin*);
    bool (*hide) (const Plugin*);
};

struct HostGui
{
    void (*resizeHintsChanged) (const Host*);
    bool (*requestResize) (const Host*, std::uint32_t width, std::uint32_t height);
    bool (*requestShow) (const Host*);
    bool (*requestHide) (const Host*);
    void (*closed) (const Host*, bool wasDestroyed);
};

//==============================================================================
// timer-support and posix-fd-support: how a plug-in's events run from the host's own loop
inline constexpr char timerSupportExtensionId[] = "clap.timer-support";
inline constexpr char posixFdSupportExtensionId[] = "clap.posix-fd-support";

struct PluginTimerSupport
{
    void (*onTimer) (const Plugin*, ClapId timerId);
};

struct HostTimerSupport
{
    // Writes the new timer's ID through timerId. Keep it: onTimer reports that ID and
    // unregisterTimer needs it.
    bool (*registerTimer) (const Host*, std::uint32_t periodMs, ClapId* timerId);
    bool (*unregisterTimer) (const Host*, ClapId timerId);
};

enum PosixFdFlags : std::uint32_t
{
    fdRead = 1u << 0,
    fdWrite = 1u << 1,
    fdError = 1u << 2
};

struct PluginPosixFdSupport
{
    void (*onFd) (const Plugin*, int fd, std::uint32_t flags);
};

struct HostPosixFdSupport
{
    bool (*registerFd) (const Host*, int fd, std::uint32_t flags);
    bool (*modifyFd) (const Host*, int fd, std::uint32_t flags);
    // Takes the descriptor itself as the key, as no separate ID is handed out at registration.
    bool (*unregisterFd) (const Host*, int fd);
};
} // namespace ClapAbi
