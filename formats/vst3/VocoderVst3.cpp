#include "formats/vst3/VocoderVst3.h"

#include "editor/platform/EditorWindow.h"
#include "formats/vst3/PlugView.h"
#include "formats/vst3/Utf16.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vst3 {
namespace {

constexpr int32_t kInputBuses = 2;   // main: the modulator; auxiliary: the carrier
constexpr int32_t kOutputBuses = 1;  // main: stereo

// Host's GUI thread: reads at most capacity bytes, however the stream splits
// them; the count read. A stream that reports more than it was asked for is
// taken at its word only up to the request.
std::size_t readStream(IBStream* stream, uint8_t* out, std::size_t capacity)
{
    std::size_t total = 0;
    while (total < capacity) {
        const auto want = static_cast<int32_t>(capacity - total);
        int32_t got = 0;
        if (stream->read(out + total, want, &got) != kResultOk || got <= 0) {
            break;
        }
        total += static_cast<std::size_t>(std::min(got, want));
    }
    return total;
}

bool writeStream(IBStream* stream, uint8_t* data, std::size_t size)
{
    std::size_t total = 0;
    while (total < size) {
        const auto want = static_cast<int32_t>(size - total);
        int32_t put = 0;
        if (stream->write(data + total, want, &put) != kResultOk || put <= 0) {
            return false;
        }
        total += static_cast<std::size_t>(std::min(put, want));
    }
    return true;
}

// A record read from the stream: exactly the record's size, no byte more.
bool readRecord(IBStream* stream, core::EngineState& state)
{
    if (stream == nullptr) {
        return false;
    }
    uint8_t bytes[core::kStateRecordSize + 1];
    const std::size_t size = readStream(stream, bytes, sizeof bytes);
    return core::readStateRecord(bytes, size, state);
}

bool isParameter(ParamID id)
{
    return id < static_cast<ParamID>(core::kNumParams);
}

int32_t groupOf(ParamID id)
{
    return core::addressOf(static_cast<int32_t>(id)).group;
}

// The channel's samples, or null when the host gave none.
Sample32* channelOf(const AudioBusBuffers* buses, int32_t busCount, int32_t bus, int32_t channel)
{
    if (buses == nullptr || bus >= busCount || buses[bus].numChannels <= channel ||
        buses[bus].channelBuffers32 == nullptr) {
        return nullptr;
    }
    return buses[bus].channelBuffers32[channel];
}

}  // namespace

// The editor's process-wide window class lives while any instance does.
VocoderVst3::VocoderVst3()
{
    editor::acquireWindowClass();
}

VocoderVst3::~VocoderVst3()
{
    if (IComponentHandler* h = handler.exchange(nullptr)) {
        h->release();
    }
    editor::releaseWindowClass();
}

