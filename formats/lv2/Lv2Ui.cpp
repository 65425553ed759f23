// The UI module's face: the editor as an LV2 X11 UI. The editor opens as a
// child of the window the host passes (ui:parent), asks for its size
// (ui:resize) at the scale the host's ui:scaleFactor option asks for (1 or 2,
// the nearer), is served by the host's calls to idle (ui:idleInterface), and
// reaches the plug-in only through the host: a moved control is a float
// written to its control port (write_function), inside ui:touch gestures when
// the host offers them, and what the host reports of any port (port_event)
// is what the editor shows and what the collective actions start from. No
// instance access: the UI works when the host runs it apart from the DSP.
//
// Threads: every function here runs on the host's UI thread.
#include "formats/lv2/Lv2Ports.h"
#include "formats/lv2/lv2_abi.h"

#include "core/Parameters.h"
#include "editor/Controller.h"
#include "editor/EditorView.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace lv2face {
namespace {

const void* findFeature(const lv2::Feature* const* features, const char* uri)
{
    if (features == nullptr) {
        return nullptr;
    }
    for (const lv2::Feature* const* f = features; *f != nullptr; ++f) {
        if ((*f)->uri != nullptr && std::strcmp((*f)->uri, uri) == 0) {
            return (*f)->data;
        }
    }
    return nullptr;
}

// ui:scaleFactor among the host's options (the host's URID map names the
// key and the float type); 0 when the host gives none. At most kMaxOptions
// are read, in case a host's array has no end.
double hostScaleFactor(const lv2::Feature* const* features)
{
    constexpr int kMaxOptions = 1024;
    const auto* map = static_cast<const lv2::UridMap*>(findFeature(features, lv2::kUridMapUri));
    const auto* options = static_cast<const lv2::OptionsOption*>(findFeature(features, lv2::kOptionsUri));
    if (map == nullptr || map->map == nullptr || options == nullptr) {
        return 0.0;
    }
    const lv2::Urid key = map->map(map->handle, lv2::kUiScaleFactorUri);
    const lv2::Urid floatType = map->map(map->handle, lv2::kAtomFloatUri);
    for (int i = 0; i < kMaxOptions && (options[i].key != 0 || options[i].value != nullptr); ++i) {
        const lv2::OptionsOption& o = options[i];
        if (key != 0 && o.key == key && o.type == floatType && o.size == sizeof(float) && o.value != nullptr) {
            float factor = 0.0f;
            std::memcpy(&factor, o.value, sizeof(factor));
            return factor;
        }
    }
    return 0.0;
}

class Lv2Ui final : public editor::Controller {
public:
    Lv2Ui(lv2::UiWriteFunction writeIn, lv2::UiController hostIn, const lv2::UiTouch* touchIn)
        : write(writeIn), host(hostIn), touch(touchIn)
    {
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            told[i].store(core::defaultSetting(i), std::memory_order_relaxed);
        }
    }

    ~Lv2Ui()
    {
        if (view != nullptr) {
            view->close();
        }
    }

    // Opens the editor in parent at the host's scale factor (0: none given,
    // scale 1); false if the window system refuses.
    bool open(void* parent, double scaleFactor)
    {
        view = std::make_unique<editor::EditorView>(*this);
        if (scaleFactor > 0.0) {
            view->setScale(scaleFactor);
        }
        // The host calls idle on its UI thread: no thread of the editor's own.
        editor::WindowOptions options;
        options.hostServes = true;
        return view->open(parent, options);
    }
    void* window() const { return view->nativeWindow(); }
    // The window's size in the host's pixels.
    int width() const { return view->getDeviceWidth(); }
    int height() const { return view->getDeviceHeight(); }
    void idle() { view->idle(); }

