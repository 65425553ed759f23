#include "formats/vst2/AudioEffectX.h"

#include "formats/vst2/AEffEditor.h"

namespace vst {

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode) {
    case effCanBeAutomated:
    case effGetNumProgramCategories:
    case effConnectInput:
    case effConnectOutput:
    case effKeysRequired: return 1;
    case effGetVstVersion: return kVstVersion;
    case effGetCurrentMidiProgram: return -1;
    case effSetBlockSizeAndSampleRate:
        // Stored only: no filter table is rebuilt until the next effSetSampleRate.
        blockSize.store(static_cast<int32_t>(value), std::memory_order_relaxed);
        storeSampleRate(opt);
        return 1;
    case effEditKeyDown:
    case effEditKeyUp: {
        if (editor == nullptr) {
            return 0;
        }
        // The modifier keys arrive as a float; anything but a small count is none.
        const uint8_t modifiers = opt >= 0.0f && opt < 256.0f ? static_cast<uint8_t>(opt) : 0;
        VstKeyCode key{index, static_cast<uint8_t>(value), modifiers};
        return opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
    }
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effSetEditKnobMode: return editor != nullptr ? editor->setKnobMode(static_cast<int32_t>(value)) : 0;
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

}  // namespace vst
