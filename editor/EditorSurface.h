// A widget tree shown in a child window of the host's window: reports its
// size, gives the tree a window, turns the window's pointer input into widget
// events, and runs the deferred redraw: any number of widget changes between
// two paint passes post one redraw request. The window backends talk to this.
//
// Scale. Layout, widget sizes and getWidth()/getHeight() are in the artwork's
// scale-1 pixels whatever the scale; the window is scale times as large in
// device pixels (1580 x 1100 at scale 2), its device contexts draw the scale-2
// twins, and pointer coordinates arrive in device pixels and are mapped back
// to scale-1 pixels here, in one place, for every window system.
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
    // its children for width x height (scale-1 pixels). The surface does not
    // own top. Its scale is 1, or the user's VOCODER_SCALE when set.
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

    // Host's GUI thread: the scale a host or the system asks for (1.0, 1.25,
    // 2.0, ...), rounded to a supported one (gui::supportedScale); the user's
    // VOCODER_SCALE, when set, wins over it. An open window is resized to the
    // new device size and repainted by the thread that serves it. True if the
    // scale changed.
    bool setScale(double factor);
    // Host's GUI thread: what the window system asks of a window in parent
    // (null: before there is one); 1.0 where it asks nothing.
    double systemScaleFactor(void* parent) const
    {
        return windowSystem.scaleFactor != nullptr ? windowSystem.scaleFactor(parent) : 1.0;
    }
    // Any thread: device pixels per scale-1 pixel, 1 or 2.
    int32_t getScale() const { return scale.load(std::memory_order_relaxed); }
    // Any thread: the window's size in device pixels.
    int32_t getDeviceWidth() const { return getWidth() * getScale(); }
    int32_t getDeviceHeight() const { return getHeight() * getScale(); }

    // GUI thread: what the window backends call. x and y in device pixels of
    // the window; at scale 2 each maps to the scale-1 pixel it lies in
    // (rounded down, so -1 is pixel -1, left of the window, as at scale 1).
    void pointerEvent(int32_t type, int32_t x, int32_t y);
    // Background and every visible child (a system paint).
    void paintAll(gui::DeviceContext& dc);
    // Only the children marked dirty (the redraw request).
    void paintChanged(gui::DeviceContext& dc);
    // The window's new client size, in device pixels.
    void resized(int32_t deviceWidth, int32_t deviceHeight);
    // Any thread, in scale-1 pixels.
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
    // Written by the host's GUI thread, read by the thread that serves the window.
    std::atomic<int32_t> scale{1};
    std::atomic<bool> redrawPending{false};
};

}  // namespace editor
