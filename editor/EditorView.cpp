#include "editor/EditorView.h"

#include "editor/EditorLayout.h"
#include "editor/StatusLine.h"
#include "gui/Bitmap.h"
#include "gui/widgets/TextLine.h"

namespace editor {

EditorView::EditorView(Controller& controllerIn, const WindowSystem& system)
    : EditorSurface(nullptr, kEditorWidth, kEditorHeight, system), controller(controllerIn)
{
    buildWidgets();
    attachTop(tree.get());
    showAll();
}

EditorView::~EditorView()
{
    destroyWindow();
    endAllGestures();
    // The widgets go before the artwork they show.
    tree.reset();
}

void EditorView::close()
{
    EditorSurface::close();
    endAllGestures();
}

void EditorView::idle()
{
    if (hasUnshownChanges()) {
        childChanged();
    }
    EditorSurface::idle();
}

void EditorView::afterPointerEvent(int32_t type)
{
    if (type == gui::LeftUp) {
        endAllGestures();
    }
}

void EditorView::syncWithController()
{
    if (hasUnshownChanges()) {
        showAll();
    }
}

void EditorView::showAll()
{
    const uint32_t count = controller.changeCount();
    const bool firstLook = !shownOnce;
    shownOnce = true;
    changesShown.store(count, std::memory_order_relaxed);
    for (int32_t index = 0; index < core::kNumParams; ++index) {
        const int32_t setting = controller.setting(index);
        if (firstLook || shown[static_cast<size_t>(index)] != setting) {
            shown[static_cast<size_t>(index)] = setting;
            showSetting(index, setting);
        }
    }
    showStatusLine(statusBlank && count == statusBlankAt ? -1 : controller.lastChangedBand());
}

// Formatted here, on the thread that serves the window, from the band's
// current settings; the parameter path only counts the change.
void EditorView::showStatusLine(int32_t band)
{
    if (band < 0 || band >= dsp::kBands) {
        statusLine->setText("");
        return;
    }
    const BandView view{band, controller.setting(core::parameterIndex(core::GroupSynFreq, band)),
                        controller.setting(core::parameterIndex(core::GroupAnaFreq, band)),
                        controller.setting(core::parameterIndex(core::GroupPanning, band)),
                        controller.setting(core::parameterIndex(core::GroupVolume, band))};
    char line[kStatusBufferSize];
    formatStatusLine(view, line, sizeof(line));
    statusLine->setText(line);
}

}  // namespace editor
