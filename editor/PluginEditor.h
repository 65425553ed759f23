// The editor the host opens: reports its size, gives the widget tree a child
// window inside the host's window, turns the window's pointer input into
// widget events, and runs the deferred redraw: any number of widget changes
// between two paint passes post one redraw request.
#pragma once

#include "vst/AEffEditor.h"
#include "gui/TopContainer.h"
#include "editor/platform/EditorWindow.h"

#include <atomic>
#include <memory>

namespace gui {
class DeviceContext;
}

namespace editor {

class PluginEditor : public vst::AEffEditor {
public:
    // Thread that builds the plug-in. Attaches the top container, which lays out
    // its children for width x height. The editor does not own top.
    PluginEditor(vst::AudioEffect* effect, gui::TopContainer* top, int32_t width, int32_t height,
                 const WindowSystem& system = nativeWindowSystem());
    // Destroys a window still open, so no message can reach a deleted editor.
    ~PluginEditor() override;

    // Host's GUI thread.
    bool getRect(vst::ERect** rect) override;
    // A window still open from an earlier open is destroyed first.
    bool open(void* parentWindow) override;
    // Destroys the child window (and on X11 the editor's connection).
    void close() override;
    // The inherited update check, then whatever the window system does at idle.
    void idle() override;
    // Has the changed widgets painted (Win32: posts the redraw message).
    void update() override;

    // Any thread: a widget changed. Posts one redraw request when a window
    // exists and this call turned the pending flag from false to true.
    void childChanged();
    bool isRedrawPending() const { return redrawPending.load(std::memory_order_acquire); }
    bool isOpen() const { return window != nullptr; }

    // GUI thread: what the window backends call.
    void pointerEvent(int32_t type, int32_t x, int32_t y);
    // Background and every visible child (a system paint).
    void paintAll(gui::DeviceContext& dc);
    // Only the children marked dirty (the redraw request).
    void paintChanged(gui::DeviceContext& dc);
    // The window's new client size.
    void resized(int32_t newWidth, int32_t newHeight);
    // Any thread.
    int32_t getWidth() const { return width.load(std::memory_order_relaxed); }
    int32_t getHeight() const { return height.load(std::memory_order_relaxed); }
    gui::TopContainer* getTop() const { return top; }

private:
    struct Listener : gui::ChildListener {
        explicit Listener(PluginEditor& e) : editor(e) {}
        void childChanged(int32_t) override { editor.childChanged(); }
        PluginEditor& editor;
    };

    void destroyWindow();

    Listener listener{*this};
    const WindowSystem& windowSystem;
    // GUI thread only.
    std::unique_ptr<EditorWindow> window;
    // The open window's handle for the any-thread redraw post; null while closed.
    std::atomic<void*> postTarget{nullptr};
    gui::TopContainer* top;
    // Written by whichever thread serves the window (X11: the fallback thread
    // too), read by getRect on the host's GUI thread.
    std::atomic<int32_t> width;
    std::atomic<int32_t> height;
    std::atomic<bool> redrawPending{false};
    vst::ERect rect{};
};

}  // namespace editor