tresult VocoderVst3::queryInterface(const TUID iid, void** object)
{
    if (object == nullptr) {
        return kInvalidArgument;
    }
    *object = nullptr;
    if (iid == nullptr) {
        return kInvalidArgument;
    }
    if (kFUnknownIid.matches(iid) || kIPluginBaseIid.matches(iid) || kIComponentIid.matches(iid)) {
        *object = static_cast<IComponent*>(this);
    } else if (kIAudioProcessorIid.matches(iid)) {
        *object = static_cast<IAudioProcessor*>(this);
    } else if (kIProcessContextRequirementsIid.matches(iid)) {
        *object = static_cast<IProcessContextRequirements*>(this);
    } else if (kIEditControllerIid.matches(iid)) {
        *object = static_cast<IEditController*>(this);
    } else {
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32_t VocoderVst3::addRef()
{
    return references.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t VocoderVst3::release()
{
    const uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

tresult VocoderVst3::initialize(FUnknown*)
{
    return kResultOk;
}

tresult VocoderVst3::terminate()
{
    if (IComponentHandler* h = handler.exchange(nullptr)) {
        h->release();
    }
    return kResultOk;
}

// --- IComponent ----------------------------------------------------------------

// Processor and controller are this one object: there is no controller class.
tresult VocoderVst3::getControllerClassId(TUID)
{
    return kNotImplemented;
}

tresult VocoderVst3::setIoMode(IoMode)
{
    return kResultOk;
}

int32_t VocoderVst3::getBusCount(MediaType type, BusDirection dir)
{
    if (type != kAudio) {
        return 0;
    }
    return dir == kInput ? kInputBuses : dir == kOutput ? kOutputBuses : 0;
}

tresult VocoderVst3::getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& bus)
{
    if (type != kAudio || index < 0 || index >= getBusCount(type, dir)) {
        return kInvalidArgument;
    }
    bus.mediaType = kAudio;
    bus.direction = dir;
    bus.flags = kDefaultActive;
    if (dir == kInput) {
        bus.channelCount = 1;
        bus.busType = index == 0 ? kMain : kAux;
        toUtf16(index == 0 ? "Modulator" : "Carrier", bus.name, 128);
    } else {
        bus.channelCount = 2;
        bus.busType = kMain;
        toUtf16("Output", bus.name, 128);
    }
    return kResultOk;
}

tresult VocoderVst3::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult VocoderVst3::activateBus(MediaType type, BusDirection dir, int32_t index, TBool state)
{
    if (type != kAudio || index < 0 || index >= getBusCount(type, dir)) {
        return kInvalidArgument;
    }
    if (dir == kInput && index == 1) {
        carrierBusActive.store(state != 0, std::memory_order_relaxed);
    }
    return kResultOk;
}

tresult VocoderVst3::setActive(TBool state)
{
    if (state != 0) {
        vocoder.requestReset();
    }
    active.store(state != 0, std::memory_order_relaxed);
    return kResultOk;
}

tresult VocoderVst3::setProcessorState(IBStream* state)
{
    core::EngineState record{};
    if (!readRecord(state, record)) {
        return kResultFalse;
    }
    core::restoreState(vocoder, record);
    copyText(record.programName, programName, sizeof programName);
    // A whole new state: the status line describes no band.
    vocoder.setLastChangedBand(-1);
    return kResultOk;
}

tresult VocoderVst3::getProcessorState(IBStream* state)
{
    if (state == nullptr) {
        return kInvalidArgument;
    }
    const core::EngineState record = core::captureState(vocoder, programName);
    uint8_t bytes[core::kStateRecordSize];
    const std::size_t size = core::writeStateRecord(record, bytes, sizeof bytes);
    return size == sizeof bytes && writeStream(state, bytes, size) ? kResultOk : kResultFalse;
}

// --- IAudioProcessor ---------------------------------------------------------------

tresult VocoderVst3::setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                        int32_t numOuts)
{
    if (numIns != kInputBuses || numOuts != kOutputBuses || inputs == nullptr || outputs == nullptr) {
        return kResultFalse;
    }
    const bool ours = inputs[0] == kArrMono && inputs[1] == kArrMono && outputs[0] == kArrStereo;
    return ours ? kResultTrue : kResultFalse;
}

tresult VocoderVst3::getBusArrangement(BusDirection dir, int32_t index, SpeakerArrangement& arr)
{
    if (dir == kInput && index >= 0 && index < kInputBuses) {
        arr = kArrMono;
        return kResultOk;
    }
    if (dir == kOutput && index == 0) {
        arr = kArrStereo;
        return kResultOk;
    }
    return kInvalidArgument;
}

tresult VocoderVst3::canProcessSampleSize(int32_t symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32_t VocoderVst3::getLatencySamples()
{
    return 0;
}

tresult VocoderVst3::setupProcessing(ProcessSetup& setup)
{
    if (setup.symbolicSampleSize != kSample32) {
        return kResultFalse;
    }
    const double rate = setup.sampleRate;
    if (!(rate > 0.0) || !(rate < 1.0e7)) {
        return kInvalidArgument;
    }
    vocoder.setSampleRate(rate);
    // A second of tail: the envelopes fall by 0.1 % a frame, below -100 dB
    // within about 11,500 frames, and the filters ring out sooner.
    tailFrames.store(static_cast<uint32_t>(std::ceil(rate)), std::memory_order_relaxed);
    return kResultOk;
}

tresult VocoderVst3::setProcessing(TBool)
{
    return kResultOk;
}

uint32_t VocoderVst3::getTailSamples()
{
    return tailFrames.load(std::memory_order_relaxed);
}

uint32_t VocoderVst3::getProcessContextRequirements()
{
    return 0;
}

int32_t VocoderVst3::loadQueues(IParameterChanges* changes)
{
    if (changes == nullptr) {
        return 0;
    }
    const int32_t total = std::min(changes->getParameterCount(), kMaxQueues);
    int32_t loaded = 0;
    for (int32_t i = 0; i < total; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr) {
            continue;
        }
        const ParamID id = queue->getParameterId();
        // A block holds a point per frame at most; a queue that claims more
        // is read that far.
        const int32_t count = std::min(queue->getPointCount(), kMaxPoints);
        if (!isParameter(id) || count <= 0) {
            continue;
        }
        Cursor& c = cursors[loaded++];
        c = Cursor{queue, static_cast<int32_t>(id), count, 0, 0, 0.0};
        // The first readable point; one the queue refuses is skipped.
        while (c.next < c.count && c.queue->getPoint(c.next, c.offset, c.value) != kResultOk) {
            ++c.next;
        }
    }
    return loaded;
}

// Applies every point due at or before frame; the frame of the earliest point
// still to come, or INT32_MAX.
int32_t VocoderVst3::applyPointsUpTo(int32_t queues, int32_t frame)
{
    int32_t nextOffset = INT32_MAX;
    for (int32_t i = 0; i < queues; ++i) {
        Cursor& c = cursors[i];
        while (c.next < c.count) {
            if (c.offset > frame) {
                nextOffset = std::min(nextOffset, c.offset);
                break;
            }
            vocoder.setSetting(c.index, core::settingFromNormalized(core::addressOf(c.index).group, c.value));
            ++c.next;
            while (c.next < c.count && c.queue->getPoint(c.next, c.offset, c.value) != kResultOk) {
                ++c.next;
            }
        }
    }
    return nextOffset;
}

void VocoderVst3::runFrames(int32_t from, int32_t to)
{
    const bool whole = modulatorIn != nullptr && carrierIn != nullptr && leftOut != nullptr && rightOut != nullptr;
    if (whole) {
        vocoder.process(modulatorIn + from, carrierIn + from, leftOut + from, rightOut + from, to - from,
                        dsp::OutputMode::Replace);
        return;
    }
    // A missing input is silence and a missing output is written to scratch,
    // a piece of the scratch buffers' length at a time.
    for (int32_t at = from; at < to; at += kScratchFrames) {
        const int32_t n = std::min(kScratchFrames, to - at);
        vocoder.process(modulatorIn != nullptr ? modulatorIn + at : silence,
                        carrierIn != nullptr ? carrierIn + at : silence, leftOut != nullptr ? leftOut + at : discard,
                        rightOut != nullptr ? rightOut + at : discard, n, dsp::OutputMode::Replace);
    }
}

tresult VocoderVst3::process(ProcessData& data)
{
    const int32_t queues = loadQueues(data.inputParameterChanges);
    const int32_t frames = std::max(data.numSamples, 0);
    leftOut = channelOf(data.outputs, data.numOutputs, 0, 0);
    rightOut = channelOf(data.outputs, data.numOutputs, 0, 1);
    if (data.symbolicSampleSize != kSample32 || frames == 0 || (leftOut == nullptr && rightOut == nullptr)) {
        // A parameter flush, or nothing we can write: the changes are taken
        // all the same, so the next block starts with them.
        applyPointsUpTo(queues, INT32_MAX);
        vocoder.applyPendingChanges();
        return data.symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
    }
    modulatorIn = channelOf(data.inputs, data.numInputs, 0, 0);
    carrierIn =
        carrierBusActive.load(std::memory_order_relaxed) ? channelOf(data.inputs, data.numInputs, 1, 0) : nullptr;
    // The block is cut at every point's frame; the engine takes the changes
    // made before each piece at the piece's start, so a change at frame n is
    // heard from frame n exactly as if the block had ended there.
    int32_t at = 0;
    while (at < frames) {
        const int32_t next = std::min(applyPointsUpTo(queues, at), frames);
        runFrames(at, next);
        at = next;
    }
    // Points at or past the block's end are heard from the next block.
    applyPointsUpTo(queues, INT32_MAX);
    for (int32_t bus = 0; bus < data.numOutputs && data.outputs != nullptr; ++bus) {
        data.outputs[bus].silenceFlags = 0;
    }
    return kResultOk;
}

// --- IEditController -----------------------------------------------------------------

// The host hands the controller the component's state it has just set (or
// one it holds): for this one object that is the same state again.
tresult VocoderVst3::setComponentState(IBStream* state)
{
    return setProcessorState(state);
}

// The controller keeps nothing of its own beyond the component's state.
tresult VocoderVst3::setControllerState(IBStream*)
{
    return kResultOk;
}

tresult VocoderVst3::getControllerState(IBStream*)
{
    return kResultOk;
}

int32_t VocoderVst3::getParameterCount()
{
    return core::kNumParams;
}

tresult VocoderVst3::getParameterInfo(int32_t paramIndex, ParameterInfo& info)
{
    if (!core::isParameterIndex(paramIndex)) {
        return kInvalidArgument;
    }
    const int32_t group = core::addressOf(paramIndex).group;
    char title[64];
    core::parameterTitle(paramIndex, title, sizeof title);
    info.id = static_cast<ParamID>(paramIndex);
    toUtf16(title, info.title, 128);
    toUtf16(title, info.shortTitle, 128);
    toUtf16(core::groupInfo(group).unit, info.units, 128);
    info.stepCount = core::stepCount(group);
    info.defaultNormalizedValue = core::normalizedFromSetting(group, core::defaultSetting(paramIndex));
    info.unitId = kRootUnitId;
    info.flags = kCanAutomate | (group == core::GroupActive ? kIsList : 0);
    return kResultOk;
}

tresult VocoderVst3::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string)
{
    if (!isParameter(id) || string == nullptr) {
        return kInvalidArgument;
    }
    const int32_t group = groupOf(id);
    char text[64];
    core::formatSetting(group, core::settingFromNormalized(group, valueNormalized), text, sizeof text);
    toUtf16(text, string, 128);
    return kResultOk;
}

tresult VocoderVst3::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized)
{
    char text[128];
    if (!isParameter(id) || !fromUtf16(string, text, sizeof text)) {
        return kInvalidArgument;
    }
    const int32_t group = groupOf(id);
    int32_t setting = 0;
    if (!core::parseSetting(group, text, setting)) {
        return kResultFalse;
    }
    valueNormalized = core::normalizedFromSetting(group, setting);
    return kResultOk;
}

