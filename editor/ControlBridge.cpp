// Between the editor's controls and the settings, both ways: a control's
// report becomes a setting inside a gesture, or one of the collective actions
// (reset to N bands, Shift, Spread, Gain); a changed setting moves its control.
//
// Gestures, as hosts see them:
//   drag of a slider or knob   begin at the press on it, end at the release (wherever it lands)
//   LED click, right-click     begin, set, end around the one setting
//   Shift, Spread, Gain step   begin, set, end around each setting it writes
//   band-count reset           begin, set, end around each setting it writes
//   window closed or editor    every gesture still open ends
//   deleted mid-drag
#include "editor/EditorLayout.h"
#include "editor/EditorView.h"

#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <algorithm>

namespace editor {
namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;
using core::parameterIndex;

struct BandSpread {
    int32_t start, step;
};

constexpr int32_t kFewestBands = 16;
constexpr int32_t kMostBands = dsp::kBands;
// Start index and step on the frequency grid for 16 to 24 bands.
constexpr BandSpread kBandCountTable[kMostBands - kFewestBands + 1] = {
    {10, 12}, {10, 11}, {10, 11}, {10, 10}, {12, 9}, {10, 9}, {8, 8}, {12, 8}, {8, 8},
};

// Pans move 3 a press; even bands belong to the right, odd ones to the left.
constexpr int32_t kSpreadStep = 3;

// A control id (32 * group + band) as the parameter it moves, or -1.
int32_t parameterOfControl(int32_t id)
{
    const int32_t group = id / kIdsPerGroup;
    const int32_t band = id % kIdsPerGroup;
    if (id < 0 || group > GroupVolume || band >= dsp::kBands) {
        return -1;
    }
    return parameterIndex(group, band);
}

}  // namespace

void EditorView::valueChanged(int32_t id, int32_t value)
{
    switch (id) {
    case kBandCountId:
        // The strip reports 0..8; anything else is no band count (and value + 16 could overflow).
        if (value >= 0 && value <= kMostBands - kFewestBands) {
            resetBands(value + kFewestBands);
        }
        return;
    case kShiftId: shiftBands(value); break;
    case kSpreadId: spreadBands(value); break;
    case kGainId: gainBands(value); break;
    default: {
        const int32_t index = parameterOfControl(id);
        if (index < 0) {
            return;
        }
        // The control shows its own value already; the controller is told.
        changeSetting(index, value);
        break;
    }
    }
    syncWithController();
}

void EditorView::gestureStarted(int32_t id)
{
    const int32_t index = parameterOfControl(id);
    if (index >= 0 && !gestureOpen[index]) {
        gestureOpen[index] = true;
        controller.beginGesture(index);
    }
}

void EditorView::gestureEnded(int32_t id)
{
    const int32_t index = parameterOfControl(id);
    if (index >= 0 && gestureOpen[index]) {
        gestureOpen[index] = false;
        controller.endGesture(index);
    }
}

void EditorView::endAllGestures()
{
    for (int32_t index = 0; index < core::kNumParams; ++index) {
        if (gestureOpen[index]) {
            gestureOpen[index] = false;
            controller.endGesture(index);
        }
    }
}

void EditorView::changeSetting(int32_t index, int32_t setting)
{
    if (gestureOpen[index]) {
        controller.setSetting(index, setting);
        return;
    }
    controller.beginGesture(index);
    controller.setSetting(index, setting);
    controller.endGesture(index);
}

void EditorView::shiftBands(int32_t direction)
{
    if (direction != 1 && direction != -1) {
        return;
    }
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t s = controller.setting(parameterIndex(GroupSynFreq, b));
        const bool canMove = direction > 0 ? s < dsp::kMaxGridIndex : s > 0;
        if (controller.setting(parameterIndex(GroupActive, b)) != 0 && canMove) {
            changeSetting(parameterIndex(GroupSynFreq, b), s + direction);
        }
    }
}

void EditorView::spreadBands(int32_t direction)
{
    if (direction != 1 && direction != -1) {
        return;
    }
    // Wider: every band moves outward to its side's edge. Narrower: a band on
    // its own side moves toward the centre and stops there.
    const auto movePans = [&](int32_t firstBand, bool towardLeft) {
        for (int32_t b = firstBand; b < dsp::kBands; b += 2) {
            const int32_t p = controller.setting(parameterIndex(GroupPanning, b));
            int32_t target;
            if (direction > 0) {
                target = towardLeft ? std::max(p - kSpreadStep, dsp::kMinPan) : std::min(p + kSpreadStep, dsp::kMaxPan);
            } else {
                target = towardLeft ? std::max(p - kSpreadStep, 0) : std::min(p + kSpreadStep, 0);
            }
            if (target != p && (towardLeft ? target < p : target > p)) {
                changeSetting(parameterIndex(GroupPanning, b), target);
            }
        }
    };
    if (direction > 0) {
        movePans(1, true);   // odd bands to the left
        movePans(0, false);  // even bands to the right
    } else {
        movePans(0, true);   // even bands back from the right
        movePans(1, false);  // odd bands back from the left
    }
}

void EditorView::gainBands(int32_t direction)
{
    if (direction != 1 && direction != -1) {
        return;
    }
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t v = controller.setting(parameterIndex(GroupVolume, b));
        const int32_t target = std::clamp(v + direction, dsp::kMinVolume, dsp::kMaxVolume);
        if (target != v) {
            changeSetting(parameterIndex(GroupVolume, b), target);
        }
    }
}

void EditorView::resetBands(int32_t count)
{
    if (count < kFewestBands || count > kMostBands) {
        return;
    }
    const BandSpread spread = kBandCountTable[count - kFewestBands];
    for (int32_t b = 0; b < count; ++b) {
        const int32_t f = spread.start + spread.step * b;
        changeSetting(parameterIndex(GroupActive, b), 1);
        changeSetting(parameterIndex(GroupAnaFreq, b), f);
        changeSetting(parameterIndex(GroupSynFreq, b), f);
        changeSetting(parameterIndex(GroupPanning, b), 0);
        changeSetting(parameterIndex(GroupVolume, b), dsp::kUnityVolume);
    }
    for (int32_t b = count; b < dsp::kBands; ++b) {
        changeSetting(parameterIndex(GroupActive, b), 0);
    }
    // Every band moved: the status line describes none of them.
    syncWithController();
    statusBlank = true;
    statusBlankAt = controller.changeCount();
    showStatusLine(-1);
}

void EditorView::showSetting(int32_t index, int32_t setting)
{
    const core::ParameterAddress at = core::addressOf(index);
    const int32_t band = at.band;
    switch (at.group) {
    case GroupActive: leds[band]->setState(setting); break;
    case GroupSynFreq: synSliders[band]->setValue(setting); break;
    case GroupAnaFreq:
        anaKnobs[band]->setValue(setting);
        synSliders[band]->setMarker(setting);
        break;
    case GroupPanning: panKnobs[band]->setValue(setting); break;
    default: volumeSliders[band]->setValue(setting); break;
    }
}

}  // namespace editor
