// The module's exported entry. Hosts look up VSTPluginMain; older ones main.
// Both names are this one function (test programs linking the entry, which
// have a main of their own, build it without the alias).
#include "formats/vst2/VocoderPlugin.h"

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
    // No exception may cross into the host: a plug-in that cannot be built
    // (out of memory) is no plug-in, and what was built of it is released.
    try {
        return (new vst::VocoderPlugin(host))->getAeffect();
    } catch (...) {
        return nullptr;
    }
}

#if !defined(_WIN32) && !defined(VOCODER_ENTRY_WITHOUT_MAIN)
// "main" cannot be declared as such in C++; the assembler name gives the
// exported alias (the Windows module names it in its .def file instead).
extern "C" VOCODER_EXPORT vst::AEffect* VST_CALL vstLegacyMain(vst::HostCallback host) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
