// The CLAP binary interface between a host and a plug-in module, for the parts
// this plug-in uses: the entry and factory, the plug-in and host objects, the
// process call with its buffers and events, and the extensions audio-ports,
// audio-ports-config, params, state, latency, tail, gui, timer-support,
// posix-fd-support, thread-check and log. Written from the published C
// interface (version 1.x); this is the only file that knows its layout. Every
// function pointer has the platform's C calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clap {

using Id = uint32_t;
constexpr Id kInvalidId = UINT32_MAX;

// Fixed text capacities, terminator included.
constexpr std::size_t kNameSize = 256;
constexpr std::size_t kPathSize = 1024;

struct Version {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};
// The interface revision this module is written against; hosts accept any 1.x.
constexpr Version kVersion = {1, 2, 0};

struct Host;
struct Plugin;
struct Process;
struct InputEvents;
struct OutputEvents;

// --- entry and factory -----------------------------------------------------------

// The one exported symbol, "clap_entry".
struct PluginEntry {
    Version clapVersion;
    bool (*init)(const char* pluginPath);
    void (*deinit)();
    const void* (*getFactory)(const char* factoryId);
};

constexpr const char* kPluginFactoryId = "clap.plugin-factory";

struct PluginDescriptor {
    Version clapVersion;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manualUrl;
    const char* supportUrl;
    const char* version;
    const char* description;
    const char* const* features;  // null-terminated list
};

struct PluginFactory {
    uint32_t (*getPluginCount)(const PluginFactory* factory);
    const PluginDescriptor* (*getPluginDescriptor)(const PluginFactory* factory, uint32_t index);
    const Plugin* (*createPlugin)(const PluginFactory* factory, const Host* host, const char* pluginId);
};

// --- the plug-in and the host ------------------------------------------------------

enum ProcessStatus : int32_t {
    ProcessError = 0,
    ProcessContinue = 1,
    ProcessContinueIfNotQuiet = 2,
    ProcessTail = 3,
    ProcessSleep = 4,
};

struct Plugin {
    const PluginDescriptor* desc;
    void* pluginData;
    bool (*init)(const Plugin* plugin);
    void (*destroy)(const Plugin* plugin);
    bool (*activate)(const Plugin* plugin, double sampleRate, uint32_t minFramesCount, uint32_t maxFramesCount);
    void (*deactivate)(const Plugin* plugin);
    bool (*startProcessing)(const Plugin* plugin);
    void (*stopProcessing)(const Plugin* plugin);
    void (*reset)(const Plugin* plugin);
    int32_t (*process)(const Plugin* plugin, const Process* process);  // a ProcessStatus
    const void* (*getExtension)(const Plugin* plugin, const char* id);
    void (*onMainThread)(const Plugin* plugin);
};

struct Host {
    Version clapVersion;
    void* hostData;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*getExtension)(const Host* host, const char* extensionId);
    void (*requestRestart)(const Host* host);
    void (*requestProcess)(const Host* host);
    void (*requestCallback)(const Host* host);
};

// --- events ------------------------------------------------------------------------

constexpr uint16_t kCoreEventSpaceId = 0;

enum EventFlags : uint32_t {
    EventIsLive = 1u << 0,
    EventDontRecord = 1u << 1,
};

enum EventType : uint16_t {
    EventNoteOn = 0,
    EventNoteOff = 1,
    EventNoteChoke = 2,
    EventNoteEnd = 3,
    EventNoteExpression = 4,
    EventParamValue = 5,
    EventParamMod = 6,
    EventParamGestureBegin = 7,
    EventParamGestureEnd = 8,
    EventTransport = 9,
    EventMidi = 10,
    EventMidiSysex = 11,
    EventMidi2 = 12,
};

struct EventHeader {
    uint32_t size;  // of the whole event, header included
    uint32_t time;  // frame offset in the block
    uint16_t spaceId;
    uint16_t type;
    uint32_t flags;
};

struct ParamValueEvent {
    EventHeader header;
    Id paramId;
    void* cookie;
    int32_t noteId;
    int16_t portIndex;
    int16_t channel;
    int16_t key;
    double value;
};

struct ParamGestureEvent {
    EventHeader header;
    Id paramId;
};

struct InputEvents {
    void* ctx;
    uint32_t (*size)(const InputEvents* list);
    const EventHeader* (*get)(const InputEvents* list, uint32_t index);
};

