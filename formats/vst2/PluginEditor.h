// The editor as a VST 2 host drives it: the effEdit requests on the editor
// the plug-in builds, which owns the format-neutral editor view.
#pragma once

#include "editor/EditorView.h"
#include "formats/vst2/AEffEditor.h"

#include <memory>

namespace vst {

class PluginEditor : public AEffEditor {
public:
    // Thread that builds the plug-in: the view, showing the controller's settings.
    PluginEditor(AudioEffect* effect, editor::Controller& controller,
                 const editor::WindowSystem& system = editor::nativeWindowSystem());

    // Host's GUI thread. One pixel more than the window in each direction.
    bool getRect(ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override { view->close(); }
    // The inherited update check, then whatever the window system does at idle.
    void idle() override;
    void update() override { view->update(); }

    editor::EditorView& getView() const { return *view; }

private:
    std::unique_ptr<editor::EditorView> view;
    ERect rect{};
};

}  // namespace vst
