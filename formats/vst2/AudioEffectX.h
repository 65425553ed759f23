// The 2.x extension of the effect base: the later requests and their default
// answers.
#pragma once

#include "formats/vst2/AudioEffect.h"

namespace vst {

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(HostCallback host, int32_t programs, int32_t params) : AudioEffect(host, programs, params) {}

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;
    // effVendorSpecific: 0, a request this plug-in does not know.
    virtual intptr_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }

    // The user took hold of the parameter and let go of it again: the host's
    // touch automation records between the two. Editor's thread.
    bool beginEdit(int32_t index) { return callHost(audioMasterBeginEdit, index, 0, nullptr, 0.0f) != 0; }
    bool endEdit(int32_t index) { return callHost(audioMasterEndEdit, index, 0, nullptr, 0.0f) != 0; }

    // The version of the interface this plug-in was written for.
    static constexpr int32_t kVstVersion = 2100;
};

}  // namespace vst
