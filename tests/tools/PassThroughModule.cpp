// A VST 2 module for the renderer's tests that hands its two inputs straight
// to its two outputs, so whatever a test file holds (NaN, infinity, a known
// peak) reaches the renderer as a plug-in's output. The shipping plug-in takes
// non-finite input as silence and never gives such output; the renderer's
// checks are for any module it is pointed at.
#include "formats/vst2/aeffect.h"

#include <new>

namespace {

intptr_t VST_CALL dispatch(vst::AEffect* effect, int32_t opcode, int32_t, intptr_t, void*, float)
{
    if (opcode == vst::effClose) {
        delete effect;
    }
    return 0;
}

void VST_CALL processReplacing(vst::AEffect*, float** inputs, float** outputs, int32_t frames)
{
    for (int32_t channel = 0; channel < 2; ++channel) {
        for (int32_t n = 0; n < frames; ++n) {
            outputs[channel][n] = inputs[channel][n];
        }
    }
}

void VST_CALL processAccumulating(vst::AEffect*, float** inputs, float** outputs, int32_t frames)
{
    for (int32_t channel = 0; channel < 2; ++channel) {
        for (int32_t n = 0; n < frames; ++n) {
            outputs[channel][n] += inputs[channel][n];
        }
    }
}

void VST_CALL setParameter(vst::AEffect*, int32_t, float) {}

float VST_CALL getParameter(vst::AEffect*, int32_t)
{
    return 0.0f;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback)
{
    auto* effect = new (std::nothrow) vst::AEffect{};
    if (effect == nullptr) {
        return nullptr;
    }
    effect->magic = vst::kEffectMagic;
    effect->dispatcher = dispatch;
    effect->process = processAccumulating;
    effect->processReplacing = processReplacing;
    effect->setParameter = setParameter;
    effect->getParameter = getParameter;
    effect->numPrograms = 1;
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->flags = vst::effFlagsCanReplacing;
    effect->ioRatio = 1.0f;
    return effect;
}