struct OutputEvents {
    void* ctx;
    bool (*tryPush)(const OutputEvents* list, const EventHeader* event);
};

// --- processing ----------------------------------------------------------------------

struct AudioBuffer {
    float** data32;
    double** data64;
    uint32_t channelCount;
    uint32_t latency;
    uint64_t constantMask;
};

struct TransportEvent;  // read by nothing here

struct Process {
    int64_t steadyTime;
    uint32_t framesCount;
    const TransportEvent* transport;
    const AudioBuffer* audioInputs;
    AudioBuffer* audioOutputs;
    uint32_t audioInputsCount;
    uint32_t audioOutputsCount;
    const InputEvents* inEvents;
    const OutputEvents* outEvents;
};

// --- audio-ports -----------------------------------------------------------------------

constexpr const char* kExtAudioPorts = "clap.audio-ports";
constexpr const char* kPortMono = "mono";
constexpr const char* kPortStereo = "stereo";

enum AudioPortFlags : uint32_t {
    AudioPortIsMain = 1u << 0,
    AudioPortSupports64Bits = 1u << 1,
    AudioPortPrefers64Bits = 1u << 2,
    AudioPortRequiresCommonSampleSize = 1u << 3,
};

struct AudioPortInfo {
    Id id;
    char name[kNameSize];
    uint32_t flags;
    uint32_t channelCount;
    const char* portType;
    Id inPlacePair;
};

struct PluginAudioPorts {
    uint32_t (*count)(const Plugin* plugin, bool isInput);
    bool (*get)(const Plugin* plugin, uint32_t index, bool isInput, AudioPortInfo* info);
};

// --- audio-ports-config ------------------------------------------------------------------

constexpr const char* kExtAudioPortsConfig = "clap.audio-ports-config";

struct AudioPortsConfig {
    Id id;
    char name[kNameSize];
    uint32_t inputPortCount;
    uint32_t outputPortCount;
    bool hasMainInput;
    uint32_t mainInputChannelCount;
    const char* mainInputPortType;
    bool hasMainOutput;
    uint32_t mainOutputChannelCount;
    const char* mainOutputPortType;
};

struct PluginAudioPortsConfig {
    uint32_t (*count)(const Plugin* plugin);
    bool (*get)(const Plugin* plugin, uint32_t index, AudioPortsConfig* config);
    bool (*select)(const Plugin* plugin, Id configId);
};

// --- params -------------------------------------------------------------------------------

constexpr const char* kExtParams = "clap.params";

enum ParamInfoFlags : uint32_t {
    ParamIsStepped = 1u << 0,
    ParamIsPeriodic = 1u << 1,
    ParamIsHidden = 1u << 2,
    ParamIsReadonly = 1u << 3,
    ParamIsBypass = 1u << 4,
    ParamIsAutomatable = 1u << 5,
    ParamIsAutomatablePerNoteId = 1u << 6,
    ParamIsAutomatablePerKey = 1u << 7,
    ParamIsAutomatablePerChannel = 1u << 8,
    ParamIsAutomatablePerPort = 1u << 9,
    ParamIsModulatable = 1u << 10,
    ParamIsModulatablePerNoteId = 1u << 11,
    ParamIsModulatablePerKey = 1u << 12,
    ParamIsModulatablePerChannel = 1u << 13,
    ParamIsModulatablePerPort = 1u << 14,
    ParamRequiresProcess = 1u << 15,
    ParamIsEnum = 1u << 16,
};

struct ParamInfo {
    Id id;
    uint32_t flags;
    void* cookie;
    char name[kNameSize];
    char module[kPathSize];
    double minValue;
    double maxValue;
    double defaultValue;
};

