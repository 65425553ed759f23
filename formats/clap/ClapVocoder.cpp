#include "formats/clap/ClapVocoder.h"

#include "core/Parameters.h"
#include "formats/clap/ClapEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace clapface {
namespace {

// --- the descriptor ----------------------------------------------------------------

// Standard features only (a host files the plug-in by them): a stereo audio
// effect built of filters, which is where a channel vocoder belongs among them.
const char* const kFeatures[] = {"audio-effect", "filter", "stereo", nullptr};

const clap::PluginDescriptor kDescriptor = {
    clap::kVersion,
    "channel-vocoder.vocoder",
    "Vocoder",
    "Vocoder Project",
    "",
    "",
    "",
    "1.0.0",
    "A 24-band stereo channel vocoder: the main input is the voice, the carrier comes on a "
    "sidechain",
    kFeatures,
};

// --- the parameters' values ----------------------------------------------------------

// A CLAP value of ours is the setting itself: 0..1 (on), 0..200 (grid), -50..50
// (pan), 0..100 (volume). A host's value goes to the nearest setting within the
// range; NaN, which has no nearest, gives the lowest.
int32_t settingFromClapValue(int32_t group, double value)
{
    const core::ParameterGroupInfo& info = core::groupInfo(group);
    if (!(value > static_cast<double>(info.minSetting))) {
        return info.minSetting;  // below the range, or NaN
    }
    if (value >= static_cast<double>(info.maxSetting)) {
        return info.maxSetting;
    }
    return static_cast<int32_t>(std::floor(value + 0.5));
}

bool isParamId(clap::Id id)
{
    return id < static_cast<clap::Id>(core::kNumParams);
}

int32_t groupOf(clap::Id id)
{
    return core::addressOf(static_cast<int32_t>(id)).group;
}

// --- the ports ------------------------------------------------------------------------------

// Port ids are stable per layout: the sidechain layout's two mono inputs are
// 0 and 1, the two-channel input is 2; the output is 0 in both.
struct PortLayout {
    uint32_t inputCount;
    const char* configName;
};
constexpr PortLayout kLayouts[] = {
    {2, "Modulator and carrier on a sidechain"},
    {1, "Modulator and carrier as one stereo input"},
};

void copyName(char* out, std::size_t capacity, const char* text)
{
    std::snprintf(out, capacity, "%s", text);
}

// --- the C entries ----------------------------------------------------------------------------
// Each turns the host's call into a call on the instance; a null plug-in
// pointer, or one that is not ours, does nothing.

ClapVocoder* self(const clap::Plugin* plugin)
{
    return ClapVocoder::from(plugin);
}

bool pluginInit(const clap::Plugin* p)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->init();
}
void pluginDestroy(const clap::Plugin* p)
{
    delete self(p);
}
bool pluginActivate(const clap::Plugin* p, double rate, uint32_t minFrames, uint32_t maxFrames)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->activate(rate, minFrames, maxFrames);
}
void pluginDeactivate(const clap::Plugin* p)
{
    if (ClapVocoder* v = self(p)) {
        v->deactivate();
    }
}
bool pluginStartProcessing(const clap::Plugin* p)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->startProcessing();
}
void pluginStopProcessing(const clap::Plugin* p)
{
    if (ClapVocoder* v = self(p)) {
        v->stopProcessing();
    }
}
void pluginReset(const clap::Plugin* p)
{
    if (ClapVocoder* v = self(p)) {
        v->reset();
    }
}
int32_t pluginProcess(const clap::Plugin* p, const clap::Process* process)
{
    ClapVocoder* v = self(p);
    return v != nullptr ? v->process(process) : clap::ProcessError;
}
const void* pluginExtension(const clap::Plugin* p, const char* id)
{
    ClapVocoder* v = self(p);
    return v != nullptr && id != nullptr ? v->extension(id) : nullptr;
}
void pluginOnMainThread(const clap::Plugin* p)
{
    if (ClapVocoder* v = self(p)) {
        v->onMainThread();
    }
}

uint32_t portsCount(const clap::Plugin* p, bool isInput)
{
    ClapVocoder* v = self(p);
    return v != nullptr ? v->audioPortCount(isInput) : 0;
}
bool portsGet(const clap::Plugin* p, uint32_t index, bool isInput, clap::AudioPortInfo* info)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->audioPortInfo(index, isInput, info);
}
const clap::PluginAudioPorts kAudioPorts = {portsCount, portsGet};

