// The editor as a VST 3 view: the format-neutral editor in the host's window
// (an X11 window id on Linux, an HWND on Windows), served on the host's GUI
// thread. On Linux the host's run loop, which the frame offers, calls the
// view's timer and its connection's descriptor handler; a host without one
// leaves the editor to its own fallback thread. On Windows the host's message
// loop serves the window and a thread timer of ours shows the host's changes.
#pragma once

#include "editor/EditorView.h"
#include "formats/vst3/vst3_interfaces.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vst3 {

class VocoderVst3;

class PlugView final : public IPlugView,
                       public IPlugViewContentScaleSupport,
                       public ITimerHandler,
                       public IEventHandler {
public:
    // Host's GUI thread: the view of the plug-in, holding a reference to it;
    // null when there is no memory for it. The reference count starts at 1.
    static PlugView* create(VocoderVst3& plugin);
    PlugView(const PlugView&) = delete;
    PlugView& operator=(const PlugView&) = delete;

    // Any thread.
    tresult VST3_CALL queryInterface(const TUID iid, void** object) override;
    uint32_t VST3_CALL addRef() override;
    uint32_t VST3_CALL release() override;

    // Host's GUI thread, as everything below.
    tresult VST3_CALL isPlatformTypeSupported(FIDString type) override;
    // Opens the editor in parent; a view already attached is removed first.
    tresult VST3_CALL attached(void* parent, FIDString type) override;
    tresult VST3_CALL removed() override;
    tresult VST3_CALL onWheel(float distance) override;
    tresult VST3_CALL onKeyDown(TChar key, int16_t keyCode, int16_t modifiers) override;
    tresult VST3_CALL onKeyUp(TChar key, int16_t keyCode, int16_t modifiers) override;
    // In device pixels: 790 x 550 at scale 1, 1580 x 1100 at scale 2.
    tresult VST3_CALL getSize(ViewRect* size) override;
    tresult VST3_CALL onSize(ViewRect* newSize) override;
    tresult VST3_CALL onFocus(TBool state) override;
    tresult VST3_CALL setFrame(IPlugFrame* frame) override;
    // The artwork is drawn at one size: the view cannot be resized.
    tresult VST3_CALL canResize() override;
    tresult VST3_CALL checkSizeConstraint(ViewRect* rect) override;
    // The host's factor, rounded to scale 1 or 2 (below 1.5: 1). An attached
    // view takes the new size at once and asks the frame to resize to it.
    tresult VST3_CALL setContentScaleFactor(float factor) override;

    // The run loop's calls: the editor shows the host's changes and serves
    // its window.
    void VST3_CALL onTimer() override;
    void VST3_CALL onFDIsSet(FileDescriptor fd) override;

    // Host's GUI thread: the platform timer's tick (Windows).
    void tick();

private:
    PlugView(VocoderVst3& plugin, std::unique_ptr<editor::EditorView> editor);
    ~PlugView();
    // The window in parent, hooked to whatever serves it; false if refused.
    bool openEditor(void* parent);
    void detach();

    std::atomic<uint32_t> references{1};
    VocoderVst3& plugin;
    std::unique_ptr<editor::EditorView> editor;
    IPlugFrame* frame = nullptr;  // the host's; not counted, as the interface has it
    IRunLoop* runLoop = nullptr;  // counted while attached
    bool timerRegistered = false;
    bool descriptorRegistered = false;
    uintptr_t platformTimer = 0;
    bool isAttached = false;
};

}  // namespace vst3
