// The VST 3 face: one object that is the audio processor (IComponent,
// IAudioProcessor) and the edit controller (IEditController) of the vocoder.
//
// One object, one truth. The host may query either interface from the other,
// and both share the object's lifetime, so no message channel is needed
// between them, and every side reads and writes the engine's 120 settings:
// what getParamNormalized reports is what the next block plays. A host sets a
// parameter either through the controller (setParamNormalized, on its GUI
// thread: heard from the next block, as VST 2's setParameter is) or through
// process()'s parameter queues (heard from the point's frame). Many hosts
// save the component's state right after setting parameters through the
// controller, before any block ran; the state must already hold them. Edits
// made in the editor are written to the engine and reported to the host as
// gestures through the component handler.
#pragma once

#include "core/StateRecord.h"
#include "core/VocoderEngine.h"
#include "editor/Controller.h"
#include "formats/vst3/vst3_interfaces.h"

#include <atomic>
#include <cstdint>

namespace vst3 {

// IComponent with its state calls under names of their own: the controller's
// getState and setState have the same signatures.
class ComponentSide : public IComponent {
public:
    tresult VST3_CALL setState(IBStream* state) final { return setProcessorState(state); }
    tresult VST3_CALL getState(IBStream* state) final { return getProcessorState(state); }

protected:
    virtual tresult setProcessorState(IBStream* state) = 0;
    virtual tresult getProcessorState(IBStream* state) = 0;
};

class ControllerSide : public IEditController {
public:
    tresult VST3_CALL setState(IBStream* state) final { return setControllerState(state); }
    tresult VST3_CALL getState(IBStream* state) final { return getControllerState(state); }

protected:
    virtual tresult setControllerState(IBStream* state) = 0;
    virtual tresult getControllerState(IBStream* state) = 0;
};

// The processor's class id: derived from the VST 2 module's unique id 'KwRb'
// and its name "vocoder" as hosts derive it to offer the VST 3 plug-in in
// place of the VST 2 one: "VST" in three bytes, the id in four, the name's
// first nine characters (lower case, zero-padded) in nine.
constexpr Uid kProcessorClassId = makeUid(0x5653544B, 0x77526276, 0x6F636F64, 0x65720000);

class VocoderVst3 final : public ComponentSide,
                          public IAudioProcessor,
                          public IProcessContextRequirements,
                          public ControllerSide,
                          public editor::Controller {
public:
    // Host's thread that creates the plug-in: the engine at 44100 Hz with the
    // defaults; nothing allocates later. The reference count starts at 1.
    VocoderVst3();
    VocoderVst3(const VocoderVst3&) = delete;
    VocoderVst3& operator=(const VocoderVst3&) = delete;

    // Any thread.
    tresult VST3_CALL queryInterface(const TUID iid, void** object) override;
    uint32_t VST3_CALL addRef() override;
    uint32_t VST3_CALL release() override;

    // Host's GUI thread (the "main" thread), as every call below unless it
    // says otherwise.
    tresult VST3_CALL initialize(FUnknown* context) override;
    tresult VST3_CALL terminate() override;

    // IComponent.
    tresult VST3_CALL getControllerClassId(TUID classId) override;
    tresult VST3_CALL setIoMode(IoMode mode) override;
    int32_t VST3_CALL getBusCount(MediaType type, BusDirection dir) override;
    tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& bus) override;
    tresult VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult VST3_CALL activateBus(MediaType type, BusDirection dir, int32_t index, TBool state) override;
    // The signal state is cleared at the next block after an activation.
    tresult VST3_CALL setActive(TBool state) override;

    // IAudioProcessor. The arrangement is fixed: mono modulator, mono carrier
    // on the auxiliary bus, stereo out; any other is refused.
    tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                         int32_t numOuts) override;
    tresult VST3_CALL getBusArrangement(BusDirection dir, int32_t index, SpeakerArrangement& arr) override;
    tresult VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) override;
    uint32_t VST3_CALL getLatencySamples() override;
    // Designs the coefficient tables for the rate (never on the audio thread).
    tresult VST3_CALL setupProcessing(ProcessSetup& setup) override;
    tresult VST3_CALL setProcessing(TBool state) override;
    // Audio thread: no allocation, no locks, no system calls, no text.
    tresult VST3_CALL process(ProcessData& data) override;
    uint32_t VST3_CALL getTailSamples() override;
    // Any thread: the vocoder reads nothing of the transport.
    uint32_t VST3_CALL getProcessContextRequirements() override;

    // IEditController.
    tresult VST3_CALL setComponentState(IBStream* state) override;
    int32_t VST3_CALL getParameterCount() override;
    tresult VST3_CALL getParameterInfo(int32_t paramIndex, ParameterInfo& info) override;
    // Any thread: formatting and parsing touch nothing shared.
    tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
    tresult VST3_CALL getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue VST3_CALL getParamNormalized(ParamID id) override;
    tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) override;
    tresult VST3_CALL setComponentHandler(IComponentHandler* handler) override;
    IPlugView* VST3_CALL createView(FIDString name) override;

    // editor::Controller: the engine's settings, on the editor's thread.
    int32_t setting(int32_t index) const override;
    void beginGesture(int32_t index) override;
    void setSetting(int32_t index, int32_t setting) override;
    void endGesture(int32_t index) override;
    uint32_t changeCount() const override;
    int32_t lastChangedBand() const override;

    // Tests in this process, with no audio running.
    core::VocoderEngine& engine() { return vocoder; }

private:
    ~VocoderVst3();

    tresult setProcessorState(IBStream* state) override;
    tresult getProcessorState(IBStream* state) override;
    tresult setControllerState(IBStream* state) override;
    tresult getControllerState(IBStream* state) override;

    // Audio thread: runs frames [from, to) of the block with the buffers the
    // host gave, missing ones standing in as silence or a discarded output.
    void runFrames(int32_t from, int32_t to);
    // Audio thread: the block's parameter queues, applied at their offsets.
    int32_t loadQueues(IParameterChanges* changes);
    int32_t applyPointsUpTo(int32_t queues, int32_t frame);

    std::atomic<uint32_t> references{1};
    core::VocoderEngine vocoder;

    // Host's GUI thread.
    std::atomic<IComponentHandler*> handler{nullptr};
    // Host's GUI thread (state calls).
    char programName[core::kProgramNameCapacity] = {};

    // Set up on the host's GUI thread, read by any.
    std::atomic<bool> active{false};
    std::atomic<bool> carrierBusActive{true};
    std::atomic<uint32_t> tailFrames{44100};

    // Audio thread only: the block being processed, and each parameter
    // queue's next point. Queues beyond kMaxQueues in one block (a host sends
    // at most one per parameter) take effect at the block's end.
    static constexpr int32_t kMaxQueues = 2 * core::kNumParams;
    static constexpr int32_t kScratchFrames = 256;
    static constexpr int32_t kMaxPoints = 1 << 16;
    struct Cursor {
        IParamValueQueue* queue;
        int32_t index;   // parameter
        int32_t count;   // points in the queue
        int32_t next;    // the next point not applied
        int32_t offset;  // its frame
        double value;    // its normalised value
    };
    Cursor cursors[kMaxQueues];
    const float* modulatorIn = nullptr;
    const float* carrierIn = nullptr;
    float* leftOut = nullptr;
    float* rightOut = nullptr;
    float silence[kScratchFrames] = {};
    float discard[kScratchFrames] = {};
};

}  // namespace vst3
