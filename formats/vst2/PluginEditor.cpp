#include "formats/vst2/PluginEditor.h"

namespace vst {

PluginEditor::PluginEditor(AudioEffect* owner, editor::Controller& controller, const editor::WindowSystem& system)
    : AEffEditor(owner), view(std::make_unique<editor::EditorView>(controller, system))
{
}

bool PluginEditor::getRect(ERect** out)
{
    rect = {0, 0, static_cast<int16_t>(view->getHeight() + 1), static_cast<int16_t>(view->getWidth() + 1)};
    *out = &rect;
    return true;
}

bool PluginEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return view->open(parentWindow);
}

void PluginEditor::idle()
{
    AEffEditor::idle();
    view->idle();
}

}  // namespace vst