uint32_t configCount(const clap::Plugin* p)
{
    ClapVocoder* v = self(p);
    return v != nullptr ? v->portsConfigCount() : 0;
}
bool configGet(const clap::Plugin* p, uint32_t index, clap::AudioPortsConfig* config)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->portsConfig(index, config);
}
bool configSelect(const clap::Plugin* p, clap::Id id)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->selectPortsConfig(id);
}
const clap::PluginAudioPortsConfig kAudioPortsConfig = {configCount, configGet, configSelect};

uint32_t paramsCount(const clap::Plugin* p)
{
    ClapVocoder* v = self(p);
    return v != nullptr ? v->paramCount() : 0;
}
bool paramsInfo(const clap::Plugin* p, uint32_t index, clap::ParamInfo* info)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->paramInfo(index, info);
}
bool paramsValue(const clap::Plugin* p, clap::Id id, double* value)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->paramValue(id, value);
}
bool paramsValueToText(const clap::Plugin* p, clap::Id id, double value, char* out, uint32_t capacity)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->paramValueToText(id, value, out, capacity);
}
bool paramsTextToValue(const clap::Plugin* p, clap::Id id, const char* text, double* value)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->paramTextToValue(id, text, value);
}
void paramsFlush(const clap::Plugin* p, const clap::InputEvents* in, const clap::OutputEvents* out)
{
    if (ClapVocoder* v = self(p)) {
        v->paramFlush(in, out);
    }
}
const clap::PluginParams kParams = {paramsCount,       paramsInfo,        paramsValue,
                                    paramsValueToText, paramsTextToValue, paramsFlush};

bool stateSave(const clap::Plugin* p, const clap::OutputStream* stream)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->saveState(stream);
}
bool stateLoad(const clap::Plugin* p, const clap::InputStream* stream)
{
    ClapVocoder* v = self(p);
    return v != nullptr && v->loadState(stream);
}
const clap::PluginState kState = {stateSave, stateLoad};

uint32_t latencyGet(const clap::Plugin*)
{
    return 0;  // every output frame depends on the same input frame and those before
}
const clap::PluginLatency kLatency = {latencyGet};

uint32_t tailGet(const clap::Plugin* p)
{
    ClapVocoder* v = self(p);
    return v != nullptr ? v->tailFrames() : 0;
}
const clap::PluginTail kTail = {tailGet};

// After the inputs fall silent the output rings on for two reasons: the band
// envelopes fall to 0.999 of their value a frame, whatever the rate (13,809
// frames take one 120 dB down: 0.999^13809 < 1e-6), and the band filters ring
// for a time fixed in seconds (designed in Hz), longest at the bottom of the
// grid. 1.25 s bounds that ring: the tests measure the output falling 120 dB
// below its peak within the sum at 8 to 192 kHz with every band at the
// default and at the lowest grid point.
constexpr uint32_t kEnvelopeTailFrames = 13809;
constexpr double kFilterRingSeconds = 1.25;

uint32_t tailAt(double sampleRateHz)
{
    const double frames = std::ceil(kEnvelopeTailFrames + kFilterRingSeconds * sampleRateHz);
    return frames < 2147483647.0 ? static_cast<uint32_t>(frames) : 2147483647u;
}

}  // namespace

const clap::PluginDescriptor& vocoderDescriptor()
{
    return kDescriptor;
}

ClapVocoder::ClapVocoder(const clap::PluginDescriptor* descriptor, const clap::Host* h) : host(h)
{
    clapPlugin.desc = descriptor;
    clapPlugin.pluginData = this;
    clapPlugin.init = pluginInit;
    clapPlugin.destroy = pluginDestroy;
    clapPlugin.activate = pluginActivate;
    clapPlugin.deactivate = pluginDeactivate;
    clapPlugin.startProcessing = pluginStartProcessing;
    clapPlugin.stopProcessing = pluginStopProcessing;
    clapPlugin.reset = pluginReset;
    clapPlugin.process = pluginProcess;
    clapPlugin.getExtension = pluginExtension;
    clapPlugin.onMainThread = pluginOnMainThread;
    tail.store(tailAt(44100.0), std::memory_order_relaxed);
}

