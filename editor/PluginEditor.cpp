#include "PluginEditor.h"

namespace editor {

PluginEditor::PluginEditor(vst::AudioEffect* owner, gui::TopContainer* topIn, int32_t widthIn, int32_t heightIn)
    : AEffEditor(owner), top(topIn), width(widthIn), height(heightIn)
{
    top->attach(&listener, 0, width, height);
}

PluginEditor::~PluginEditor() = default;

bool PluginEditor::getRect(vst::ERect** out)
{
    // One pixel more than the window in each direction.
    rect = {0, 0, static_cast<int16_t>(height + 1), static_cast<int16_t>(width + 1)};
    *out = &rect;
    return true;
}

bool PluginEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return false;
}

void PluginEditor::childChanged()
{
    if (window == nullptr) {
        return;
    }
    bool expected = false;
    redrawPending.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}

}  // namespace editor
