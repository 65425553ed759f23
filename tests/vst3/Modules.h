// Loading the modules under test the way hosts do: the VST 3 module through
// its exported entry points (dlopen or LoadLibrary), and the VST 2 module,
// whose output the VST 3 plug-in must equal, through its main entry.
#pragma once

#include "formats/vst2/aeffect.h"
#include "formats/vst3/vst3_interfaces.h"

#include <string>

namespace vst3test {

class Vst3Module {
public:
    // Loads the file and calls its load hook (ModuleEntry with the handle,
    // or InitDll); the error says what failed.
    bool load(const std::string& path, std::string& error);
    // The unload hook, then the file goes.
    ~Vst3Module();

    vst3::IPluginFactory* factory() const { return pluginFactory; }
    bool hasExitHook() const { return exitHook != nullptr; }

private:
    void* handle = nullptr;
    vst3::IPluginFactory* pluginFactory = nullptr;
    vst3::ExitModuleProc exitHook = nullptr;
};

class Vst2Module {
public:
    bool load(const std::string& path, std::string& error);
    ~Vst2Module();
    // A new instance, opened; null if the entry refuses.
    vst::AEffect* create() const;

private:
    void* handle = nullptr;
    vst::AEffect*(VST_CALL* entry)(vst::HostCallback) = nullptr;
};

}  // namespace vst3test