    // The host reports a port's value: control ports only, as one float.
    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        if (format != lv2::kFloatProtocol || size != sizeof(float) || buffer == nullptr || !isControlPort(port)) {
            return;
        }
        float value = 0.0f;
        std::memcpy(&value, buffer, sizeof(value));
        const int32_t index = parameterOfPort(port);
        if (grabbed[index].load(std::memory_order_relaxed)) {
            // The user holds this control: a host echoing the drag's earlier
            // writes back must not pull it away from under the pointer.
            return;
        }
        const int32_t setting = settingFromPortValue(core::addressOf(index).group, value);
        if (told[index].exchange(setting, std::memory_order_relaxed) != setting) {
            noteChange(index);
        }
    }

    // editor::Controller, on the UI thread.
    int32_t setting(int32_t index) const override
    {
        return core::isParameterIndex(index) ? told[index].load(std::memory_order_relaxed) : 0;
    }
    void beginGesture(int32_t index) override { grab(index, true); }
    void setSetting(int32_t index, int32_t setting) override
    {
        if (!core::isParameterIndex(index)) {
            return;
        }
        const int32_t clamped = core::clampSetting(core::addressOf(index).group, setting);
        told[index].store(clamped, std::memory_order_relaxed);
        noteChange(index);
        if (write != nullptr) {
            const float value = portValueFromSetting(clamped);
            write(host, portOfParameter(index), sizeof(value), lv2::kFloatProtocol, &value);
        }
    }
    void endGesture(int32_t index) override { grab(index, false); }
    uint32_t changeCount() const override { return changes.load(std::memory_order_acquire); }
    int32_t lastChangedBand() const override { return lastBand.load(std::memory_order_relaxed); }

private:
    void noteChange(int32_t index)
    {
        lastBand.store(core::addressOf(index).band, std::memory_order_relaxed);
        changes.fetch_add(1, std::memory_order_release);
    }
    void grab(int32_t index, bool on)
    {
        if (!core::isParameterIndex(index)) {
            return;
        }
        grabbed[index].store(on, std::memory_order_relaxed);
        if (touch != nullptr && touch->touch != nullptr) {
            touch->touch(touch->handle, portOfParameter(index), on);
        }
    }

    const lv2::UiWriteFunction write;
    const lv2::UiController host;
    const lv2::UiTouch* const touch;
    // What the host last told of each port, or what the editor last wrote.
    // Atomic, like the change count: a host that reports ports from another
    // thread than the one serving the window races with no paint.
    std::atomic<int32_t> told[core::kNumParams];
    // The controls inside a gesture of the editor's.
    std::atomic<bool> grabbed[core::kNumParams] = {};
    std::atomic<uint32_t> changes{0};
    std::atomic<int32_t> lastBand{-1};
    std::unique_ptr<editor::EditorView> view;
};

lv2::UiHandle instantiate(const lv2::UiDescriptor*, const char* pluginUri, const char*,
                          lv2::UiWriteFunction writeFunction, lv2::UiController controller, lv2::UiWidget* widget,
                          const lv2::Feature* const* features)
{
    // Only our plug-in's ports are known here; and without a parent window
    // there is nowhere to open (the editor makes no top-level window of its own).
    void* const parent = const_cast<void*>(findFeature(features, lv2::kUiParentUri));
    if (pluginUri == nullptr || std::strcmp(pluginUri, kPluginUri) != 0 || parent == nullptr) {
        return nullptr;
    }
    const auto* touch = static_cast<const lv2::UiTouch*>(findFeature(features, lv2::kUiTouchUri));
    const auto* resize = static_cast<const lv2::UiResize*>(findFeature(features, lv2::kUiResizeUri));
    try {
        auto ui = std::make_unique<Lv2Ui>(writeFunction, controller, touch);
        if (!ui->open(parent, hostScaleFactor(features))) {
            return nullptr;
        }
        if (widget != nullptr) {
            *widget = ui->window();
        }
        if (resize != nullptr && resize->uiResize != nullptr) {
            resize->uiResize(resize->handle, ui->width(), ui->height());
        }
        return ui.release();
    } catch (...) {
        return nullptr;  // no memory: the host sees no UI, never an exception
    }
}

void cleanup(lv2::UiHandle ui)
{
    delete static_cast<Lv2Ui*>(ui);
}

void portEvent(lv2::UiHandle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    if (ui != nullptr) {
        static_cast<Lv2Ui*>(ui)->portEvent(port, size, format, buffer);
    }
}

int idle(lv2::UiHandle ui)
{
    if (ui != nullptr) {
        static_cast<Lv2Ui*>(ui)->idle();
    }
    return 0;
}

constexpr lv2::UiIdleInterface kIdleInterface = {idle};

const void* extensionData(const char* uri)
{
    if (uri != nullptr && std::strcmp(uri, lv2::kUiIdleInterfaceUri) == 0) {
        return &kIdleInterface;
    }
    return nullptr;
}

constexpr lv2::UiDescriptor kUiDescriptor = {kUiUri, instantiate, cleanup, portEvent, extensionData};

}  // namespace
}  // namespace lv2face

// The module's one export.
extern "C" __attribute__((visibility("default"))) const lv2::UiDescriptor* lv2ui_descriptor(uint32_t index)
{
    return index == 0 ? &lv2face::kUiDescriptor : nullptr;
}