// Plain values are the settings themselves: 0..1, 0..200, -50..50, 0..100.
ParamValue VocoderVst3::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
    if (!isParameter(id)) {
        return 0.0;
    }
    return core::settingFromNormalized(groupOf(id), valueNormalized);
}

ParamValue VocoderVst3::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
    if (!isParameter(id)) {
        return 0.0;
    }
    const int32_t group = groupOf(id);
    const core::ParameterGroupInfo& info = core::groupInfo(group);
    // Clamped in double before the conversion, so no value is out of int's range.
    const double plain = std::isnan(plainValue)
                             ? info.minSetting
                             : std::clamp(std::round(plainValue), double(info.minSetting), double(info.maxSetting));
    return core::normalizedFromSetting(group, static_cast<int32_t>(plain));
}

ParamValue VocoderVst3::getParamNormalized(ParamID id)
{
    if (!isParameter(id)) {
        return 0.0;
    }
    return core::normalizedFromSetting(groupOf(id), vocoder.setting(static_cast<int32_t>(id)));
}

tresult VocoderVst3::setParamNormalized(ParamID id, ParamValue value)
{
    if (!isParameter(id)) {
        return kInvalidArgument;
    }
    vocoder.setSetting(static_cast<int32_t>(id), core::settingFromNormalized(groupOf(id), value));
    return kResultOk;
}

