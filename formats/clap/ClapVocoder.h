// One CLAP plug-in instance: the engine behind the clap::Plugin a host
// holds, its life cycle (init, activate, start and stop processing), the
// process call with its parameter events applied at their frames, and the
// audio-ports, audio-ports-config, params, state, latency and tail
// extensions. The editor (the gui extension) is ClapEditor.
#pragma once

#include "core/StateRecord.h"
#include "core/VocoderEngine.h"
#include "formats/clap/ClapInterface.h"
#include "formats/clap/EditorEventQueue.h"
#include "formats/clap/ThreadChecks.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace clapface {

class ClapEditor;

// The two input layouts a host can choose between with audio-ports-config.
enum class InputLayout : int32_t {
    Sidechain = 0,   // main mono "Modulator", non-main mono "Carrier"
    TwoChannel = 1,  // one main stereo input: channel 0 modulator, channel 1 carrier
};

class ClapVocoder {
public:
    // Host's main thread (the factory's create): nothing of the host is
    // called until init.
    ClapVocoder(const clap::PluginDescriptor* descriptor, const clap::Host* host);
    ~ClapVocoder();
    ClapVocoder(const ClapVocoder&) = delete;
    ClapVocoder& operator=(const ClapVocoder&) = delete;

    const clap::Plugin* plugin() const { return &clapPlugin; }
    static ClapVocoder* from(const clap::Plugin* plugin);

    // --- what the editor uses -----------------------------------------------------
    core::VocoderEngine& vocoderEngine() { return engine; }
    const clap::Host* clapHost() const { return host; }
    const ThreadChecks& threadChecks() const { return checks; }
    ClapEditor* clapEditor() const { return editor.get(); }
    // The thread serving the editor: the change goes to the host as an event
    // (in the next process or flush), and the host is asked to save.
    void editorEvent(const EditorEvent& event);

    // --- the plug-in's calls ----------------------------------------------------------
    // Each checks its thread (when the checks are compiled in) and its state:
    // a call in the wrong one is refused and reported through the host's log.
    // Main thread. activate designs the coefficient tables for the rate and
    // has the next block start from silence.
    bool init();
    bool activate(double sampleRateHz, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();
    // Audio thread: no allocation, no locks, no system calls, no text.
    bool startProcessing();
    void stopProcessing();
    void reset();
    int32_t process(const clap::Process* process);
    // Any thread.
    const void* extension(const char* id) const;
    // Main thread, when the host answers our callback request.
    void onMainThread();

    // --- extensions: main thread, but for the flush and the tail -----------------------------
    uint32_t audioPortCount(bool isInput) const;
    bool audioPortInfo(uint32_t index, bool isInput, clap::AudioPortInfo* info) const;
    uint32_t portsConfigCount() const;
    bool portsConfig(uint32_t index, clap::AudioPortsConfig* config) const;
    bool selectPortsConfig(clap::Id configId);

    uint32_t paramCount() const;
    bool paramInfo(uint32_t index, clap::ParamInfo* info) const;
    bool paramValue(clap::Id id, double* value) const;
    bool paramValueToText(clap::Id id, double value, char* out, uint32_t capacity) const;
    bool paramTextToValue(clap::Id id, const char* text, double* value) const;
    // The audio thread while active (between blocks), the main thread otherwise;
    // no allocation, no locks, no text.
    void paramFlush(const clap::InputEvents* in, const clap::OutputEvents* out);

    bool saveState(const clap::OutputStream* stream) const;
    bool loadState(const clap::InputStream* stream);

    // Main or audio thread.
    uint32_t tailFrames() const;

private:
    // Audio thread, or the thread of a flush: one input event.
    void applyEvent(const clap::EventHeader& event);
    void applyAllEvents(const clap::InputEvents* in);
    // Audio thread, or the thread of a flush: the editor's queued events into
    // the host's list, in order; stops at the first the list refuses.
    void sendEditorEvents(const clap::OutputEvents* out);
    bool pushGesture(const clap::OutputEvents* out, uint16_t type, int32_t index);
    bool pushValue(const clap::OutputEvents* out, int32_t index, int32_t setting);

    uint32_t portCount(bool isInput) const;

    struct Buffers {
        const float* modulator = nullptr;  // null: silence
        const float* carrier = nullptr;
        float* left = nullptr;
        float* right = nullptr;
    };
    Buffers buffersOf(const clap::Process& process) const;
    // Audio thread: frames [offset, offset + frames) of the block.
    void render(const Buffers& buffers, uint32_t offset, uint32_t frames);

    clap::Plugin clapPlugin;
    const clap::Host* host;
    ThreadChecks checks;
    const clap::HostParams* hostParams = nullptr;
    const clap::HostState* hostState = nullptr;

    core::VocoderEngine engine;
    char programName[core::kProgramNameCapacity] = "Default";

    // Main thread writes; the audio thread reads.
    bool initDone = false;
    bool destroying = false;
    std::atomic<bool> active{false};
    std::atomic<bool> processing{false};
    std::atomic<uint32_t> maxFramesCount{0};
    // Frames of output after the inputs fall silent, for the activation's rate
    // (44.1 kHz until the first).
    std::atomic<uint32_t> tail{0};
    std::atomic<InputLayout> layout{InputLayout::Sidechain};  // changed only while inactive

    EditorEventQueue editorEvents;
    std::mutex editorWriter;
    // Set when the ring was full: the reader closes every gesture it opened at
    // the host and sends every setting once the ring has drained.
    std::atomic<bool> resendAll{false};
    // The reader's view of the gestures it opened at the host.
    bool gestureOpenAtHost[core::kNumParams] = {};
    // Asked of the host, not yet served: a flush (any thread may ask), a
    // main-thread callback to mark the state dirty.
    std::atomic<bool> flushRequested{false};
    std::atomic<bool> dirtyPending{false};

    // Stands in for an input the host did not connect.
    static constexpr uint32_t kSilenceFrames = 256;
    float silence[kSilenceFrames] = {};

    std::unique_ptr<ClapEditor> editor;
};

// The descriptor and factory the entry hands out.
const clap::PluginDescriptor& vocoderDescriptor();

}  // namespace clapface
