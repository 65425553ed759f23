// One VST 3 plug-in instance as the test host holds it: created through the
// factory, with the component, processor and controller interfaces, set up
// for a rate and processing blocks of the host's buffers.
#pragma once

#include "formats/vst3/vst3_interfaces.h"

#include <cstdint>
#include <vector>

namespace vst3test {

using namespace vst3;

// The class id hosts derive from the VST 2 id 'KwRb' and the name "vocoder",
// as the 32 hex digits of four 32-bit words.
constexpr Uid kExpectedClassId = makeUid(0x5653544B, 0x77526276, 0x6F636F64, 0x65720000);
constexpr int32_t kMaxBlock = 4096;

struct Signal {
    std::vector<float> voice;
    std::vector<float> carrier;
};

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// One VST 3 plug-in instance with the three interfaces a host uses.
class Instance {
public:
    explicit Instance(IPluginFactory* factory)
    {
        void* made = nullptr;
        if (factory->createInstance(kExpectedClassId.bytes, kIComponentIid.bytes, &made) != kResultOk ||
            made == nullptr) {
            return;
        }
        component = static_cast<IComponent*>(made);
        void* asProcessor = nullptr;
        if (component->queryInterface(kIAudioProcessorIid.bytes, &asProcessor) == kResultOk) {
            processor = static_cast<IAudioProcessor*>(asProcessor);
        }
        void* asController = nullptr;
        if (component->queryInterface(kIEditControllerIid.bytes, &asController) == kResultOk) {
            controller = static_cast<IEditController*>(asController);
        }
        component->initialize(nullptr);
    }
    ~Instance()
    {
        if (component != nullptr) {
            component->terminate();
        }
        if (controller != nullptr) {
            controller->release();
        }
        if (processor != nullptr) {
            processor->release();
        }
        if (component != nullptr) {
            component->release();
        }
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool ok() const { return component != nullptr && processor != nullptr && controller != nullptr; }

    bool start(double rateHz, int32_t maxBlock = kMaxBlock)
    {
        SpeakerArrangement ins[2] = {kArrMono, kArrMono};
        SpeakerArrangement outs[1] = {kArrStereo};
        ProcessSetup setup{kRealtime, kSample32, maxBlock, rateHz};
        return processor->setBusArrangements(ins, 2, outs, 1) == kResultTrue &&
               processor->setupProcessing(setup) == kResultOk && component->setActive(1) == kResultOk &&
               processor->setProcessing(1) == kResultOk;
    }

    // One block of frames at offset at of in and out, with changes.
    tresult block(const Signal& in, Stereo& out, int32_t at, int32_t frames, IParameterChanges* changes)
    {
        float* modulator = const_cast<float*>(in.voice.data()) + at;
        float* carrier = const_cast<float*>(in.carrier.data()) + at;
        float* lr[2] = {out.left.data() + at, out.right.data() + at};
        AudioBusBuffers inputs[2] = {};
        inputs[0].numChannels = 1;
        inputs[0].channelBuffers32 = &modulator;
        inputs[1].numChannels = 1;
        inputs[1].channelBuffers32 = &carrier;
        AudioBusBuffers outputs[1] = {};
        outputs[0].numChannels = 2;
        outputs[0].channelBuffers32 = lr;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = 2;
        data.numOutputs = 1;
        data.inputs = inputs;
        data.outputs = outputs;
        data.inputParameterChanges = changes;
        return processor->process(data);
    }

    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    IEditController* controller = nullptr;
};

}  // namespace vst3test
