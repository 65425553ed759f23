#include "editor/EditorSurface.h"

namespace editor {

EditorSurface::EditorSurface(gui::TopContainer* topIn, int32_t widthIn, int32_t heightIn, const WindowSystem& system)
    : windowSystem(system), width(widthIn), height(heightIn)
{
    attachTop(topIn);
}

EditorSurface::~EditorSurface()
{
    destroyWindow();
}

void EditorSurface::attachTop(gui::TopContainer* tree)
{
    top = tree;
    if (top != nullptr) {
        top->attach(&listener, 0, getWidth(), getHeight());
    }
}

bool EditorSurface::open(void* parentWindow, const WindowOptions& options)
{
    // A second open without a close: the earlier window goes first, so it can
    // neither outlive the editor nor stay behind in a parent the host reuses.
    destroyWindow();
    scale.store(options.scale == 2 ? 2 : 1, std::memory_order_relaxed);
    window = windowSystem.create(*this, parentWindow, options);
    if (window == nullptr) {
        return false;
    }
    postTarget.store(window->handle(), std::memory_order_release);
    return true;
}

// The window goes at close rather than with the host's window: a host that
// keeps its window for another editor must not find ours still in it, and on
// X11 the editor's connection is released here.
void EditorSurface::close()
{
    destroyWindow();
}

void EditorSurface::destroyWindow()
{
    postTarget.store(nullptr, std::memory_order_release);
    window.reset();
}

void EditorSurface::idle()
{
    if (window != nullptr) {
        window->idle();
    }
}

void EditorSurface::update()
{
    if (window != nullptr) {
        window->update();
    }
}

void EditorSurface::childChanged()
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

void EditorSurface::pointerEvent(int32_t type, int32_t x, int32_t y)
{
    if (top != nullptr) {
        top->onEvent(type, x, y);
    }
    afterPointerEvent(type);
}

// The flag is cleared before the pass rather than after it: a widget that
// changes while the pass runs then posts a new request instead of being left
// dirty with nothing pending, and every change made before is drawn by this pass.
void EditorSurface::paintAll(gui::DeviceContext& dc)
{
    beforePaint();
    redrawPending.store(false, std::memory_order_release);
    if (top != nullptr) {
        top->drawAll(dc);
    }
}

void EditorSurface::paintChanged(gui::DeviceContext& dc)
{
    beforePaint();
    redrawPending.store(false, std::memory_order_release);
    if (top != nullptr) {
        top->draw(dc);
    }
}

void EditorSurface::resized(int32_t newWidth, int32_t newHeight)
{
    width.store(newWidth, std::memory_order_relaxed);
    height.store(newHeight, std::memory_order_relaxed);
    if (top != nullptr) {
        top->setSize(newWidth, newHeight);
    }
}

}  // namespace editor