struct PluginParams {
    uint32_t (*count)(const Plugin* plugin);
    bool (*getInfo)(const Plugin* plugin, uint32_t paramIndex, ParamInfo* info);
    bool (*getValue)(const Plugin* plugin, Id paramId, double* outValue);
    bool (*valueToText)(const Plugin* plugin, Id paramId, double value, char* outBuffer, uint32_t outBufferCapacity);
    bool (*textToValue)(const Plugin* plugin, Id paramId, const char* text, double* outValue);
    void (*flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};

enum ParamRescanFlags : uint32_t {
    ParamRescanValues = 1u << 0,
    ParamRescanText = 1u << 1,
    ParamRescanInfo = 1u << 2,
    ParamRescanAll = 1u << 3,
};

struct HostParams {
    void (*rescan)(const Host* host, uint32_t flags);
    void (*clear)(const Host* host, Id paramId, uint32_t flags);
    void (*requestFlush)(const Host* host);
};

// --- state -----------------------------------------------------------------------------------

constexpr const char* kExtState = "clap.state";

struct InputStream {
    void* ctx;
    // Bytes read, 0 at the end of the stream, -1 on an error.
    int64_t (*read)(const InputStream* stream, void* buffer, uint64_t size);
};

struct OutputStream {
    void* ctx;
    // Bytes written, -1 on an error.
    int64_t (*write)(const OutputStream* stream, const void* buffer, uint64_t size);
};

struct PluginState {
    bool (*save)(const Plugin* plugin, const OutputStream* stream);
    bool (*load)(const Plugin* plugin, const InputStream* stream);
};

struct HostState {
    void (*markDirty)(const Host* host);
};

// --- latency and tail ----------------------------------------------------------------------------

constexpr const char* kExtLatency = "clap.latency";
constexpr const char* kExtTail = "clap.tail";

struct PluginLatency {
    uint32_t (*get)(const Plugin* plugin);
};

struct PluginTail {
    uint32_t (*get)(const Plugin* plugin);  // frames; INT32_MAX or more is endless
};

// --- gui ---------------------------------------------------------------------------------------

constexpr const char* kExtGui = "clap.gui";
constexpr const char* kWindowApiWin32 = "win32";
constexpr const char* kWindowApiCocoa = "cocoa";
constexpr const char* kWindowApiX11 = "x11";
constexpr const char* kWindowApiWayland = "wayland";

struct Window {
    const char* api;
    union {
        void* cocoa;
        unsigned long x11;  // an X window id
        void* win32;        // an HWND
        void* ptr;
    };
};

struct GuiResizeHints {
    bool canResizeHorizontally;
    bool canResizeVertically;
    bool preserveAspectRatio;
    uint32_t aspectRatioWidth;
    uint32_t aspectRatioHeight;
};

struct PluginGui {
    bool (*isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
    bool (*getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
    bool (*create)(const Plugin* plugin, const char* api, bool isFloating);
    void (*destroy)(const Plugin* plugin);
    bool (*setScale)(const Plugin* plugin, double scale);
    bool (*getSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*canResize)(const Plugin* plugin);
    bool (*getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
    bool (*adjustSize)(const Plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*setSize)(const Plugin* plugin, uint32_t width, uint32_t height);
    bool (*setParent)(const Plugin* plugin, const Window* window);
    bool (*setTransient)(const Plugin* plugin, const Window* window);
    void (*suggestTitle)(const Plugin* plugin, const char* title);
    bool (*show)(const Plugin* plugin);
    bool (*hide)(const Plugin* plugin);
};

struct HostGui {
    void (*resizeHintsChanged)(const Host* host);
    bool (*requestResize)(const Host* host, uint32_t width, uint32_t height);
    bool (*requestShow)(const Host* host);
    bool (*requestHide)(const Host* host);
    void (*closed)(const Host* host, bool wasDestroyed);
};

// --- timer-support and posix-fd-support
// ---------------------------------------------------------------

constexpr const char* kExtTimerSupport = "clap.timer-support";
constexpr const char* kExtPosixFdSupport = "clap.posix-fd-support";

struct PluginTimerSupport {
    void (*onTimer)(const Plugin* plugin, Id timerId);
};

struct HostTimerSupport {
    bool (*registerTimer)(const Host* host, uint32_t periodMs, Id* timerId);
    bool (*unregisterTimer)(const Host* host, Id timerId);
};

enum PosixFdFlags : uint32_t {
    PosixFdRead = 1u << 0,
    PosixFdWrite = 1u << 1,
    PosixFdError = 1u << 2,
};

struct PluginPosixFdSupport {
    void (*onFd)(const Plugin* plugin, int fd, uint32_t flags);
};

struct HostPosixFdSupport {
    bool (*registerFd)(const Host* host, int fd, uint32_t flags);
    bool (*modifyFd)(const Host* host, int fd, uint32_t flags);
    bool (*unregisterFd)(const Host* host, int fd);
};

// --- thread-check and log
// ----------------------------------------------------------------------------

constexpr const char* kExtThreadCheck = "clap.thread-check";
constexpr const char* kExtLog = "clap.log";

struct HostThreadCheck {
    bool (*isMainThread)(const Host* host);
    bool (*isAudioThread)(const Host* host);
};

enum LogSeverity : int32_t {
    LogDebug = 0,
    LogInfo = 1,
    LogWarning = 2,
    LogError = 3,
    LogFatal = 4,
    LogHostMisbehaving = 5,
    LogPluginMisbehaving = 6,
};

struct HostLog {
    void (*log)(const Host* host, int32_t severity, const char* message);
};

// --- the layout, pinned
// ---------------------------------------------------------------------------------

// A pointer is 8 bytes on x86_64 and 4 on x86; a double is 8-aligned on both
// Windows ABIs and on x86_64 Linux (the only 32-bit build is Windows').
constexpr std::size_t kPtr = sizeof(void*);
static_assert(kPtr == 8 || kPtr == 4, "a 32- or 64-bit build");
static_assert(sizeof(bool) == 1, "the interface's bool is one byte");
static_assert(alignof(double) == 8 || kPtr == 8, "doubles 8-aligned inside structures");

static_assert(sizeof(Version) == 12, "Version");
static_assert(sizeof(PluginEntry) == 12 + 3 * kPtr + (kPtr == 8 ? 4 : 0), "PluginEntry");
static_assert(offsetof(PluginEntry, init) == (kPtr == 8 ? 16 : 12), "PluginEntry::init");
static_assert(offsetof(PluginEntry, getFactory) == (kPtr == 8 ? 32 : 20), "PluginEntry::getFactory");

static_assert(sizeof(PluginDescriptor) == (kPtr == 8 ? 88 : 48), "PluginDescriptor");
static_assert(offsetof(PluginDescriptor, id) == (kPtr == 8 ? 16 : 12), "PluginDescriptor::id");
static_assert(offsetof(PluginDescriptor, features) == (kPtr == 8 ? 80 : 44), "PluginDescriptor::features");
static_assert(sizeof(PluginFactory) == 3 * kPtr, "PluginFactory");

static_assert(sizeof(Plugin) == 12 * kPtr, "Plugin");
static_assert(offsetof(Plugin, activate) == 4 * kPtr, "Plugin::activate");
static_assert(offsetof(Plugin, process) == 9 * kPtr, "Plugin::process");
static_assert(offsetof(Plugin, onMainThread) == 11 * kPtr, "Plugin::onMainThread");

static_assert(sizeof(Host) == (kPtr == 8 ? 88 : 48), "Host");
static_assert(offsetof(Host, hostData) == (kPtr == 8 ? 16 : 12), "Host::hostData");
static_assert(offsetof(Host, getExtension) == (kPtr == 8 ? 56 : 32), "Host::getExtension");
static_assert(offsetof(Host, requestCallback) == (kPtr == 8 ? 80 : 44), "Host::requestCallback");

static_assert(sizeof(EventHeader) == 16, "EventHeader");
static_assert(offsetof(EventHeader, time) == 4 && offsetof(EventHeader, spaceId) == 8 &&
                  offsetof(EventHeader, type) == 10 && offsetof(EventHeader, flags) == 12,
              "EventHeader fields");
static_assert(sizeof(ParamValueEvent) == (kPtr == 8 ? 56 : 48), "ParamValueEvent");
static_assert(offsetof(ParamValueEvent, paramId) == 16, "ParamValueEvent::paramId");
static_assert(offsetof(ParamValueEvent, cookie) == (kPtr == 8 ? 24 : 20), "ParamValueEvent::cookie");
static_assert(offsetof(ParamValueEvent, noteId) == (kPtr == 8 ? 32 : 24), "ParamValueEvent::noteId");
static_assert(offsetof(ParamValueEvent, key) == (kPtr == 8 ? 40 : 32), "ParamValueEvent::key");
static_assert(offsetof(ParamValueEvent, value) == (kPtr == 8 ? 48 : 40), "ParamValueEvent::value");
static_assert(sizeof(ParamGestureEvent) == 20, "ParamGestureEvent");
static_assert(sizeof(InputEvents) == 3 * kPtr && sizeof(OutputEvents) == 2 * kPtr, "event lists");

static_assert(sizeof(AudioBuffer) == (kPtr == 8 ? 32 : 24), "AudioBuffer");
static_assert(offsetof(AudioBuffer, channelCount) == 2 * kPtr, "AudioBuffer::channelCount");
static_assert(offsetof(AudioBuffer, constantMask) == (kPtr == 8 ? 24 : 16), "AudioBuffer::constantMask");
static_assert(sizeof(Process) == (kPtr == 8 ? 64 : 40), "Process");
static_assert(offsetof(Process, framesCount) == 8, "Process::framesCount");
static_assert(offsetof(Process, transport) == (kPtr == 8 ? 16 : 12), "Process::transport");
static_assert(offsetof(Process, audioInputsCount) == (kPtr == 8 ? 40 : 24), "Process::audioInputsCount");
static_assert(offsetof(Process, inEvents) == (kPtr == 8 ? 48 : 32), "Process::inEvents");
static_assert(offsetof(Process, outEvents) == (kPtr == 8 ? 56 : 36), "Process::outEvents");

static_assert(sizeof(AudioPortInfo) == (kPtr == 8 ? 288 : 276), "AudioPortInfo");
static_assert(offsetof(AudioPortInfo, flags) == 260 && offsetof(AudioPortInfo, channelCount) == 264,
              "AudioPortInfo::flags, channelCount");
static_assert(offsetof(AudioPortInfo, portType) == (kPtr == 8 ? 272 : 268), "AudioPortInfo::portType");
static_assert(offsetof(AudioPortInfo, inPlacePair) == (kPtr == 8 ? 280 : 272), "AudioPortInfo::inPlacePair");

static_assert(sizeof(AudioPortsConfig) == (kPtr == 8 ? 304 : 292), "AudioPortsConfig");
static_assert(offsetof(AudioPortsConfig, inputPortCount) == 260 && offsetof(AudioPortsConfig, hasMainInput) == 268,
              "AudioPortsConfig counts");
static_assert(offsetof(AudioPortsConfig, mainInputChannelCount) == 272, "AudioPortsConfig::mainInputChannelCount");
static_assert(offsetof(AudioPortsConfig, mainInputPortType) == (kPtr == 8 ? 280 : 276),
              "AudioPortsConfig::mainInputPortType");
static_assert(offsetof(AudioPortsConfig, hasMainOutput) == (kPtr == 8 ? 288 : 280), "AudioPortsConfig::hasMainOutput");
static_assert(offsetof(AudioPortsConfig, mainOutputPortType) == (kPtr == 8 ? 296 : 288),
              "AudioPortsConfig::mainOutputPortType");

static_assert(sizeof(ParamInfo) == 1320, "ParamInfo");
static_assert(offsetof(ParamInfo, cookie) == 8, "ParamInfo::cookie");
static_assert(offsetof(ParamInfo, name) == 8 + kPtr, "ParamInfo::name");
static_assert(offsetof(ParamInfo, module) == 8 + kPtr + kNameSize, "ParamInfo::module");
static_assert(offsetof(ParamInfo, minValue) == 1296 && offsetof(ParamInfo, defaultValue) == 1312, "ParamInfo values");
static_assert(sizeof(PluginParams) == 6 * kPtr && sizeof(HostParams) == 3 * kPtr, "params tables");

static_assert(sizeof(InputStream) == 2 * kPtr && sizeof(OutputStream) == 2 * kPtr, "streams");
static_assert(sizeof(PluginState) == 2 * kPtr, "PluginState");

static_assert(sizeof(Window) == 2 * kPtr, "Window");
static_assert(offsetof(Window, x11) == kPtr && offsetof(Window, win32) == kPtr, "Window handle");
static_assert(sizeof(GuiResizeHints) == 12 && offsetof(GuiResizeHints, aspectRatioWidth) == 4, "GuiResizeHints");
static_assert(sizeof(PluginGui) == 15 * kPtr, "PluginGui");
static_assert(offsetof(PluginGui, setParent) == 10 * kPtr && offsetof(PluginGui, hide) == 14 * kPtr, "PluginGui order");
static_assert(sizeof(HostGui) == 5 * kPtr, "HostGui");
static_assert(sizeof(HostTimerSupport) == 2 * kPtr && sizeof(HostPosixFdSupport) == 3 * kPtr, "run-loop tables");
static_assert(sizeof(HostThreadCheck) == 2 * kPtr && sizeof(HostLog) == kPtr, "thread-check, log");

}  // namespace clap
