// The module's one export, clap_entry: the entry's init and deinit, and the
// plug-in factory with its one descriptor.
#include "formats/clap/ClapVocoder.h"

#include <atomic>
#include <cstring>
#include <new>

#if defined(_WIN32)
#define VOCODER_CLAP_EXPORT __declspec(dllexport)
#else
#define VOCODER_CLAP_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Host's main thread, though a host may load the module from several
// threads' plug-in scans: init and deinit are counted, and the factory
// creates plug-ins only between the first init and the last deinit.
std::atomic<int32_t> initCount{0};

bool entryInit(const char* pluginPath)
{
    if (pluginPath == nullptr) {
        return false;
    }
    initCount.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void entryDeinit()
{
    int32_t count = initCount.load(std::memory_order_acquire);
    // A deinit without its init does nothing.
    while (count > 0 && !initCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel)) {
    }
}

uint32_t factoryCount(const clap::PluginFactory*)
{
    return 1;
}

const clap::PluginDescriptor* factoryDescriptor(const clap::PluginFactory*, uint32_t index)
{
    return index == 0 ? &clapface::vocoderDescriptor() : nullptr;
}

// Main thread. The plug-in calls nothing of the host before its init.
const clap::Plugin* factoryCreate(const clap::PluginFactory*, const clap::Host* host, const char* pluginId)
{
    if (initCount.load(std::memory_order_acquire) <= 0 || host == nullptr || pluginId == nullptr ||
        std::strcmp(pluginId, clapface::vocoderDescriptor().id) != 0) {
        return nullptr;
    }
    // Hosts from 1.0 on speak this interface.
    if (host->clapVersion.major < 1) {
        return nullptr;
    }
    // No exception crosses into the host: without memory it gets no plug-in.
    try {
        return (new clapface::ClapVocoder(&clapface::vocoderDescriptor(), host))->plugin();
    } catch (...) {
        return nullptr;
    }
}

const clap::PluginFactory kFactory = {factoryCount, factoryDescriptor, factoryCreate};

const void* entryFactory(const char* factoryId)
{
    if (factoryId == nullptr || std::strcmp(factoryId, clap::kPluginFactoryId) != 0) {
        return nullptr;
    }
    return &kFactory;
}

}  // namespace

extern "C" VOCODER_CLAP_EXPORT const clap::PluginEntry clap_entry = {clap::kVersion, entryInit, entryDeinit,
                                                                     entryFactory};
