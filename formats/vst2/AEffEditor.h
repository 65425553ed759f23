// Base class of a plug-in editor as the VST 2 editor requests drive it.
#pragma once

#include "formats/vst2/aeffect.h"

#include <atomic>

namespace vst {

class AudioEffect;

struct VstKeyCode {
    int32_t character;
    uint8_t virt;
    uint8_t modifier;
};

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* owner) : effect(owner) {}
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Host's GUI thread.
    virtual bool getRect(ERect** rect)
    {
        *rect = nullptr;
        return false;
    }
    virtual bool open(void* parentWindow)
    {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() {}
    virtual void idle()
    {
        if (updateFlag.exchange(0, std::memory_order_acq_rel) != 0) {
            update();
        }
    }
    virtual void update() {}
    // Any thread.
    virtual void postUpdate() { updateFlag.store(1, std::memory_order_release); }
    virtual int32_t onKeyDown(VstKeyCode&) { return -1; }
    virtual int32_t onKeyUp(VstKeyCode&) { return -1; }
    virtual int32_t setKnobMode(int32_t) { return 0; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
    std::atomic<int32_t> updateFlag{0};
};

}  // namespace vst
