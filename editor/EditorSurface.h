// A widget tree shown in a child window of the host's window: reports its
// size, gives the tree a window, turns the window's pointer input into widget
// events, and runs the deferred redraw: any number of widget changes between
// two paint passes post one redraw request. The window backends talk to this.
#pragma once

#include "editor/platform/EditorWindow.h"
#include "gui/TopContainer.h"
#include "gui/Widget.h"

#include <atomic>
#include <memory>

namespace gui {
class DeviceContext;
}

namespace editor {

class EditorSurface {
public:
    // Thread that builds the plug-in. Attaches top, if given, which lays out
    // its children for width x height. The surface does not own top.
    EditorSurface(gui::TopContainer* top, int32_t width, int32_t height,
                  const WindowSystem& system = nativeWindowSystem());
    // Destroys a window still open, so no message can reach a deleted surface.
    virtual ~EditorSurface();
    EditorSurface(const EditorSurface&) = delete;
    EditorSurface& operator=(const EditorSurface&) = delete;

    // Host's GUI thread. A window still open from an earlier open is
    // destroyed first; false if the window system refuses.
    bool open(void* parentWindow, const WindowOptions& options = {});
    // Destroys the child window (and on X11 the editor's connection).
    virtual void close();
    // Whatever the window system does at idle (X11 serves its connection).
    virtual void idle();
    // Has the changed widgets painted (Win32: posts the redraw message).
    void update();
    bool isOpen() const { return window != nullptr; }
    // Host's GUI thread: shows or hides the open window in its parent; a new
    // window starts shown.
    void setVisible(bool visible)
    {
        if (window != nullptr) {
            window->setVisible(visible);
        }
    }
    // X11: the open window's connection for a host's run loop to watch
    // (readable: call idle); -1 while closed and on Win32.
    int connectionFd() const { return window != nullptr ? window->connectionFd() : -1; }
    // Host's GUI thread: the open window itself (X11: its window id; Win32: its
    // HWND), for a host that embeds it by handle (an LV2 UI's widget); null
    // while closed.
    void* nativeWindow() const { return window != nullptr ? window->handle() : nullptr; }

    // Any thread: a widget changed. Posts one redraw request when a window
    // exists and this call turned the pending flag from false to true.
    void childChanged();
    // The thread that serves the window: a paint pass is wanted.
    bool isRedrawPending() const { return redrawPending.load(std::memory_order_acquire) || hasUnshownChanges(); }

    // GUI thread: what the window backends call.
    void pointerEvent(int32_t type, int32_t x, int32_t y);
    // Background and every visible child (a system paint).
    void paintAll(gui::DeviceContext& dc);
    // Only the children marked dirty (the redraw request).
    void paintChanged(gui::DeviceContext& dc);
    // The window's new client size.
    void resized(int32_t newWidth, int32_t newHeight);
    // Any thread.
    // Any thread: the open window's device pixels per editor pixel (1 or 2);
    // widths, heights and pointer positions here are in editor pixels.
    int32_t getScale() const { return scale.load(std::memory_order_relaxed); }
    int32_t getWidth() const { return width.load(std::memory_order_relaxed); }
    int32_t getHeight() const { return height.load(std::memory_order_relaxed); }
    gui::TopContainer* getTop() const { return top; }

protected:
    // Before open: the tree to show (not owned).
    void attachTop(gui::TopContainer* tree);
    // The thread that serves the window, before each paint pass: what the
    // tree must show is brought up to date.
    virtual void beforePaint() {}
    // After a pointer event went to the tree.
    virtual void afterPointerEvent(int32_t) {}
    // Changes that a paint pass would show, beyond the widgets' own requests.
    virtual bool hasUnshownChanges() const { return false; }
    void destroyWindow();

private:
    struct Listener : gui::ChildListener {
        explicit Listener(EditorSurface& s) : surface(s) {}
        void childChanged(int32_t) override { surface.childChanged(); }
        EditorSurface& surface;
    };

    Listener listener{*this};
    const WindowSystem& windowSystem;
    // GUI thread only.
    std::unique_ptr<EditorWindow> window;
    // The open window's handle for the any-thread redraw post; null while closed.
    std::atomic<void*> postTarget{nullptr};
    gui::TopContainer* top = nullptr;
    // Written by whichever thread serves the window (X11: the fallback thread
    // too), read by the host's GUI thread.
    std::atomic<int32_t> width;
    std::atomic<int32_t> height;
    std::atomic<bool> redrawPending{false};
    std::atomic<int32_t> scale{1};
};

}  // namespace editor
