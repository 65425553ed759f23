// A CLAP host for the face's tests, on Linux and under Wine: the module
// loaded through its one export, a clap::Host that offers thread-check, log,
// params, state, gui, timer-support and posix-fd-support and records what
// the plug-in asks of them, an audio thread of its own, event lists and
// streams with faults to order. It knows the plug-in only through the
// binary interface.
#pragma once

#include "formats/clap/ClapInterface.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace claptest {

// Counts checks and prints one line per failure.
class Report {
public:
    bool check(bool ok, const std::string& what, const std::string& detail = {});
    int passed() const { return passes; }
    int failed() const { return failures; }

private:
    int passes = 0;
    int failures = 0;
};

// The module file, loaded until the process ends.
struct Module {
    const clap::PluginEntry* entry = nullptr;
    std::string error;
    static Module load(const std::string& path);
};

// A thread that runs what it is given and waits for it: the host's audio thread.
class AudioThread {
public:
    AudioThread();
    ~AudioThread();
    void run(const std::function<void()>& work);
    std::thread::id id() const { return threadId; }

private:
    std::thread thread;
    std::thread::id threadId;
    std::mutex lock;
    std::condition_variable wake;
    std::function<void()> pending;
    bool busy = false;
    bool stopping = false;
};

class TestHost {
public:
    TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const clap::Host* host() const { return &clapHost; }
    AudioThread& audio() { return audioThread; }

    // What the plug-in asked of the host; any thread.
    std::atomic<int> flushRequests{0};
    std::atomic<int> callbackRequests{0};
    std::atomic<int> restartRequests{0};
    std::atomic<int> processRequests{0};
    std::atomic<int> rescans{0};
    std::atomic<int> dirtyMarks{0};
    std::atomic<int> misbehaviourReports{0};
    std::atomic<int> otherLogs{0};
    std::atomic<int> hostCallsOffThread{0};  // main-thread host calls made from another thread

    // Main thread: the run loop's registrations.
    std::map<clap::Id, uint32_t> timers;
    std::map<int, uint32_t> fds;
    clap::Id nextTimer = 7;
    int timerRegistrations = 0;
    int fdRegistrations = 0;
    int resizeRequests = 0;

    // Set before a plug-in's init: which extensions this host offers.
    bool offerThreadCheck = true;
    bool offerRunLoop = true;

    bool onMainThread() const { return std::this_thread::get_id() == mainThread; }
    bool onAudioThread() const { return std::this_thread::get_id() == audioThread.id(); }

private:
    clap::Host clapHost{};
    std::thread::id mainThread;
    AudioThread audioThread;
};

// An input event list the host fills; any event kind, stored as bytes.
class EventList {
public:
    EventList();
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    void value(uint32_t time, clap::Id id, double value);
    void gesture(uint32_t time, clap::Id id, bool begin);
    void raw(const std::vector<uint8_t>& bytes);
    void clear() { events.clear(); }
    std::size_t count() const { return events.size(); }
    const clap::InputEvents* list() const { return &in; }

private:
    std::vector<std::vector<uint8_t>> events;
    clap::InputEvents in{};
};

// An output event list that keeps what the plug-in pushes; refuses pushes
// once full (capacity < 0: never full).
class OutputList {
public:
    struct Sent {
        uint16_t type;
        clap::Id id;
        double value;
        uint32_t time;
    };
    explicit OutputList(int capacity = -1);
    const clap::OutputEvents* list() const { return &out; }
    std::vector<Sent> sent;
    int capacity;
    int refused = 0;

private:
    clap::OutputEvents out{};
};

// A stream over bytes with faults: reads and writes of at most `chunk`
// bytes, an error after `failAfter` bytes, a read that claims more than it
// was asked for.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    std::size_t position = 0;
    std::size_t chunk = SIZE_MAX;
    std::size_t failAfter = SIZE_MAX;
    bool overclaim = false;
    clap::InputStream in{};
    clap::OutputStream out{};
    MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
};

// One plug-in instance and its extension tables.
struct Instance {
    const clap::Plugin* plugin = nullptr;
    const clap::PluginAudioPorts* ports = nullptr;
    const clap::PluginAudioPortsConfig* configs = nullptr;
    const clap::PluginParams* params = nullptr;
    const clap::PluginState* state = nullptr;
    const clap::PluginLatency* latency = nullptr;
    const clap::PluginTail* tail = nullptr;
    const clap::PluginGui* gui = nullptr;
    const clap::PluginTimerSupport* timer = nullptr;
    const clap::PluginPosixFdSupport* posixFd = nullptr;

    // Main thread: created and initialised, tables looked up; empty on failure.
    static Instance create(const clap::PluginEntry& entry, TestHost& host);
    explicit operator bool() const { return plugin != nullptr; }
    void destroy();
    double value(clap::Id id) const;
};

const char* pluginId();

}  // namespace claptest
