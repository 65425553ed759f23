// The editor as a VST 2 host drives it: the effEdit requests on the editor
// the plug-in builds, which owns the format-neutral editor view.
//
// Scale, in order of precedence: the user's VOCODER_SCALE (applied by the
// view), the host's effVendorSpecific scale request once one came, the
// window system's (X11: Xft.dpi; Windows: the window's DPI when the host is
// DPI aware), read at the first size request and again at every open.
#pragma once

#include "editor/EditorView.h"
#include "formats/vst2/AEffEditor.h"

#include <atomic>
#include <memory>

namespace vst {

class PluginEditor : public AEffEditor {
public:
    // Thread that builds the plug-in: the view, showing the controller's settings.
    PluginEditor(AudioEffect* effect, editor::Controller& controller,
                 const editor::WindowSystem& system = editor::nativeWindowSystem());

    // Host's GUI thread. The window at the editor's scale and one pixel more
    // in each direction: 791 x 551 at scale 1, 1582 x 1102 at scale 2.
    bool getRect(ERect** rect) override;
    // Opens at the scale the host or the window system asks for; if that is
    // not the scale of the last rectangle reported, the host is asked to
    // resize its window (audioMasterSizeWindow).
    bool open(void* parentWindow) override;
    void close() override { view->close(); }
    // The inherited update check, then whatever the window system does at idle.
    void idle() override;
    void update() override { view->update(); }

    // Host's GUI thread (effVendorSpecific): the host's scale factor, which
    // from now on outranks the window system's. An open window takes the new
    // size at once and the host is asked to resize its window to match.
    void setHostScale(float factor);

    editor::EditorView& getView() const { return *view; }

private:
    // The system's factor, unless the host has given one.
    void takeSystemScale(void* parent);
    void askHostToResize();
    ERect currentRect() const;

    std::unique_ptr<editor::EditorView> view;
    ERect rect{};
    std::atomic<bool> hostGaveScale{false};
    // Host's GUI thread.
    bool systemScaleRead = false;
    int32_t reportedScale = 0;  // of the last rectangle the host was given; 0: none yet
};

}  // namespace vst
