#include "editor/PluginEditor.h"

namespace editor {

PluginEditor::PluginEditor(vst::AudioEffect* owner, gui::TopContainer* topIn, int32_t widthIn,
                           int32_t heightIn, const WindowSystem& system)
    : AEffEditor(owner), windowSystem(system), top(topIn), width(widthIn), height(heightIn)
{
    if (top != nullptr) {
        top->attach(&listener, 0, widthIn, heightIn);
    }
}

PluginEditor::~PluginEditor()
{
    destroyWindow();
}

bool PluginEditor::getRect(vst::ERect** out)
{
    // One pixel more than the window in each direction.
    rect = {0, 0, static_cast<int16_t>(getHeight() + 1), static_cast<int16_t>(getWidth() + 1)};
    *out = &rect;
    return true;
}

bool PluginEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    // A second open without a close: the earlier window goes first, so it can
    // neither outlive the editor nor stay behind in a parent the host reuses.
    destroyWindow();
    window = windowSystem.create(*this, parentWindow);
    if (window == nullptr) {
        return false;
    }
    postTarget.store(window->handle(), std::memory_order_release);
    return true;
}

// The window goes at close rather than with the host's window: a host that
// keeps its window for another editor must not find ours still in it, and on
// X11 the editor's connection is released here.
void PluginEditor::close()
{
    destroyWindow();
}

void PluginEditor::destroyWindow()
{
    postTarget.store(nullptr, std::memory_order_release);
    window.reset();
}

void PluginEditor::idle()
{
    AEffEditor::idle();
    if (window != nullptr) {
        window->idle();
    }
}

void PluginEditor::update()
{
    if (window != nullptr) {
        window->update();
    }
}

void PluginEditor::childChanged()
{
    void* target = postTarget.load(std::memory_order_acquire);
    if (target == nullptr) {
        return;
    }
    bool expected = false;
    if (redrawPending.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
        windowSystem.postRedraw(target);
    }
}

void PluginEditor::pointerEvent(int32_t type, int32_t x, int32_t y)
{
    if (top != nullptr) {
        top->onEvent(type, x, y);
    }
}

// The flag is cleared before the pass rather than after it: a widget that
// changes while the pass runs then posts a new request instead of being left
// dirty with nothing pending, and every change made before is drawn by this pass.
void PluginEditor::paintAll(gui::DeviceContext& dc)
{
    redrawPending.store(false, std::memory_order_release);
    if (top != nullptr) {
        top->drawAll(dc);
    }
}

void PluginEditor::paintChanged(gui::DeviceContext& dc)
{
    redrawPending.store(false, std::memory_order_release);
    if (top != nullptr) {
        top->draw(dc);
    }
}

void PluginEditor::resized(int32_t newWidth, int32_t newHeight)
{
    width.store(newWidth, std::memory_order_relaxed);
    height.store(newHeight, std::memory_order_relaxed);
    if (top != nullptr) {
        top->setSize(newWidth, newHeight);
    }
}

}  // namespace editor
