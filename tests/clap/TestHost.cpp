#include "tests/clap/TestHost.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace claptest {

bool Report::check(bool ok, const std::string& what, const std::string& detail)
{
    if (ok) {
        ++passes;
        return true;
    }
    ++failures;
    std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
    return false;
}

Module Module::load(const std::string& path)
{
    Module m;
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        m.error = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return m;
    }
    m.entry = reinterpret_cast<const clap::PluginEntry*>(GetProcAddress(handle, "clap_entry"));
#else
    // A bare file name is the file in this folder, not a library to search for.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        m.error = dlerror();
        return m;
    }
    m.entry = static_cast<const clap::PluginEntry*>(dlsym(handle, "clap_entry"));
#endif
    if (m.entry == nullptr) {
        m.error = "no clap_entry";
    }
    return m;
}

AudioThread::AudioThread()
{
    thread = std::thread([this] {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return busy || stopping; });
            if (stopping) {
                return;
            }
            pending();
            busy = false;
            wake.notify_all();
        }
    });
    threadId = thread.get_id();
}

AudioThread::~AudioThread()
{
    {
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void AudioThread::run(const std::function<void()>& work)
{
    std::unique_lock<std::mutex> hold(lock);
    pending = work;
    busy = true;
    wake.notify_all();
    wake.wait(hold, [this] { return !busy; });
}

// --- the host's extensions ------------------------------------------------------------

namespace {

// The plug-in passes back the host it was given.
TestHost& hostOf(const clap::Host* h)
{
    return *static_cast<TestHost*>(h->hostData);
}

bool isMainThread(const clap::Host* h)
{
    return hostOf(h).onMainThread();
}
bool isAudioThread(const clap::Host* h)
{
    return hostOf(h).onAudioThread();
}
const clap::HostThreadCheck kThreadCheck = {isMainThread, isAudioThread};

void noteMainThreadCall(const clap::Host* h)
{
    if (!hostOf(h).onMainThread()) {
        hostOf(h).hostCallsOffThread.fetch_add(1);
    }
}

void logMessage(const clap::Host* h, int32_t severity, const char*)
{
    if (severity == clap::LogHostMisbehaving) {
        hostOf(h).misbehaviourReports.fetch_add(1);
    } else {
        hostOf(h).otherLogs.fetch_add(1);
    }
}

void paramsRescan(const clap::Host* h, uint32_t)
{
    noteMainThreadCall(h);
    hostOf(h).rescans.fetch_add(1);
}
void paramsClear(const clap::Host* h, clap::Id, uint32_t)
{
    noteMainThreadCall(h);
}
void paramsRequestFlush(const clap::Host* h)
{
    // Any thread but the audio thread.
    if (hostOf(h).onAudioThread()) {
        hostOf(h).hostCallsOffThread.fetch_add(1);
    }
    hostOf(h).flushRequests.fetch_add(1);
}
const clap::HostParams kParams = {paramsRescan, paramsClear, paramsRequestFlush};

void stateMarkDirty(const clap::Host* h)
{
    noteMainThreadCall(h);
    hostOf(h).dirtyMarks.fetch_add(1);
}
const clap::HostState kState = {stateMarkDirty};

void guiResizeHintsChanged(const clap::Host* h)
{
    noteMainThreadCall(h);
}
bool guiRequestResize(const clap::Host* h, uint32_t, uint32_t)
{
    ++hostOf(h).resizeRequests;
    return false;
}
bool guiRequestShow(const clap::Host*)
{
    return false;
}
bool guiRequestHide(const clap::Host*)
{
    return false;
}
void guiClosed(const clap::Host* h, bool)
{
    noteMainThreadCall(h);
}
const clap::HostGui kGui = {guiResizeHintsChanged, guiRequestResize, guiRequestShow, guiRequestHide, guiClosed};

bool timerRegister(const clap::Host* h, uint32_t periodMs, clap::Id* id)
{
    noteMainThreadCall(h);
    TestHost& host = hostOf(h);
    if (id == nullptr || periodMs == 0) {
        return false;
    }
    *id = host.nextTimer++;
    host.timers[*id] = periodMs;
    ++host.timerRegistrations;
    return true;
}
bool timerUnregister(const clap::Host* h, clap::Id id)
{
    noteMainThreadCall(h);
    return hostOf(h).timers.erase(id) == 1;
}
const clap::HostTimerSupport kTimers = {timerRegister, timerUnregister};

bool fdRegister(const clap::Host* h, int fd, uint32_t flags)
{
    noteMainThreadCall(h);
    TestHost& host = hostOf(h);
    if (fd < 0 || host.fds.count(fd) != 0) {
        return false;
    }
    host.fds[fd] = flags;
    ++host.fdRegistrations;
    return true;
}
bool fdModify(const clap::Host* h, int fd, uint32_t flags)
{
    noteMainThreadCall(h);
    auto found = hostOf(h).fds.find(fd);
    if (found == hostOf(h).fds.end()) {
        return false;
    }
    found->second = flags;
    return true;
}
bool fdUnregister(const clap::Host* h, int fd)
{
    noteMainThreadCall(h);
    return hostOf(h).fds.erase(fd) == 1;
}
const clap::HostPosixFdSupport kFds = {fdRegister, fdModify, fdUnregister};

const clap::HostLog kLog = {logMessage};

const void* hostExtension(const clap::Host* h, const char* id)
{
    TestHost& host = hostOf(h);
    if (id == nullptr) {
        return nullptr;
    }
    if (std::strcmp(id, clap::kExtThreadCheck) == 0) {
        return host.offerThreadCheck ? &kThreadCheck : nullptr;
    }
    if (std::strcmp(id, clap::kExtTimerSupport) == 0) {
        return host.offerRunLoop ? &kTimers : nullptr;
    }
    if (std::strcmp(id, clap::kExtPosixFdSupport) == 0) {
        return host.offerRunLoop ? &kFds : nullptr;
    }
    const struct {
        const char* id;
        const void* table;
    } tables[] = {
        {clap::kExtLog, &kLog}, {clap::kExtParams, &kParams}, {clap::kExtState, &kState}, {clap::kExtGui, &kGui}};
    for (const auto& t : tables) {
        if (std::strcmp(id, t.id) == 0) {
            return t.table;
        }
    }
    return nullptr;
}

void requestRestart(const clap::Host* h)
{
    hostOf(h).restartRequests.fetch_add(1);
}
void requestProcess(const clap::Host* h)
{
    hostOf(h).processRequests.fetch_add(1);
}
void requestCallback(const clap::Host* h)
{
    hostOf(h).callbackRequests.fetch_add(1);
}

}  // namespace

TestHost::TestHost() : mainThread(std::this_thread::get_id())
{
    clapHost.clapVersion = clap::kVersion;
    clapHost.hostData = this;
    clapHost.name = "vocoder test host";
    clapHost.vendor = "Vocoder Project";
    clapHost.url = "";
    clapHost.version = "1";
    clapHost.getExtension = hostExtension;
    clapHost.requestRestart = requestRestart;
    clapHost.requestProcess = requestProcess;
    clapHost.requestCallback = requestCallback;
}

// --- event lists and streams ----------------------------------------------------------------

namespace {

uint32_t listSize(const clap::InputEvents* list)
{
    return static_cast<uint32_t>(static_cast<const std::vector<std::vector<uint8_t>>*>(list->ctx)->size());
}

const clap::EventHeader* listGet(const clap::InputEvents* list, uint32_t index)
{
    const auto& events = *static_cast<const std::vector<std::vector<uint8_t>>*>(list->ctx);
    return index < events.size() ? reinterpret_cast<const clap::EventHeader*>(events[index].data()) : nullptr;
}

template <typename Event>
std::vector<uint8_t> bytesOf(const Event& e)
{
    std::vector<uint8_t> bytes(sizeof(Event));
    std::memcpy(bytes.data(), &e, sizeof(Event));
    return bytes;
}

bool outputPush(const clap::OutputEvents* list, const clap::EventHeader* event)
{
    auto& self = *static_cast<OutputList*>(list->ctx);
    if (self.capacity >= 0 && static_cast<int>(self.sent.size()) >= self.capacity) {
        ++self.refused;
        return false;
    }
    OutputList::Sent s{event->type, clap::kInvalidId, 0.0, event->time};
    if (event->type == clap::EventParamValue && event->size >= sizeof(clap::ParamValueEvent)) {
        const auto* v = reinterpret_cast<const clap::ParamValueEvent*>(event);
        s.id = v->paramId;
        s.value = v->value;
    } else if ((event->type == clap::EventParamGestureBegin || event->type == clap::EventParamGestureEnd) &&
               event->size >= sizeof(clap::ParamGestureEvent)) {
        s.id = reinterpret_cast<const clap::ParamGestureEvent*>(event)->paramId;
    }
    self.sent.push_back(s);
    return true;
}

int64_t streamRead(const clap::InputStream* stream, void* buffer, uint64_t size)
{
    auto& s = *static_cast<MemoryStream*>(stream->ctx);
    if (s.position >= s.failAfter) {
        return -1;
    }
    std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(size), s.chunk, s.bytes.size() - s.position});
    if (n > 0) {
        std::memcpy(buffer, s.bytes.data() + s.position, n);
    }
    s.position += n;
    return s.overclaim && n > 0 ? static_cast<int64_t>(size) + 1 : static_cast<int64_t>(n);
}

int64_t streamWrite(const clap::OutputStream* stream, const void* buffer, uint64_t size)
{
    auto& s = *static_cast<MemoryStream*>(stream->ctx);
    if (s.bytes.size() >= s.failAfter) {
        return -1;
    }
    const std::size_t n =
        std::min<std::size_t>({static_cast<std::size_t>(size), s.chunk, s.failAfter - s.bytes.size()});
    const auto* p = static_cast<const uint8_t*>(buffer);
    s.bytes.insert(s.bytes.end(), p, p + n);
    return static_cast<int64_t>(n);
}

}  // namespace

