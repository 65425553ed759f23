// The editor, whichever plug-in face hosts it: the widget tree with its
// artwork on a surface in the host's window, the bridge between the controls
// and the settings (the collective actions Shift, Spread, Gain and the
// band-count reset among them), and the status line. It reaches the plug-in
// only through its Controller.
#pragma once

#include "core/Parameters.h"
#include "editor/Controller.h"
#include "editor/EditorSurface.h"
#include "gui/Widget.h"

#include <array>
#include <atomic>
#include <memory>

namespace gui {
class BandCountStrip;
class Bitmap;
class FilmKnob;
class FreqSlider;
class StepButton;
class TextLine;
class ToggleLed;
class VolumeSlider;
}  // namespace gui

namespace editor {

class EditorView : public EditorSurface, public gui::ControlListener {
public:
    // Thread that builds the plug-in or its UI: the widget tree, laid out for
    // the editor's size, showing the controller's settings.
    explicit EditorView(Controller& controller, const WindowSystem& system = nativeWindowSystem());
    // Ends every gesture still open; the window goes first.
    ~EditorView() override;

    // Host's GUI thread. Ends every open gesture (a drag cut short by the
    // closing window), then destroys the window.
    void close() override;
    // Asks for a redraw when the controller counted changes, then serves the
    // window; the redraw pass shows the changes.
    void idle() override;

    // The thread that serves the window: shows every setting anew and the
    // status line for the controller's last band, if its change count moved
    // since the last look.
    void syncWithController();

    // The widgets' reports: a control's value becomes a setting inside a
    // gesture, or one of the collective actions.
    void valueChanged(int32_t id, int32_t value) override;
    void gestureStarted(int32_t id) override;
    void gestureEnded(int32_t id) override;
    // Reset to count bands (16..24) spread evenly over the grid.
    void resetBands(int32_t count);
    // The step buttons' collective actions: +1 or -1 a press.
    void shiftBands(int32_t direction);
    void spreadBands(int32_t direction);
    void gainBands(int32_t direction);

    gui::TextLine* statusLineWidget() const { return statusLine; }

protected:
    void beforePaint() override { syncWithController(); }
    // A left release anywhere ends every open gesture: the release may land
    // on another widget than the press, or outside the window.
    void afterPointerEvent(int32_t type) override;
    bool hasUnshownChanges() const override
    {
        return controller.changeCount() != changesShown.load(std::memory_order_relaxed);
    }

private:
    void buildWidgets();
    void showAll();
    // Moves the parameter's control to the setting, without a report back.
    void showSetting(int32_t index, int32_t setting);
    void showStatusLine(int32_t band);
    // A setting inside its gesture: the open one, or one of its own.
    void changeSetting(int32_t index, int32_t setting);
    void endAllGestures();

    Controller& controller;

    // The tree owns every widget; these references are for the bridge.
    std::unique_ptr<gui::TopContainer> tree;
    gui::TextLine* statusLine = nullptr;
    gui::FilmKnob* panKnobs[dsp::kBands] = {};
    gui::FilmKnob* anaKnobs[dsp::kBands] = {};
    gui::FreqSlider* synSliders[dsp::kBands] = {};
    gui::ToggleLed* leds[dsp::kBands] = {};
    gui::VolumeSlider* volumeSliders[dsp::kBands] = {};
    gui::BandCountStrip* bandCountStrip = nullptr;
    gui::StepButton* shiftButton = nullptr;
    gui::StepButton* spreadButton = nullptr;
    gui::StepButton* gainButton = nullptr;
    std::unique_ptr<gui::Bitmap> bitmaps[9];  // the artwork many widgets share

    // The thread that serves the window.
    bool gestureOpen[core::kNumParams] = {};
    // The setting each control shows, to move only the controls that change.
    std::array<int32_t, core::kNumParams> shown{};
    bool shownOnce = false;
    // After a band-count reset the status line stays blank until the next change.
    bool statusBlank = false;
    uint32_t statusBlankAt = 0;
    // The controller's change count the widgets show; written by the thread
    // that serves the window, read by the host's idle call.
    std::atomic<uint32_t> changesShown{0};
};

}  // namespace editor
