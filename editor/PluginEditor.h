// The editor the host opens: reports its size, gives the widget tree a child
// window inside the host's window, and runs the deferred redraw: any number of
// widget changes between two paint passes post one redraw request.
#pragma once

#include "AEffEditor.h"
#include "TopContainer.h"

#include <atomic>

namespace editor {

class PluginEditor : public vst::AEffEditor {
public:
    // Thread that builds the plug-in. Attaches the top container, which lays out
    // its children for width x height.
    PluginEditor(vst::AudioEffect* effect, gui::TopContainer* top, int32_t width, int32_t height);
    ~PluginEditor() override;

    // Host's GUI thread.
    bool getRect(vst::ERect** rect) override;
    bool open(void* parentWindow) override;

    // Any thread: a widget changed; posts one redraw request unless one waits.
    void childChanged();
    bool isRedrawPending() const { return redrawPending.load(std::memory_order_acquire); }

    gui::TopContainer* getTop() const { return top; }

private:
    struct Listener : gui::ChildListener {
        explicit Listener(PluginEditor& e) : editor(e) {}
        void childChanged(int32_t) override { editor.childChanged(); }
        PluginEditor& editor;
    };

    Listener listener{*this};
    void* window = nullptr;
    gui::TopContainer* top;
    int32_t width;
    int32_t height;
    std::atomic<bool> redrawPending{false};
    vst::ERect rect{};
};

}  // namespace editor
