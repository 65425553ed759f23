#include "formats/vst2/PluginEditor.h"

#include "formats/vst2/AudioEffect.h"

#include <algorithm>

namespace vst {
namespace {

int16_t rectSide(int32_t pixels)
{
    return static_cast<int16_t>(std::clamp<int32_t>(pixels, 0, INT16_MAX));
}

}  // namespace

PluginEditor::PluginEditor(AudioEffect* owner, editor::Controller& controller, const editor::WindowSystem& system)
    : AEffEditor(owner), view(std::make_unique<editor::EditorView>(controller, system))
{
}

ERect PluginEditor::currentRect() const
{
    const int32_t scale = view->getScale();
    return {0, 0, rectSide((view->getHeight() + 1) * scale), rectSide((view->getWidth() + 1) * scale)};
}

bool PluginEditor::getRect(ERect** out)
{
    // Read once before the first open: hosts ask for the size often, and on
    // X11 each reading is a round trip to the server.
    if (!systemScaleRead && !view->isOpen()) {
        takeSystemScale(nullptr);
    }
    rect = currentRect();
    reportedScale = view->getScale();
    *out = &rect;
    return true;
}

bool PluginEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    // The parent's monitor may not be the one the first reading saw.
    takeSystemScale(parentWindow);
    const bool opened = view->open(parentWindow);
    if (opened && reportedScale != 0 && reportedScale != view->getScale()) {
        askHostToResize();
    }
    return opened;
}

void PluginEditor::takeSystemScale(void* parent)
{
    systemScaleRead = true;
    if (!hostGaveScale.load(std::memory_order_relaxed)) {
        view->setScale(view->systemScaleFactor(parent));
    }
}

void PluginEditor::setHostScale(float factor)
{
    hostGaveScale.store(true, std::memory_order_relaxed);
    if (view->setScale(factor) && view->isOpen()) {
        askHostToResize();
    }
}

// The same size the rectangle reports, so a host that sizes its frame from
// either sees one answer.
void PluginEditor::askHostToResize()
{
    const ERect wanted = currentRect();
    reportedScale = view->getScale();
    if (effect != nullptr) {
        effect->callHost(audioMasterSizeWindow, wanted.right, wanted.bottom, nullptr, 0.0f);
    }
}

void PluginEditor::idle()
{
    AEffEditor::idle();
    view->idle();
}

}  // namespace vst
