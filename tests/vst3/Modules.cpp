#include "tests/vst3/Modules.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst3test {
namespace {

#if defined(_WIN32)
void* openLibrary(const std::string& path)
{
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
}
void* symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}
std::string lastError()
{
    return "error " + std::to_string(GetLastError());
}
#else
void* openLibrary(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* symbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}
// The modules link their C++ runtime statically; unloading one leaves the
// runtime's emergency exception pool behind, which the leak checker of the
// sanitizer builds reports. The host keeps the modules loaded, as many do.
void closeLibrary(void*) {}
std::string lastError()
{
    const char* e = dlerror();
    return e != nullptr ? e : "unknown error";
}
#endif

template <class F>
F as(void* p)
{
    return reinterpret_cast<F>(reinterpret_cast<uintptr_t>(p));
}

intptr_t VST_CALL vst2Host(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

}  // namespace

bool Vst3Module::load(const std::string& path, std::string& error)
{
    handle = openLibrary(path);
    if (handle == nullptr) {
        error = "cannot load " + path + ": " + lastError();
        return false;
    }
#if defined(_WIN32)
    auto init = as<vst3::InitModuleProc>(symbol(handle, "InitDll"));
    exitHook = as<vst3::ExitModuleProc>(symbol(handle, "ExitDll"));
    const bool entered = init != nullptr && init();
    const char* hooks = "InitDll/ExitDll";
#else
    auto init = as<vst3::InitModuleProc>(symbol(handle, "ModuleEntry"));
    exitHook = as<vst3::ExitModuleProc>(symbol(handle, "ModuleExit"));
    const bool entered = init != nullptr && init(handle);
    const char* hooks = "ModuleEntry/ModuleExit";
#endif
    if (!entered || exitHook == nullptr) {
        error = std::string("the module's ") + hooks + " are missing or refuse";
        return false;
    }
    auto get = as<vst3::GetFactoryProc>(symbol(handle, "GetPluginFactory"));
    pluginFactory = get != nullptr ? get() : nullptr;
    if (pluginFactory == nullptr) {
        error = "GetPluginFactory is missing or gives no factory";
        return false;
    }
    return true;
}

Vst3Module::~Vst3Module()
{
    if (pluginFactory != nullptr) {
        pluginFactory->release();
    }
    if (exitHook != nullptr) {
        exitHook();
    }
    if (handle != nullptr) {
        closeLibrary(handle);
    }
}

bool Vst2Module::load(const std::string& path, std::string& error)
{
    handle = openLibrary(path);
    if (handle == nullptr) {
        error = "cannot load " + path + ": " + lastError();
        return false;
    }
    entry = as<vst::AEffect*(VST_CALL*)(vst::HostCallback)>(symbol(handle, "VSTPluginMain"));
    if (entry == nullptr) {
        error = "VSTPluginMain is missing";
        return false;
    }
    return true;
}

Vst2Module::~Vst2Module()
{
    if (handle != nullptr) {
        closeLibrary(handle);
    }
}

vst::AEffect* Vst2Module::create() const
{
    vst::AEffect* effect = entry(vst2Host);
    if (effect != nullptr) {
        effect->dispatcher(effect, vst::effOpen, 0, 0, nullptr, 0.0f);
    }
    return effect;
}

}  // namespace vst3test