ClapVocoder::~ClapVocoder()
{
    // The editor's window goes before the engine it shows; the gestures its
    // closing ends are not sent to a host that is destroying the plug-in.
    destroying = true;
    editor.reset();
}

ClapVocoder* ClapVocoder::from(const clap::Plugin* plugin)
{
    if (plugin == nullptr || plugin->init != pluginInit) {
        return nullptr;
    }
    return static_cast<ClapVocoder*>(plugin->pluginData);
}

bool ClapVocoder::init()
{
    if (initDone) {
        checks.report("clap_plugin.init called twice");
        return false;
    }
    checks.attach(host);
    if (!checks.onMainThread("clap_plugin.init off the main thread")) {
        return false;
    }
    if (host != nullptr && host->getExtension != nullptr) {
        hostParams = static_cast<const clap::HostParams*>(host->getExtension(host, clap::kExtParams));
        hostState = static_cast<const clap::HostState*>(host->getExtension(host, clap::kExtState));
    }
    editor = std::unique_ptr<ClapEditor>(new (std::nothrow) ClapEditor(*this));
    if (editor == nullptr) {
        return false;
    }
    initDone = true;
    return true;
}

bool ClapVocoder::activate(double sampleRateHz, uint32_t minFrames, uint32_t maxFrames)
{
    if (!checks.onMainThread("clap_plugin.activate off the main thread")) {
        return false;
    }
    if (!initDone || active.load(std::memory_order_acquire)) {
        checks.report("clap_plugin.activate before init or while active");
        return false;
    }
    // A rate the tables cannot be designed for, or a block range that is no
    // range, is refused rather than taken for something else.
    if (!(sampleRateHz > 0.0) || !std::isfinite(sampleRateHz) || maxFrames == 0 || minFrames > maxFrames) {
        return false;
    }
    engine.setSampleRate(sampleRateHz);
    // An activation starts from silence, as a fresh instance does.
    engine.requestReset();
    maxFramesCount.store(maxFrames, std::memory_order_relaxed);
    tail.store(tailAt(sampleRateHz), std::memory_order_relaxed);
    active.store(true, std::memory_order_release);
    return true;
}

void ClapVocoder::deactivate()
{
    if (!checks.onMainThread("clap_plugin.deactivate off the main thread")) {
        return;
    }
    if (!active.load(std::memory_order_acquire) || processing.load(std::memory_order_acquire)) {
        checks.report("clap_plugin.deactivate while inactive or processing");
        return;
    }
    active.store(false, std::memory_order_release);
}

bool ClapVocoder::startProcessing()
{
    if (!checks.onAudioThread("clap_plugin.start_processing off the audio thread")) {
        return false;
    }
    if (!active.load(std::memory_order_acquire) || processing.load(std::memory_order_acquire)) {
        checks.report("clap_plugin.start_processing while inactive or processing");
        return false;
    }
    processing.store(true, std::memory_order_release);
    return true;
}

void ClapVocoder::stopProcessing()
{
    if (!checks.onAudioThread("clap_plugin.stop_processing off the audio thread")) {
        return;
    }
    if (!processing.load(std::memory_order_acquire)) {
        checks.report("clap_plugin.stop_processing while not processing");
        return;
    }
    processing.store(false, std::memory_order_release);
}

void ClapVocoder::reset()
{
    if (!checks.onAudioThread("clap_plugin.reset off the audio thread")) {
        return;
    }
    engine.requestReset();
}

const void* ClapVocoder::extension(const char* id) const
{
    struct Extension {
        const char* id;
        const void* table;
    };
    const Extension extensions[] = {
        {clap::kExtAudioPorts, &kAudioPorts}, {clap::kExtAudioPortsConfig, &kAudioPortsConfig},
        {clap::kExtParams, &kParams},         {clap::kExtState, &kState},
        {clap::kExtLatency, &kLatency},       {clap::kExtTail, &kTail},
    };
    for (const Extension& e : extensions) {
        if (std::strcmp(id, e.id) == 0) {
            return e.table;
        }
    }
    return ClapEditor::extension(id);
}