tresult VocoderVst3::setComponentHandler(IComponentHandler* newHandler)
{
    if (newHandler != nullptr) {
        newHandler->addRef();
    }
    if (IComponentHandler* old = handler.exchange(newHandler)) {
        old->release();
    }
    return kResultOk;
}

IPlugView* VocoderVst3::createView(FIDString name)
{
    if (name == nullptr || std::strcmp(name, kViewTypeEditor) != 0) {
        return nullptr;
    }
    return PlugView::create(*this);
}

// --- editor::Controller -------------------------------------------------------------

int32_t VocoderVst3::setting(int32_t index) const
{
    return vocoder.setting(index);
}

void VocoderVst3::beginGesture(int32_t index)
{
    if (IComponentHandler* h = handler.load(); h != nullptr && core::isParameterIndex(index)) {
        h->beginEdit(static_cast<ParamID>(index));
    }
}

void VocoderVst3::setSetting(int32_t index, int32_t value)
{
    if (!core::isParameterIndex(index)) {
        return;
    }
    vocoder.setSetting(index, value);
    if (IComponentHandler* h = handler.load()) {
        const int32_t group = core::addressOf(index).group;
        h->performEdit(static_cast<ParamID>(index), core::normalizedFromSetting(group, vocoder.setting(index)));
    }
}

void VocoderVst3::endGesture(int32_t index)
{
    if (IComponentHandler* h = handler.load(); h != nullptr && core::isParameterIndex(index)) {
        h->endEdit(static_cast<ParamID>(index));
    }
}

uint32_t VocoderVst3::changeCount() const
{
    return vocoder.changeCount();
}

int32_t VocoderVst3::lastChangedBand() const
{
    return vocoder.lastChangedBand();
}

}  // namespace vst3
