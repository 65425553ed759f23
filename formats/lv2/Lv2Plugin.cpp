// The DSP module's face: the LV2 descriptor around the engine. The control
// ports are read at the start of every run() and each port whose setting
// moved is handed to the engine, which takes it at its block start; the
// audio ports go to the engine's signal path unchanged.
//
// Threads, as LV2 classes them: instantiate and cleanup on the host's
// instantiation thread; connect_port, activate and deactivate never at the
// same time as run(); run() on the audio thread (no allocation, no locks, no
// system calls: hardRTCapable). The instance is used by one thread at a time.
#include "formats/lv2/Lv2Ports.h"
#include "formats/lv2/lv2_abi.h"

#include "core/VocoderEngine.h"

#include <algorithm>
#include <cstdint>

namespace lv2face {
namespace {

// Frames handled at once when the host left an audio port unconnected: a
// missing input is read as silence from a buffer of this length, a missing
// output written to a scratch buffer, piece by piece.
constexpr uint32_t kSpareFrames = 256;

class Lv2Plugin {
public:
    explicit Lv2Plugin(double sampleRateHz)
    {
        engine.setSampleRate(sampleRateHz);
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            applied[i] = engine.setting(i);
        }
    }

    // Outside run(): the host points a port at its buffer.
    void connect(uint32_t port, void* data)
    {
        if (port < kFirstControlPort) {
            audio[port] = static_cast<float*>(data);
        } else if (port < kPortCount) {
            controls[parameterOfPort(port)] = static_cast<const float*>(data);
        }
    }

    // Outside run(): the host starts (or restarts) processing; the signal
    // starts from silence, as after the VST 2 face's resume.
    void activate() { engine.requestReset(); }

    // Audio thread: no allocation, no locks, no system calls.
    void run(uint32_t frames)
    {
        takeControls();
        if (frames == 0) {
            return;
        }
        float* const left = audio[kLeftPort];
        float* const right = audio[kRightPort];
        const float* const modulator = audio[kModulatorPort];
        const float* const carrier = audio[kCarrierPort];
        if (left != nullptr && right != nullptr && modulator != nullptr && carrier != nullptr) {
            processPiece(modulator, carrier, left, right, frames);
            return;
        }
        // A port left unconnected: silence in, nothing out, in pieces; the
        // settings were taken above, so the pieces sound as one block.
        for (uint32_t done = 0; done < frames;) {
            const uint32_t n = std::min(kSpareFrames, frames - done);
            processPiece(modulator != nullptr ? modulator + done : silence,
                         carrier != nullptr ? carrier + done : silence, left != nullptr ? left + done : scratchLeft,
                         right != nullptr ? right + done : scratchRight, n);
            done += n;
        }
    }

private:
    // Audio thread: each connected control port whose setting moved since the
    // last run is handed to the engine.
    void takeControls()
    {
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            const float* port = controls[i];
            if (port == nullptr) {
                continue;  // unconnected: the setting stays as it is
            }
            const int32_t setting = settingFromPortValue(core::addressOf(i).group, *port);
            if (setting != applied[i]) {
                applied[i] = setting;
                engine.setSetting(i, setting);
            }
        }
    }

    void processPiece(const float* modulator, const float* carrier, float* left, float* right, uint32_t frames)
    {
        // LV2 block lengths are 32-bit unsigned; the engine counts in int32_t.
        constexpr uint32_t kMostFrames = 1u << 30;
        for (uint32_t done = 0; done < frames;) {
            const uint32_t n = std::min(kMostFrames, frames - done);
            engine.process(modulator + done, carrier + done, left + done, right + done, static_cast<int32_t>(n),
                           dsp::OutputMode::Replace);
            done += n;
        }
    }

    core::VocoderEngine engine;
    float* audio[kFirstControlPort] = {};
    const float* controls[core::kNumParams] = {};
    // The setting each control port stood for at the last run.
    int32_t applied[core::kNumParams] = {};
    float silence[kSpareFrames] = {};
    float scratchLeft[kSpareFrames] = {};
    float scratchRight[kSpareFrames] = {};
};

lv2::Handle instantiate(const lv2::Descriptor*, double sampleRateHz, const char*, const lv2::Feature* const*)
{
    // The plug-in needs no feature; a rate that is no rate leaves the tables
    // designed for 44.1 kHz. No exception crosses into the host: without
    // memory the host gets no instance.
    try {
        return new Lv2Plugin(sampleRateHz);
    } catch (...) {
        return nullptr;
    }
}

// A host that calls with no instance (its instantiate failed) is ignored.
void connectPort(lv2::Handle instance, uint32_t port, void* data)
{
    if (instance != nullptr) {
        static_cast<Lv2Plugin*>(instance)->connect(port, data);
    }
}

void activate(lv2::Handle instance)
{
    if (instance != nullptr) {
        static_cast<Lv2Plugin*>(instance)->activate();
    }
}

void run(lv2::Handle instance, uint32_t frames)
{
    if (instance != nullptr) {
        static_cast<Lv2Plugin*>(instance)->run(frames);
    }
}

void deactivate(lv2::Handle) {}

void cleanup(lv2::Handle instance)
{
    delete static_cast<Lv2Plugin*>(instance);
}

const void* extensionData(const char*)
{
    return nullptr;
}

constexpr lv2::Descriptor kDescriptor = {
    kPluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData,
};

}  // namespace
}  // namespace lv2face

// The module's one export.
extern "C" __attribute__((visibility("default"))) const lv2::Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &lv2face::kDescriptor : nullptr;
}
