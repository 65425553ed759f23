// The class between the 2.x effect base and the plug-in: the place where the
// editor's window class lives for as long as any plug-in instance does.
#pragma once

#include "AudioEffectX.h"

namespace core {

class GuiPlugBase : public vst::AudioEffectX {
public:
    GuiPlugBase(vst::HostCallback host, int32_t programs, int32_t params)
        : AudioEffectX(host, programs, params)
    {
    }
    ~GuiPlugBase() override = default;
};

}  // namespace core
