// The 2.x extension of the effect base: the later requests and their default
// answers.
#pragma once

#include "vst/AudioEffect.h"

namespace vst {

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(HostCallback host, int32_t programs, int32_t params)
        : AudioEffect(host, programs, params)
    {
    }

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                        float opt) override;

    // The version of the interface this plug-in was written for.
    static constexpr int32_t kVstVersion = 2100;
};

}  // namespace vst
