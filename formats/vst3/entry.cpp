// The module's factory and its exported entry points: GetPluginFactory on
// every platform, ModuleEntry/ModuleExit on Linux, InitDll/ExitDll on Windows.
// The factory is one static object that lives as long as the module; it
// offers one class, the vocoder's processor (which is its controller too).
#include "formats/vst3/Utf16.h"
#include "formats/vst3/VocoderVst3.h"

#include <atomic>
#include <new>

#if defined(_WIN32)
#define VST3_EXPORT
#else
#define VST3_EXPORT __attribute__((visibility("default")))
#endif

namespace vst3 {
namespace {

constexpr const char* kVendor = "Vocoder Project";
constexpr const char* kUrl = "https://vocoder.invalid/";
constexpr const char* kClassName = "Vocoder";
// Hosts file the plug-in by the first entry (an effect) and the rest.
constexpr const char* kSubCategories = "Fx|Filter";
constexpr const char* kVersion = "1.0.0";

class Factory final : public IPluginFactory3 {
public:
    // Any thread: the factory is not reference counted; it is the module's.
    tresult VST3_CALL queryInterface(const TUID iid, void** object) override
    {
        if (object == nullptr) {
            return kInvalidArgument;
        }
        *object = nullptr;
        if (iid == nullptr) {
            return kInvalidArgument;
        }
        if (kFUnknownIid.matches(iid) || kIPluginFactoryIid.matches(iid) || kIPluginFactory2Iid.matches(iid) ||
            kIPluginFactory3Iid.matches(iid)) {
            *object = static_cast<IPluginFactory3*>(this);
            return kResultOk;
        }
        return kNoInterface;
    }
    uint32_t VST3_CALL addRef() override { return 1; }
    uint32_t VST3_CALL release() override { return 1; }

    tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) override
    {
        if (info == nullptr) {
            return kInvalidArgument;
        }
        copyText(kVendor, info->vendor, sizeof info->vendor);
        copyText(kUrl, info->url, sizeof info->url);
        copyText("", info->email, sizeof info->email);
        info->flags = kFactoryUnicode;
        return kResultOk;
    }

    int32_t VST3_CALL countClasses() override { return 1; }

    tresult VST3_CALL getClassInfo(int32_t index, PClassInfo* info) override
    {
        if (index != 0 || info == nullptr) {
            return kInvalidArgument;
        }
        std::memcpy(info->cid, kProcessorClassId.bytes, sizeof info->cid);
        info->cardinality = kManyInstances;
        copyText(kVstAudioEffectClass, info->category, sizeof info->category);
        copyText(kClassName, info->name, sizeof info->name);
        return kResultOk;
    }

    tresult VST3_CALL getClassInfo2(int32_t index, PClassInfo2* info) override
    {
        if (index != 0 || info == nullptr) {
            return kInvalidArgument;
        }
        std::memcpy(info->cid, kProcessorClassId.bytes, sizeof info->cid);
        info->cardinality = kManyInstances;
        copyText(kVstAudioEffectClass, info->category, sizeof info->category);
        copyText(kClassName, info->name, sizeof info->name);
        // Not distributable: processor and controller are one object.
        info->classFlags = 0;
        copyText(kSubCategories, info->subCategories, sizeof info->subCategories);
        copyText(kVendor, info->vendor, sizeof info->vendor);
        copyText(kVersion, info->version, sizeof info->version);
        copyText(kVstVersionString, info->sdkVersion, sizeof info->sdkVersion);
        return kResultOk;
    }

    tresult VST3_CALL getClassInfoUnicode(int32_t index, PClassInfoW* info) override
    {
        if (index != 0 || info == nullptr) {
            return kInvalidArgument;
        }
        std::memcpy(info->cid, kProcessorClassId.bytes, sizeof info->cid);
        info->cardinality = kManyInstances;
        copyText(kVstAudioEffectClass, info->category, sizeof info->category);
        toUtf16(kClassName, info->name, kNameSize);
        info->classFlags = 0;
        copyText(kSubCategories, info->subCategories, sizeof info->subCategories);
        toUtf16(kVendor, info->vendor, kNameSize);
        toUtf16(kVersion, info->version, kNameSize);
        toUtf16(kVstVersionString, info->sdkVersion, kNameSize);
        return kResultOk;
    }

    tresult VST3_CALL setHostContext(FUnknown*) override { return kResultOk; }

    // Host's GUI thread. The object is asked for by any interface it has;
    // a plug-in that cannot be created (no memory) is a null answer.
    tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** object) override
    {
        if (object == nullptr) {
            return kInvalidArgument;
        }
        *object = nullptr;
        if (cid == nullptr || iid == nullptr || !kProcessorClassId.matches(cid)) {
            return kInvalidArgument;
        }
        VocoderVst3* plugin = nullptr;
        try {
            plugin = new VocoderVst3();
        } catch (...) {
            return kOutOfMemory;
        }
        const tresult result = plugin->queryInterface(iid, object);
        plugin->release();
        return result;
    }
};

Factory factory;

}  // namespace
}  // namespace vst3

extern "C" {

VST3_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory()
{
    return &vst3::factory;
}

#if defined(_WIN32)
VST3_EXPORT bool InitDll()
{
    return true;
}
VST3_EXPORT bool ExitDll()
{
    return true;
}
#else
// The loader's thread. Nothing to set up: the factory is static.
VST3_EXPORT bool ModuleEntry(void*)
{
    return true;
}
VST3_EXPORT bool ModuleExit()
{
    return true;
}
#endif
}
