// The editor's window in the host's window, one implementation per window
// system (EditorWindow_win32.cpp, EditorWindow_x11.cpp). This header names no
// system type: handles travel as void*, an HWND or an X window id.
#pragma once

#include <cstdint>
#include <memory>

namespace editor {

class EditorSurface;

// One open child window. Created and destroyed on the host's GUI thread.
class EditorWindow {
public:
    // GUI thread: destroys the window (if the system has not already) after
    // detaching it from the editor, so no later message reaches the editor.
    virtual ~EditorWindow() = default;

    // What the any-thread redraw request is posted to (see WindowSystem).
    virtual void* handle() const = 0;
    // GUI thread, effEditIdle: whatever the window system needs from the host's
    // idle call (X11 serves its connection there; Win32 needs nothing).
    virtual void idle() = 0;
    // GUI thread, AEffEditor::update: have the changed widgets painted.
    virtual void update() = 0;
    // X11: the connection's file descriptor, readable when events wait, for a
    // host's run loop to watch; -1 where there is none.
    virtual int connectionFd() const { return -1; }
    // GUI thread: maps or unmaps the window inside its parent (hosts that
    // show and hide an embedded editor without destroying it: CLAP).
    virtual void setVisible(bool) {}
};

struct WindowOptions {
    // The host calls idle regularly on its GUI thread (an LV2 idle interface,
    // a VST 3 run loop, CLAP timers). Otherwise (VST 2) an X11 window serves
    // itself on a thread of its own while the host stays silent.
    bool hostServes = false;
    // Device pixels per editor pixel: 2 draws the artwork's second set in a
    // window twice the size (a host's 200 % scale); any other value is 1.
    int32_t scale = 1;
};

// How an EditorSurface makes its windows and posts its redraw request; the
// native one, or a fake in tests.
struct WindowSystem {
    // GUI thread: a child window of parent for the editor at its current size,
    // or null if the system refuses.
    std::unique_ptr<EditorWindow> (*create)(EditorSurface& editor, void* parent, const WindowOptions& options);
    // Any thread: asks the window's GUI thread to paint the changed widgets.
    // handle may name a window that no longer exists; the post then fails.
    void (*postRedraw)(void* handle);
};

const WindowSystem& nativeWindowSystem();

// Thread that creates or destroys a plug-in, under the instance count's lock:
// the process-wide window class (Win32) or nothing (X11).
void registerWindowClass();
void unregisterWindowClass();

// Any thread that creates or destroys a plug-in or its UI: the first use in
// the module registers the window class, the last one unregisters it.
void acquireWindowClass();
void releaseWindowClass();

}  // namespace editor