EventList::EventList()
{
    in.ctx = &events;
    in.size = listSize;
    in.get = listGet;
}

void EventList::value(uint32_t time, clap::Id id, double v)
{
    clap::ParamValueEvent e{};
    e.header = {sizeof(e), time, clap::kCoreEventSpaceId, clap::EventParamValue, 0};
    e.paramId = id;
    e.noteId = -1;
    e.portIndex = -1;
    e.channel = -1;
    e.key = -1;
    e.value = v;
    events.push_back(bytesOf(e));
}

void EventList::gesture(uint32_t time, clap::Id id, bool begin)
{
    clap::ParamGestureEvent e{};
    e.header = {sizeof(e), time, clap::kCoreEventSpaceId,
                static_cast<uint16_t>(begin ? clap::EventParamGestureBegin : clap::EventParamGestureEnd), 0};
    e.paramId = id;
    events.push_back(bytesOf(e));
}

void EventList::raw(const std::vector<uint8_t>& bytes)
{
    events.push_back(bytes);
}

OutputList::OutputList(int capacityIn) : capacity(capacityIn)
{
    out.ctx = this;
    out.tryPush = outputPush;
}

MemoryStream::MemoryStream()
{
    in.ctx = this;
    in.read = streamRead;
    out.ctx = this;
    out.write = streamWrite;
}

