// The LV2 binary interface between a host and the two modules of the bundle
// (the plug-in's DSP module and its UI module): the descriptor layouts, the
// feature record, the UI extension records and the URIs they are named by.
// Written from the published interface; this is the only file that knows it.
// Every structure is a plain C layout that hosts compiled by any compiler
// read, so the layouts are pinned below for 32- and 64-bit builds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv2 {

// --- core --------------------------------------------------------------------

using Handle = void*;

// One feature the host offers: its URI and whatever record the URI names.
// Hosts pass a null-terminated array of pointers to these.
struct Feature {
    const char* uri;
    void* data;
};

struct Descriptor {
    const char* uri;
    Handle (*instantiate)(const Descriptor* descriptor, double sampleRateHz, const char* bundlePath,
                          const Feature* const* features);
    void (*connectPort)(Handle instance, uint32_t port, void* dataLocation);
    void (*activate)(Handle instance);
    void (*run)(Handle instance, uint32_t sampleCount);
    void (*deactivate)(Handle instance);
    void (*cleanup)(Handle instance);
    const void* (*extensionData)(const char* uri);
};

// The DSP module's one export.
using DescriptorFunction = const Descriptor* (*)(uint32_t index);
constexpr const char* kDescriptorSymbol = "lv2_descriptor";

// --- ui ----------------------------------------------------------------------

using UiHandle = void*;
using UiController = void*;
using UiWidget = void*;
using UiFeatureHandle = void*;

// Protocol 0 in a write or a port event: the buffer is one float, a control
// port's value.
constexpr uint32_t kFloatProtocol = 0;

using UiWriteFunction = void (*)(UiController controller, uint32_t portIndex, uint32_t bufferSize,
                                 uint32_t portProtocol, const void* buffer);

struct UiDescriptor {
    const char* uri;
    UiHandle (*instantiate)(const UiDescriptor* descriptor, const char* pluginUri, const char* bundlePath,
                            UiWriteFunction writeFunction, UiController controller, UiWidget* widget,
                            const Feature* const* features);
    void (*cleanup)(UiHandle ui);
    void (*portEvent)(UiHandle ui, uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer);
    const void* (*extensionData)(const char* uri);
};

// ui:resize, offered by the host as a feature: the UI asks for its size.
struct UiResize {
    UiFeatureHandle handle;
    int (*uiResize)(UiFeatureHandle handle, int width, int height);
};

// ui:idleInterface, offered by the UI as extension data: the host calls idle
// on its UI thread, often; non-zero means the UI has closed.
struct UiIdleInterface {
    int (*idle)(UiHandle ui);
};

// ui:touch, offered by the host as a feature: a gesture on a port begins
// (grabbed) and ends.
struct UiTouch {
    UiFeatureHandle handle;
    void (*touch)(UiFeatureHandle handle, uint32_t portIndex, bool grabbed);
};

// urid:map, offered by the host as a feature: a URI's number in this host.
using Urid = uint32_t;
struct UridMap {
    void* handle;
    Urid (*map)(void* handle, const char* uri);
};

// One option in the null-terminated array (key 0, value null) the host passes
// as the opts:options feature: ui:scaleFactor among them, a float.
struct OptionsOption {
    uint32_t context;
    uint32_t subject;
    Urid key;
    uint32_t size;
    Urid type;
    const void* value;
};

// The UI module's one export.
using UiDescriptorFunction = const UiDescriptor* (*)(uint32_t index);
constexpr const char* kUiDescriptorSymbol = "lv2ui_descriptor";

// --- URIs --------------------------------------------------------------------

#define LV2_ABI_CORE_PREFIX "http://lv2plug.in/ns/lv2core#"
#define LV2_ABI_UI_PREFIX "http://lv2plug.in/ns/extensions/ui#"
constexpr const char* kHardRtCapableUri = LV2_ABI_CORE_PREFIX "hardRTCapable";
constexpr const char* kUiParentUri = LV2_ABI_UI_PREFIX "parent";
constexpr const char* kUiResizeUri = LV2_ABI_UI_PREFIX "resize";
constexpr const char* kUiIdleInterfaceUri = LV2_ABI_UI_PREFIX "idleInterface";
constexpr const char* kUiTouchUri = LV2_ABI_UI_PREFIX "touch";
constexpr const char* kUiX11Uri = LV2_ABI_UI_PREFIX "X11UI";
constexpr const char* kUiScaleFactorUri = LV2_ABI_UI_PREFIX "scaleFactor";
constexpr const char* kUridMapUri = "http://lv2plug.in/ns/ext/urid#map";
constexpr const char* kOptionsUri = "http://lv2plug.in/ns/ext/options#options";
constexpr const char* kAtomFloatUri = "http://lv2plug.in/ns/ext/atom#Float";
#undef LV2_ABI_CORE_PREFIX
#undef LV2_ABI_UI_PREFIX

// --- layouts -----------------------------------------------------------------

// A function pointer and a data pointer have the size of a pointer on every
// target we build; the records are then sequences of pointer-sized slots.
constexpr std::size_t kSlot = sizeof(void*);
static_assert(sizeof(void (*)()) == kSlot, "function and data pointers differ in size");
static_assert(sizeof(bool) == 1, "ui:touch passes a one-byte C bool");

static_assert(sizeof(Feature) == 2 * kSlot && offsetof(Feature, data) == kSlot, "Feature layout");
static_assert(sizeof(Descriptor) == 8 * kSlot, "Descriptor: URI and seven functions");
static_assert(offsetof(Descriptor, instantiate) == 1 * kSlot && offsetof(Descriptor, connectPort) == 2 * kSlot &&
                  offsetof(Descriptor, activate) == 3 * kSlot && offsetof(Descriptor, run) == 4 * kSlot &&
                  offsetof(Descriptor, deactivate) == 5 * kSlot && offsetof(Descriptor, cleanup) == 6 * kSlot &&
                  offsetof(Descriptor, extensionData) == 7 * kSlot,
              "Descriptor order");
static_assert(sizeof(UiDescriptor) == 5 * kSlot, "UiDescriptor: URI and four functions");
static_assert(offsetof(UiDescriptor, instantiate) == 1 * kSlot && offsetof(UiDescriptor, cleanup) == 2 * kSlot &&
                  offsetof(UiDescriptor, portEvent) == 3 * kSlot && offsetof(UiDescriptor, extensionData) == 4 * kSlot,
              "UiDescriptor order");
static_assert(sizeof(UiResize) == 2 * kSlot && offsetof(UiResize, uiResize) == kSlot, "UiResize layout");
static_assert(sizeof(UiIdleInterface) == kSlot, "UiIdleInterface layout");
static_assert(sizeof(UiTouch) == 2 * kSlot && offsetof(UiTouch, touch) == kSlot, "UiTouch layout");
static_assert(sizeof(UridMap) == 2 * kSlot && offsetof(UridMap, map) == kSlot, "UridMap layout");
static_assert(offsetof(OptionsOption, key) == 8 && offsetof(OptionsOption, type) == 16 &&
                  offsetof(OptionsOption, value) == (kSlot == 8 ? 24 : 20) &&
                  sizeof(OptionsOption) == (kSlot == 8 ? 32 : 24),
              "OptionsOption layout");
#if INTPTR_MAX == INT64_MAX
static_assert(sizeof(Descriptor) == 64 && sizeof(UiDescriptor) == 40 && sizeof(Feature) == 16, "64-bit sizes");
#else
static_assert(sizeof(Descriptor) == 32 && sizeof(UiDescriptor) == 20 && sizeof(Feature) == 8, "32-bit sizes");
#endif

}  // namespace lv2
