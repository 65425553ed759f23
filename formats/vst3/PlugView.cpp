#include "formats/vst3/PlugView.h"

#include "formats/vst3/ViewTimer.h"
#include "formats/vst3/VocoderVst3.h"

#include <cstring>
#include <new>

namespace vst3 {
namespace {

// About 60 Hz: host changes show within a frame.
constexpr uint32_t kTickMs = 16;

#if defined(_WIN32)
constexpr const char* kOurPlatformType = kPlatformTypeHwnd;
#else
constexpr const char* kOurPlatformType = kPlatformTypeX11EmbedWindowId;
#endif

bool isOurPlatformType(FIDString type)
{
    return type != nullptr && std::strcmp(type, kOurPlatformType) == 0;
}

}  // namespace

PlugView* PlugView::create(VocoderVst3& plugin)
{
    try {
        auto editor = std::make_unique<editor::EditorView>(plugin);
        return new PlugView(plugin, std::move(editor));
    } catch (...) {
        return nullptr;
    }
}

PlugView::PlugView(VocoderVst3& pluginIn, std::unique_ptr<editor::EditorView> editorIn)
    : plugin(pluginIn), editor(std::move(editorIn))
{
    plugin.addRef();
}

PlugView::~PlugView()
{
    detach();
    editor.reset();
    plugin.release();
}

tresult PlugView::queryInterface(const TUID iid, void** object)
{
    if (object == nullptr) {
        return kInvalidArgument;
    }
    *object = nullptr;
    if (iid == nullptr) {
        return kInvalidArgument;
    }
    if (kFUnknownIid.matches(iid) || kIPlugViewIid.matches(iid)) {
        *object = static_cast<IPlugView*>(this);
    } else if (kIPlugViewContentScaleSupportIid.matches(iid)) {
        *object = static_cast<IPlugViewContentScaleSupport*>(this);
    } else if (kITimerHandlerIid.matches(iid)) {
        *object = static_cast<ITimerHandler*>(this);
    } else if (kIEventHandlerIid.matches(iid)) {
        *object = static_cast<IEventHandler*>(this);
    } else {
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

uint32_t PlugView::addRef()
{
    return references.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t PlugView::release()
{
    const uint32_t left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

tresult PlugView::isPlatformTypeSupported(FIDString type)
{
    return isOurPlatformType(type) ? kResultTrue : kResultFalse;
}

tresult PlugView::attached(void* parent, FIDString type)
{
    if (parent == nullptr || !isOurPlatformType(type)) {
        return kInvalidArgument;
    }
    detach();
    // The window is made here; a failure to get memory for it is a refusal,
    // never an exception into the host.
    try {
        return openEditor(parent) ? kResultOk : kResultFalse;
    } catch (...) {
        detach();
        return kResultFalse;
    }
}

bool PlugView::openEditor(void* parent)
{
#if defined(_WIN32)
    // The host's message loop serves the window; our timer shows its changes.
    if (!editor->open(parent, editor::WindowOptions{true})) {
        return false;
    }
    isAttached = true;
    platformTimer = startViewTimer(*this, kTickMs);
#else
    // With the host's run loop (and a timer in it) the window is served by
    // the loop alone; without, the editor serves it on a thread of its own.
    // The timer's ticks before the window exists do nothing.
    void* loop = nullptr;
    if (frame != nullptr && frame->queryInterface(kIRunLoopIid.bytes, &loop) == kResultOk && loop != nullptr) {
        runLoop = static_cast<IRunLoop*>(loop);
        timerRegistered = runLoop->registerTimer(static_cast<ITimerHandler*>(this), kTickMs) == kResultOk;
    }
    if (!editor->open(parent, editor::WindowOptions{timerRegistered})) {
        detach();
        return false;
    }
    isAttached = true;
    const int fd = editor->connectionFd();
    descriptorRegistered =
        timerRegistered && fd >= 0 && runLoop->registerEventHandler(static_cast<IEventHandler*>(this), fd) == kResultOk;
#endif
    return true;
}

tresult PlugView::removed()
{
    detach();
    return kResultOk;
}

// Unhooks the view from the host's loop before the window goes, so no tick
// reaches a closed editor.
void PlugView::detach()
{
    if (runLoop != nullptr) {
        if (timerRegistered) {
            runLoop->unregisterTimer(static_cast<ITimerHandler*>(this));
        }
        if (descriptorRegistered) {
            runLoop->unregisterEventHandler(static_cast<IEventHandler*>(this));
        }
        runLoop->release();
        runLoop = nullptr;
    }
    timerRegistered = false;
    descriptorRegistered = false;
    stopViewTimer(platformTimer);
    platformTimer = 0;
    if (isAttached) {
        editor->close();
        isAttached = false;
    }
}

tresult PlugView::onWheel(float)
{
    return kResultFalse;
}

tresult PlugView::onKeyDown(TChar, int16_t, int16_t)
{
    return kResultFalse;
}

tresult PlugView::onKeyUp(TChar, int16_t, int16_t)
{
    return kResultFalse;
}

tresult PlugView::getSize(ViewRect* size)
{
    if (size == nullptr) {
        return kInvalidArgument;
    }
    *size = ViewRect{0, 0, editor->getDeviceWidth(), editor->getDeviceHeight()};
    return kResultOk;
}

tresult PlugView::onSize(ViewRect* newSize)
{
    return newSize != nullptr ? kResultOk : kInvalidArgument;
}

tresult PlugView::onFocus(TBool)
{
    return kResultOk;
}

tresult PlugView::setFrame(IPlugFrame* newFrame)
{
    frame = newFrame;
    return kResultOk;
}

tresult PlugView::canResize()
{
    return kResultFalse;
}

tresult PlugView::checkSizeConstraint(ViewRect* rect)
{
    if (rect == nullptr) {
        return kInvalidArgument;
    }
    rect->right = rect->left + editor->getDeviceWidth();
    rect->bottom = rect->top + editor->getDeviceHeight();
    return kResultTrue;
}

tresult PlugView::setContentScaleFactor(float factor)
{
    if (editor->setScale(factor) && isAttached && frame != nullptr) {
        ViewRect size{0, 0, editor->getDeviceWidth(), editor->getDeviceHeight()};
        frame->resizeView(static_cast<IPlugView*>(this), &size);
    }
    return kResultTrue;
}

void PlugView::onTimer()
{
    tick();
}

void PlugView::onFDIsSet(FileDescriptor)
{
    tick();
}

void PlugView::tick()
{
    if (isAttached) {
        editor->idle();
    }
}

#if !defined(_WIN32)
// The host's run loop stands in for a timer of ours.
uintptr_t startViewTimer(PlugView&, uint32_t)
{
    return 0;
}
void stopViewTimer(uintptr_t) {}
#endif

}  // namespace vst3