void ClapVocoder::onMainThread()
{
    if (!checks.onMainThread("clap_plugin.on_main_thread off the main thread")) {
        return;
    }
    if (dirtyPending.exchange(false, std::memory_order_acq_rel) && hostState != nullptr &&
        hostState->markDirty != nullptr) {
        hostState->markDirty(host);
    }
}

// --- processing -------------------------------------------------------------------------

ClapVocoder::Buffers ClapVocoder::buffersOf(const clap::Process& p) const
{
    Buffers b;
    const auto channel = [](const clap::AudioBuffer* buffers, uint32_t count, uint32_t port, uint32_t ch) -> float* {
        if (buffers == nullptr || port >= count || buffers[port].data32 == nullptr ||
            ch >= buffers[port].channelCount) {
            return nullptr;
        }
        return buffers[port].data32[ch];
    };
    b.modulator = channel(p.audioInputs, p.audioInputsCount, 0, 0);
    if (layout.load(std::memory_order_relaxed) == InputLayout::Sidechain) {
        b.carrier = channel(p.audioInputs, p.audioInputsCount, 1, 0);
    } else {
        b.carrier = channel(p.audioInputs, p.audioInputsCount, 0, 1);
    }
    b.left = channel(p.audioOutputs, p.audioOutputsCount, 0, 0);
    b.right = channel(p.audioOutputs, p.audioOutputsCount, 0, 1);
    return b;
}

void ClapVocoder::render(const Buffers& b, uint32_t offset, uint32_t frames)
{
    if (b.left == nullptr || b.right == nullptr) {
        return;
    }
    // A missing input is silence, taken in pieces of the silent buffer.
    const bool whole = b.modulator != nullptr && b.carrier != nullptr;
    const uint32_t piece = whole ? frames : kSilenceFrames;
    for (uint32_t done = 0; done < frames;) {
        const uint32_t n = std::min(piece, frames - done);
        const uint32_t at = offset + done;
        engine.process(b.modulator != nullptr ? b.modulator + at : silence,
                       b.carrier != nullptr ? b.carrier + at : silence, b.left + at, b.right + at,
                       static_cast<int32_t>(n), dsp::OutputMode::Replace);
        done += n;
    }
}

int32_t ClapVocoder::process(const clap::Process* p)
{
    if (!checks.onAudioThread("clap_plugin.process off the audio thread")) {
        return clap::ProcessError;
    }
    if (p == nullptr || !processing.load(std::memory_order_acquire)) {
        checks.report("clap_plugin.process while not processing");
        return clap::ProcessError;
    }
    sendEditorEvents(p->outEvents);
    const uint32_t frames = p->framesCount;
    const Buffers buffers = buffersOf(*p);
    // A block beyond the size the host activated with, or without a stereo
    // output, is not rendered; its parameter events still count.
    const bool renderable =
        buffers.left != nullptr && buffers.right != nullptr && frames <= maxFramesCount.load(std::memory_order_relaxed);

    // The block is split at each parameter event's frame: the engine takes
    // every change at the start of each piece, so a change at frame t sounds
    // exactly as if the host had ended a block at t and changed it between
    // blocks. Events at or past the block's end apply after its last frame.
    const clap::InputEvents* in = p->inEvents;
    const uint32_t count = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size(in) : 0;
    uint32_t position = 0;
    uint32_t next = 0;
    for (;;) {
        uint32_t end = frames;
        for (; next < count; ++next) {
            const clap::EventHeader* event = in->get(in, next);
            if (event == nullptr) {
                continue;
            }
            if (position < frames && event->time > position) {
                end = std::min(event->time, frames);
                break;
            }
            applyEvent(*event);
        }
        if (position >= frames) {
            break;
        }
        if (renderable) {
            render(buffers, position, end - position);
        }
        position = end;
    }
    if (!renderable) {
        return frames == 0 ? clap::ProcessContinue : clap::ProcessError;
    }
    for (uint32_t port = 0; port < p->audioOutputsCount; ++port) {
        p->audioOutputs[port].constantMask = 0;
    }
    return clap::ProcessContinue;
}

