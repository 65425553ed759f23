// The host side of the VST 2 interface: loads a plug-in module with dlopen,
// calls its entry with our host callback and drives the descriptor it returns
// the way a host does. Everything runs on the caller's one thread, which is
// the audio, dispatcher and parameter thread at once.
#pragma once

#include "formats/vst2/aeffect.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace render {

// audioMasterAutomate calls the plug-in has made; any thread may add to it.
struct AutomationRecord {
    std::atomic<uint32_t> count{0};
    std::atomic<int32_t> lastIndex{-1};
    std::atomic<float> lastValue{0.0f};
};

class PluginHost {
public:
    // The version this host reports for audioMasterVersion.
    static constexpr intptr_t kHostVersion = 2400;

    // Throws RenderError naming the module when it cannot be loaded, exports
    // no entry, returns no plug-in or a descriptor this host cannot drive.
    explicit PluginHost(const std::string& modulePath);
    // Closes the plug-in if it is still open; the module stays loaded.
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // effOpen, effSetSampleRate, effSetBlockSize.
    void open(double sampleRateHz, int32_t maxBlockFrames);
    // effMainsChanged 1 / 0.
    void resume();
    void suspend();
    // effClose: the plug-in is destroyed; nothing may be called after it.
    void close();

    int32_t parameterCount() const { return effect->numParams; }
    bool canReplace() const;
    void setParameter(int32_t index, float value);
    float getParameter(int32_t index);
    std::string parameterName(int32_t index);
    std::string parameterDisplay(int32_t index);

    // Two input and two output channels of `frames` samples each. The
    // accumulating entry adds to the outputs; the caller zeroes them first.
    void process(float* const inputs[2], float* const outputs[2], int32_t frames, bool accumulate);

    static const AutomationRecord& automation();

private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string text(int32_t opcode, int32_t index);

    std::string path;
    void* library = nullptr;
    vst::AEffect* effect = nullptr;  // null once closed
};

// vocoder.so in the folder of the running executable.
std::string defaultModulePath();

}  // namespace render
