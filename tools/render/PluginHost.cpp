#include "tools/render/PluginHost.h"

#include "tools/render/Errors.h"

#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace render {
namespace {

using EntryProc = vst::AEffect*(VST_CALL*)(vst::HostCallback);

AutomationRecord automationRecord;

// Called by the plug-in from any of its threads; answers the two requests this
// plug-in interface uses and 0 to everything else.
intptr_t VST_CALL hostCallback(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt)
{
    switch (opcode) {
    case vst::audioMasterVersion: return PluginHost::kHostVersion;
    case vst::audioMasterAutomate:
        automationRecord.lastIndex.store(index, std::memory_order_relaxed);
        automationRecord.lastValue.store(opt, std::memory_order_relaxed);
        automationRecord.count.fetch_add(1, std::memory_order_release);
        return 0;
    default: return 0;
    }
}

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw RenderError(path + ": " + why);
}

}  // namespace

PluginHost::PluginHost(const std::string& modulePath) : path(modulePath)
{
    // Without a slash dlopen would search the library path instead of the file.
    const std::string file = modulePath.find('/') == std::string::npos ? "./" + modulePath : modulePath;
    if (access(file.c_str(), F_OK) != 0) {
        fail(path, "no such module (give its path with --module PATH)");
    }
    library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        fail(path, std::string("cannot load the module (") + (why != nullptr ? why : "unknown") + ")");
    }
    void* symbol = dlsym(library, "VSTPluginMain");
    if (symbol == nullptr) {
        symbol = dlsym(library, "main");
    }
    if (symbol == nullptr) {
        dlclose(library);
        fail(path, "exports neither VSTPluginMain nor main");
    }
    EntryProc entry = nullptr;
    static_assert(sizeof entry == sizeof symbol, "function and object pointers differ in size");
    std::memcpy(&entry, &symbol, sizeof entry);
    effect = entry(hostCallback);
    if (effect == nullptr) {
        dlclose(library);
        fail(path, "the module's entry returned no plug-in");
    }
    const char* problem = nullptr;
    if (effect->magic != vst::kEffectMagic) {
        problem = "the module's entry returned no VST 2 descriptor";
    } else if (effect->numInputs != 2 || effect->numOutputs != 2) {
        problem = "the plug-in does not have two inputs and two outputs";
    } else if (effect->dispatcher == nullptr || effect->process == nullptr || effect->setParameter == nullptr ||
               effect->getParameter == nullptr) {
        problem = "the plug-in's descriptor lacks an entry";
    }
    if (problem != nullptr) {
        if (effect->magic == vst::kEffectMagic && effect->dispatcher != nullptr) {
            dispatch(vst::effClose);
        }
        dlclose(library);
        fail(path, problem);
    }
}

// The module stays loaded until the process ends. Unloading gains nothing in a
// one-shot tool, and a module with its own static C++ runtime leaves that
// runtime's emergency exception pool (71 KB) behind at every unload.
PluginHost::~PluginHost()
{
    close();
}

intptr_t PluginHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

void PluginHost::open(double sampleRateHz, int32_t maxBlockFrames)
{
    dispatch(vst::effOpen);
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRateHz));
    dispatch(vst::effSetBlockSize, 0, maxBlockFrames);
}

void PluginHost::resume()
{
    dispatch(vst::effMainsChanged, 0, 1);
}

void PluginHost::suspend()
{
    dispatch(vst::effMainsChanged, 0, 0);
}

void PluginHost::close()
{
    if (effect != nullptr) {
        dispatch(vst::effClose);
        effect = nullptr;
    }
}

bool PluginHost::canReplace() const
{
    return (effect->flags & vst::effFlagsCanReplacing) != 0 && effect->processReplacing != nullptr;
}

void PluginHost::setParameter(int32_t index, float value)
{
    effect->setParameter(effect, index, value);
}

float PluginHost::getParameter(int32_t index)
{
    return effect->getParameter(effect, index);
}

std::string PluginHost::text(int32_t opcode, int32_t index)
{
    // Far more room than the interface's 8 bytes, so a module that writes past
    // its limit is still read safely; the last byte always ends the text.
    char buffer[256] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string PluginHost::parameterName(int32_t index)
{
    return text(vst::effGetParamName, index);
}

std::string PluginHost::parameterDisplay(int32_t index)
{
    return text(vst::effGetParamDisplay, index);
}

void PluginHost::process(float* const inputs[2], float* const outputs[2], int32_t frames, bool accumulate)
{
    float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    if (accumulate) {
        effect->process(effect, in, out, frames);
    } else {
        effect->processReplacing(effect, in, out, frames);
    }
}

const AutomationRecord& PluginHost::automation()
{
    return automationRecord;
}

std::string defaultModulePath()
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return "vocoder.so";
    }
    std::string folder(self, static_cast<std::size_t>(length));
    const auto slash = folder.rfind('/');
    return folder.substr(0, slash + 1) + "vocoder.so";
}

}  // namespace render
