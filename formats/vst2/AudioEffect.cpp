#include "formats/vst2/AudioEffect.h"

#include "formats/vst2/AEffEditor.h"

#include <cstring>

namespace vst {
namespace {

// The descriptor's entries. The descriptor is a member of the object that
// effClose deletes, so a host must not call any entry after effClose: nothing
// here can tell such a call from a good one. A null descriptor is answered
// with nothing.
AudioEffect* effectOf(AEffect* e)
{
    return e != nullptr ? static_cast<AudioEffect*>(e->object) : nullptr;
}

intptr_t VST_CALL dispatchEntry(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    AudioEffect* effect = effectOf(e);
    if (effect == nullptr) {
        return 0;
    }
    if (opcode == effClose) {
        effect->dispatcher(opcode, index, value, ptr, opt);
        delete effect;
        return 1;
    }
    return effect->dispatcher(opcode, index, value, ptr, opt);
}

void VST_CALL processEntry(AEffect* e, float** inputs, float** outputs, int32_t frames)
{
    if (AudioEffect* effect = effectOf(e)) {
        effect->process(inputs, outputs, frames);
    }
}

void VST_CALL processReplacingEntry(AEffect* e, float** inputs, float** outputs, int32_t frames)
{
    if (AudioEffect* effect = effectOf(e)) {
        effect->processReplacing(inputs, outputs, frames);
    }
}

void VST_CALL setParameterEntry(AEffect* e, int32_t index, float value)
{
    if (AudioEffect* effect = effectOf(e)) {
        effect->setParameter(index, value);
    }
}

float VST_CALL getParameterEntry(AEffect* e, int32_t index)
{
    AudioEffect* effect = effectOf(e);
    return effect != nullptr ? effect->getParameter(index) : 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(HostCallback host, int32_t programs, int32_t params)
    : audioMaster(host), numPrograms(programs), numParams(params)
{
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = fourCC("NoEf");
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    delete editor;
}

void AudioEffect::setParameter(int32_t, float) {}

float AudioEffect::getParameter(int32_t)
{
    return 0.0f;
}

void AudioEffect::process(float**, float**, int32_t) {}

void AudioEffect::processReplacing(float**, float**, int32_t) {}

void AudioEffect::setProgram(int32_t program)
{
    if (program >= 0 && program < numPrograms) {
        curProgram.store(program, std::memory_order_relaxed);
    }
}

void AudioEffect::setProgramName(char*) {}

void AudioEffect::getProgramName(char* name)
{
    name[0] = '\0';
}

void AudioEffect::getParameterLabel(int32_t, char* label)
{
    label[0] = '\0';
}

void AudioEffect::getParameterDisplay(int32_t, char* text)
{
    text[0] = '\0';
}

void AudioEffect::getParameterName(int32_t, char* text)
{
    text[0] = '\0';
}

void AudioEffect::setSampleRate(float newRate)
{
    storeSampleRate(newRate);
}

void AudioEffect::setBlockSize(int32_t newSize)
{
    blockSize.store(newSize, std::memory_order_relaxed);
}

void AudioEffect::canProcessReplacing(bool state)
{
    if (state) {
        cEffect.flags |= effFlagsCanReplacing;
    } else {
        cEffect.flags &= ~effFlagsCanReplacing;
    }
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    if (editor != nullptr) {
        cEffect.flags |= effFlagsHasEditor;
    } else {
        cEffect.flags &= ~effFlagsHasEditor;
    }
}

void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // Text requests write into the host's buffer; without one there is nothing to do.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effClose: close(); return 0;
    case effOpen: open(); return 0;
    case effSetProgram:
        if (value >= 0 && value < numPrograms) {
            setProgram(static_cast<int32_t>(value));
        }
        return 0;
    case effGetProgram: return getProgram();
    case effSetProgramName:
        if (text != nullptr) {
            setProgramName(text);
        }
        return 0;
    case effGetProgramName:
        if (text != nullptr) {
            getProgramName(text);
        }
        return 0;
    case effGetParamLabel:
        if (text != nullptr) {
            getParameterLabel(index, text);
        }
        return 0;
    case effGetParamDisplay:
        if (text != nullptr) {
            getParameterDisplay(index, text);
        }
        return 0;
    case effGetParamName:
        if (text != nullptr) {
            getParameterName(index, text);
        }
        return 0;
    case effSetSampleRate: setSampleRate(opt); return 0;
    case effSetBlockSize: setBlockSize(static_cast<int32_t>(value)); return 0;
    case effMainsChanged:
        if (value == 0) {
            suspend();
        } else {
            resume();
        }
        return 0;
    case effEditGetRect:
        if (editor != nullptr && ptr != nullptr) {
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        }
        return 0;
    case effEditOpen: return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor != nullptr) {
            editor->close();
        }
        return 0;
    case effEditIdle:
        if (editor != nullptr) {
            editor->idle();
        }
        return 0;
    case effIdentify: return fourCC("NvEf");
    default: return 0;
    }
}

}  // namespace vst