void ClapVocoder::applyEvent(const clap::EventHeader& event)
{
    if (event.spaceId != clap::kCoreEventSpaceId || event.type != clap::EventParamValue ||
        event.size < sizeof(clap::ParamValueEvent)) {
        return;  // gestures, notes, transport, modulation: nothing of ours to change
    }
    const auto& change = reinterpret_cast<const clap::ParamValueEvent&>(event);
    if (!isParamId(change.paramId)) {
        return;
    }
    const auto index = static_cast<int32_t>(change.paramId);
    engine.setSetting(index, settingFromClapValue(groupOf(change.paramId), change.value));
}

void ClapVocoder::applyAllEvents(const clap::InputEvents* in)
{
    if (in == nullptr || in->size == nullptr || in->get == nullptr) {
        return;
    }
    const uint32_t count = in->size(in);
    for (uint32_t i = 0; i < count; ++i) {
        if (const clap::EventHeader* event = in->get(in, i)) {
            applyEvent(*event);
        }
    }
}

// --- the editor's events to the host ---------------------------------------------------------

void ClapVocoder::editorEvent(const EditorEvent& event)
{
    if (destroying) {
        return;
    }
    {
        // The ring takes one writer at a time: the thread serving the editor,
        // which on X11 without host timers is the window's own thread, while
        // the main thread may end the gestures of a closing editor. Only
        // writers take this lock; the reader (the audio thread) never does.
        const std::lock_guard<std::mutex> hold(editorWriter);
        if (!editorEvents.push(event)) {
            resendAll.store(true, std::memory_order_release);
        }
    }
    if (event.kind == EditorEvent::Value && !dirtyPending.exchange(true, std::memory_order_acq_rel) &&
        host != nullptr && host->requestCallback != nullptr) {
        host->requestCallback(host);
    }
    if (!flushRequested.exchange(true, std::memory_order_acq_rel) && hostParams != nullptr &&
        hostParams->requestFlush != nullptr) {
        hostParams->requestFlush(host);
    }
}

bool ClapVocoder::pushGesture(const clap::OutputEvents* out, uint16_t type, int32_t index)
{
    clap::ParamGestureEvent e{};
    e.header = {sizeof(e), 0, clap::kCoreEventSpaceId, type, 0};
    e.paramId = static_cast<clap::Id>(index);
    return out->tryPush(out, &e.header);
}

bool ClapVocoder::pushValue(const clap::OutputEvents* out, int32_t index, int32_t setting)
{
    clap::ParamValueEvent e{};
    e.header = {sizeof(e), 0, clap::kCoreEventSpaceId, clap::EventParamValue, 0};
    e.paramId = static_cast<clap::Id>(index);
    e.cookie = nullptr;
    e.noteId = -1;
    e.portIndex = -1;
    e.channel = -1;
    e.key = -1;
    e.value = static_cast<double>(setting);
    return out->tryPush(out, &e.header);
}

void ClapVocoder::sendEditorEvents(const clap::OutputEvents* out)
{
    if (out == nullptr || out->tryPush == nullptr) {
        return;  // kept for a list that can take them
    }
    EditorEvent event{};
    while (editorEvents.peek(event)) {
        bool sent = false;
        if (event.index < 0 || event.index >= core::kNumParams) {
            sent = true;  // never queued by the editor; dropped
        } else if (event.kind == EditorEvent::Value) {
            sent = pushValue(out, event.index, event.setting);
        } else {
            const bool begin = event.kind == EditorEvent::GestureBegin;
            sent = pushGesture(out, begin ? clap::EventParamGestureBegin : clap::EventParamGestureEnd, event.index);
            if (sent) {
                gestureOpenAtHost[event.index] = begin;
            }
        }
        if (!sent) {
            return;
        }
        editorEvents.pop();
    }
    if (resendAll.exchange(false, std::memory_order_acq_rel)) {
        // Some events were lost to a full ring: the host hears every setting
        // as it is now, and no gesture stays open at the host.
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            pushValue(out, i, engine.setting(i));
            if (gestureOpenAtHost[i] && pushGesture(out, clap::EventParamGestureEnd, i)) {
                gestureOpenAtHost[i] = false;
            }
        }
    }
    flushRequested.store(false, std::memory_order_release);
}

// --- ports -------------------------------------------------------------------------------------

uint32_t ClapVocoder::audioPortCount(bool isInput) const
{
    if (!checks.onMainThread("clap_plugin_audio_ports.count off the main thread")) {
        return 0;
    }
    return portCount(isInput);
}

