// Base class of a VST 2 effect: owns the descriptor the host holds, forwards the
// descriptor's entries to virtual operations and gives the interface's default
// answer to every request a plug-in does not override.
#pragma once

#include "formats/vst2/aeffect.h"

#include <atomic>

namespace vst {

class AEffEditor;

class AudioEffect {
public:
    // Host's thread that creates the plug-in.
    AudioEffect(HostCallback host, int32_t programs, int32_t params);
    // Deletes the editor.
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Any thread, the audio thread included.
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    // Audio thread.
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);

    // The host's requests; opcodes this class does not know answer 0.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void setProgram(int32_t program);
    virtual int32_t getProgram() { return curProgram.load(std::memory_order_relaxed); }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);
    virtual void setSampleRate(float newRate);
    virtual void setBlockSize(int32_t newSize);
    virtual void suspend() {}
    virtual void resume() {}

    AEffect* getAeffect() { return &cEffect; }
    float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    int32_t getBlockSize() const { return blockSize.load(std::memory_order_relaxed); }
    AEffEditor* getEditor() const { return editor; }

    // Runs setParameter, then tells the host (audioMasterAutomate).
    void setParameterAutomated(int32_t index, float value);

    // Host callback as the plug-in's own requests use it.
    intptr_t callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

protected:
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(int32_t count) { cEffect.numInputs = count; }
    void setNumOutputs(int32_t count) { cEffect.numOutputs = count; }
    void canProcessReplacing(bool state);
    // Takes ownership; announces the editor to the host.
    void setEditor(AEffEditor* newEditor);

    // Stores the rate without any further action.
    void storeSampleRate(float rate) { sampleRate.store(rate, std::memory_order_relaxed); }

    AEffect cEffect;
    HostCallback audioMaster;
    AEffEditor* editor = nullptr;
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<int32_t> blockSize{1024};
    std::atomic<int32_t> curProgram{0};
    int32_t numPrograms;
    int32_t numParams;
};

}  // namespace vst