// --- instances ------------------------------------------------------------------------------

const char* pluginId()
{
    return "channel-vocoder.vocoder";
}

Instance Instance::create(const clap::PluginEntry& entry, TestHost& host)
{
    Instance i;
    const auto* factory = static_cast<const clap::PluginFactory*>(entry.getFactory(clap::kPluginFactoryId));
    if (factory == nullptr) {
        return i;
    }
    const clap::Plugin* p = factory->createPlugin(factory, host.host(), pluginId());
    if (p == nullptr) {
        return i;
    }
    if (!p->init(p)) {
        p->destroy(p);
        return i;
    }
    i.plugin = p;
    const auto ext = [p](const char* id) { return p->getExtension(p, id); };
    i.ports = static_cast<const clap::PluginAudioPorts*>(ext(clap::kExtAudioPorts));
    i.configs = static_cast<const clap::PluginAudioPortsConfig*>(ext(clap::kExtAudioPortsConfig));
    i.params = static_cast<const clap::PluginParams*>(ext(clap::kExtParams));
    i.state = static_cast<const clap::PluginState*>(ext(clap::kExtState));
    i.latency = static_cast<const clap::PluginLatency*>(ext(clap::kExtLatency));
    i.tail = static_cast<const clap::PluginTail*>(ext(clap::kExtTail));
    i.gui = static_cast<const clap::PluginGui*>(ext(clap::kExtGui));
    i.timer = static_cast<const clap::PluginTimerSupport*>(ext(clap::kExtTimerSupport));
    i.posixFd = static_cast<const clap::PluginPosixFdSupport*>(ext(clap::kExtPosixFdSupport));
    if (i.ports == nullptr || i.configs == nullptr || i.params == nullptr || i.state == nullptr) {
        i.destroy();
    }
    return i;
}

void Instance::destroy()
{
    if (plugin != nullptr) {
        plugin->destroy(plugin);
    }
    *this = Instance{};
}

double Instance::value(clap::Id id) const
{
    double v = -12345.0;
    if (params == nullptr || !params->getValue(plugin, id, &v)) {
        return -12345.0;
    }
    return v;
}

}  // namespace claptest