uint32_t ClapVocoder::portCount(bool isInput) const
{
    return isInput ? kLayouts[static_cast<int32_t>(layout.load(std::memory_order_relaxed))].inputCount : 1;
}

bool ClapVocoder::audioPortInfo(uint32_t index, bool isInput, clap::AudioPortInfo* info) const
{
    if (!checks.onMainThread("clap_plugin_audio_ports.get off the main thread")) {
        return false;
    }
    if (info == nullptr || index >= portCount(isInput)) {
        return false;
    }
    std::memset(info, 0, sizeof(*info));
    info->inPlacePair = clap::kInvalidId;
    if (!isInput) {
        info->id = 0;
        copyName(info->name, sizeof(info->name), "Output");
        info->flags = clap::AudioPortIsMain;
        info->channelCount = 2;
        info->portType = clap::kPortStereo;
        return true;
    }
    if (layout.load(std::memory_order_relaxed) == InputLayout::TwoChannel) {
        info->id = 2;
        copyName(info->name, sizeof(info->name), "Modulator + Carrier");
        info->flags = clap::AudioPortIsMain;
        info->channelCount = 2;
        info->portType = clap::kPortStereo;
        return true;
    }
    info->id = index;
    copyName(info->name, sizeof(info->name), index == 0 ? "Modulator" : "Carrier");
    info->flags = index == 0 ? clap::AudioPortIsMain : 0u;
    info->channelCount = 1;
    info->portType = clap::kPortMono;
    return true;
}

uint32_t ClapVocoder::portsConfigCount() const
{
    if (!checks.onMainThread("clap_plugin_audio_ports_config.count off the main thread")) {
        return 0;
    }
    return static_cast<uint32_t>(std::size(kLayouts));
}

bool ClapVocoder::portsConfig(uint32_t index, clap::AudioPortsConfig* config) const
{
    if (!checks.onMainThread("clap_plugin_audio_ports_config.get off the main thread")) {
        return false;
    }
    if (config == nullptr || index >= std::size(kLayouts)) {
        return false;
    }
    std::memset(config, 0, sizeof(*config));
    config->id = index;
    copyName(config->name, sizeof(config->name), kLayouts[index].configName);
    config->inputPortCount = kLayouts[index].inputCount;
    config->outputPortCount = 1;
    config->hasMainInput = true;
    config->mainInputChannelCount = index == 0 ? 1 : 2;
    config->mainInputPortType = index == 0 ? clap::kPortMono : clap::kPortStereo;
    config->hasMainOutput = true;
    config->mainOutputChannelCount = 2;
    config->mainOutputPortType = clap::kPortStereo;
    return true;
}

bool ClapVocoder::selectPortsConfig(clap::Id configId)
{
    if (!checks.onMainThread("clap_plugin_audio_ports_config.select off the main thread")) {
        return false;
    }
    if (active.load(std::memory_order_acquire)) {
        checks.report("clap_plugin_audio_ports_config.select while active");
        return false;
    }
    if (configId >= std::size(kLayouts)) {
        return false;
    }
    layout.store(static_cast<InputLayout>(configId), std::memory_order_relaxed);
    return true;
}

// --- params -------------------------------------------------------------------------------------

uint32_t ClapVocoder::paramCount() const
{
    if (!checks.onMainThread("clap_plugin_params.count off the main thread")) {
        return 0;
    }
    return static_cast<uint32_t>(core::kNumParams);
}

bool ClapVocoder::paramInfo(uint32_t index, clap::ParamInfo* info) const
{
    if (!checks.onMainThread("clap_plugin_params.get_info off the main thread")) {
        return false;
    }
    if (info == nullptr || !isParamId(index)) {
        return false;
    }
    const auto i = static_cast<int32_t>(index);
    const core::ParameterAddress at = core::addressOf(i);
    const core::ParameterGroupInfo& group = core::groupInfo(at.group);
    std::memset(info, 0, sizeof(*info));
    info->id = index;
    info->flags = clap::ParamIsStepped | clap::ParamIsAutomatable |
                  (at.group == core::GroupActive ? static_cast<uint32_t>(clap::ParamIsEnum) : 0u);
    info->cookie = nullptr;
    core::parameterTitle(i, info->name, sizeof(info->name));
    // Hosts that show parameters as a tree file each under its band.
    std::snprintf(info->module, sizeof(info->module), "Band %d", static_cast<int>(at.band + 1));
    info->minValue = group.minSetting;
    info->maxValue = group.maxSetting;
    info->defaultValue = core::defaultSetting(i);
    return true;
}

