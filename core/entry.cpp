// The module's exported entry. Hosts look up VSTPluginMain; older ones main.
// Both names are this one function.
#include "core/VocoderPlugin.h"

#include <new>

#if defined(_WIN32)
#define VOCODER_EXPORT
#else
#define VOCODER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VOCODER_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host)
{
    if (host == nullptr || host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    auto* plugin = new (std::nothrow) core::VocoderPlugin(host);
    return plugin != nullptr ? plugin->getAeffect() : nullptr;
}

#if !defined(_WIN32)
// "main" cannot be declared as such in C++; the assembler name gives the
// exported alias (the Windows module names it in its .def file instead).
extern "C" VOCODER_EXPORT vst::AEffect* VST_CALL vstLegacyMain(vst::HostCallback host) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