bool ClapVocoder::paramValue(clap::Id id, double* value) const
{
    if (!checks.onMainThread("clap_plugin_params.get_value off the main thread")) {
        return false;
    }
    if (value == nullptr || !isParamId(id)) {
        return false;
    }
    *value = engine.setting(static_cast<int32_t>(id));
    return true;
}

bool ClapVocoder::paramValueToText(clap::Id id, double value, char* out, uint32_t capacity) const
{
    if (!checks.onMainThread("clap_plugin_params.value_to_text off the main thread")) {
        return false;
    }
    if (out == nullptr || capacity == 0 || !isParamId(id)) {
        return false;
    }
    const int32_t group = groupOf(id);
    char text[64];
    core::formatSetting(group, settingFromClapValue(group, value), text, sizeof(text));
    // A text cut short would read back as another value: refused instead.
    const std::size_t length = std::strlen(text);
    if (length + 1 > capacity) {
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}

bool ClapVocoder::paramTextToValue(clap::Id id, const char* text, double* value) const
{
    if (!checks.onMainThread("clap_plugin_params.text_to_value off the main thread")) {
        return false;
    }
    if (text == nullptr || value == nullptr || !isParamId(id)) {
        return false;
    }
    int32_t setting = 0;
    if (!core::parseSetting(groupOf(id), text, setting)) {
        return false;
    }
    *value = setting;
    return true;
}

void ClapVocoder::paramFlush(const clap::InputEvents* in, const clap::OutputEvents* out)
{
    const bool isActive = active.load(std::memory_order_acquire);
    if (isActive ? !checks.onAudioThread("clap_plugin_params.flush off the audio thread while active")
                 : !checks.onMainThread("clap_plugin_params.flush off the main thread while inactive")) {
        return;
    }
    // Between blocks (never during one): the changes are stored, and the next
    // block starts with them.
    applyAllEvents(in);
    sendEditorEvents(out);
}

// --- state ---------------------------------------------------------------------------------------

bool ClapVocoder::saveState(const clap::OutputStream* stream) const
{
    if (!checks.onMainThread("clap_plugin_state.save off the main thread")) {
        return false;
    }
    if (stream == nullptr || stream->write == nullptr) {
        return false;
    }
    uint8_t record[core::kStateRecordSize];
    const std::size_t size = core::writeStateRecord(core::captureState(engine, programName), record, sizeof(record));
    // A stream may take fewer bytes than offered; the rest is offered again.
    for (std::size_t done = 0; done < size;) {
        const int64_t n = stream->write(stream, record + done, size - done);
        if (n <= 0 || static_cast<uint64_t>(n) > size - done) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return size == core::kStateRecordSize;
}

bool ClapVocoder::loadState(const clap::InputStream* stream)
{
    if (!checks.onMainThread("clap_plugin_state.load off the main thread")) {
        return false;
    }
    if (stream == nullptr || stream->read == nullptr) {
        return false;
    }
    // One byte more than a record is room for: a longer stream is refused.
    uint8_t data[core::kStateRecordSize + 1];
    std::size_t size = 0;
    while (size < sizeof(data)) {
        const int64_t n = stream->read(stream, data + size, sizeof(data) - size);
        if (n == 0) {
            break;
        }
        if (n < 0 || static_cast<uint64_t>(n) > sizeof(data) - size) {
            return false;
        }
        size += static_cast<std::size_t>(n);
    }
    core::EngineState state{};
    if (!core::readStateRecord(data, size, state)) {
        return false;
    }
    core::restoreState(engine, state);
    std::memcpy(programName, state.programName, sizeof(programName));
    programName[sizeof(programName) - 1] = '\0';
    // The host reads the values anew; the editor follows the change count.
    if (hostParams != nullptr && hostParams->rescan != nullptr) {
        hostParams->rescan(host, clap::ParamRescanValues);
    }
    return true;
}

uint32_t ClapVocoder::tailFrames() const
{
    return tail.load(std::memory_order_relaxed);  // main or audio thread
}

}  // namespace clapface
