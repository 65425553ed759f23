// The editor's event routing and control reports at the ends of int: a press
// on each kind of control, then drags and releases at coordinates no window
// can hold, and reports of any value under every id. Under the
// undefined-behaviour sanitizer no arithmetic may overflow; every setting
// stays in its range and every parameter reads within 0..1.
#include "editor/EditorLayout.h"
#include "formats/vst2/VocoderPlugin.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

void expectSettingsInRange(vst::VocoderPlugin& plugin)
{
    const core::BandSettings& s = plugin.bandSettings();
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        EXPECT_LE(s.active[b].load(), 1);
        EXPECT_TRUE(s.synIndex[b].load() >= 0 && s.synIndex[b].load() <= dsp::kMaxGridIndex);
        EXPECT_TRUE(s.anaIndex[b].load() >= 0 && s.anaIndex[b].load() <= dsp::kMaxGridIndex);
        EXPECT_TRUE(s.pan[b].load() >= dsp::kMinPan && s.pan[b].load() <= dsp::kMaxPan);
        EXPECT_TRUE(s.volume[b].load() >= dsp::kMinVolume && s.volume[b].load() <= dsp::kMaxVolume);
    }
    for (int32_t i = 0; i < core::kNumParams; ++i) {
        const float v = plugin.getParameter(i);
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i;
    }
}

const int32_t kExtremes[] = {INT_MIN, INT_MIN + 1, -65536, -1, 65536, INT_MAX - 1, INT_MAX};

TEST(EditorExtremes, DragsAndReleasesAtAnyCoordinateAfterAPressOnEachControl)
{
    // One slot of each kind: LED, synthesis slider, two knobs, volume slider,
    // the band-count strip and a step button.
    const int32_t slots[] = {0, 24 + 5, 48 + 7, 72 + 9, 96 + 11, editor::kBandCountSlot, editor::kShiftSlot};
    for (int32_t slot : slots) {
        for (int32_t far : kExtremes) {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", coordinate " + std::to_string(far));
            vst::VocoderPlugin plugin(nullptr);
            gui::TopContainer& top = *plugin.getTopContainer();
            const gui::Rect r = top.getPlacement(slot);
            const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            top.onEvent(gui::MouseMove, cx, cy);
            top.onEvent(gui::LeftDown, cx, cy);
            top.onEvent(gui::Drag, far, cy);
            top.onEvent(gui::Drag, cx, far);
            top.onEvent(gui::Drag, far, far);
            top.onEvent(gui::LeftUp, far, far);
            top.onEvent(gui::RightDown, cx, cy);
            top.onEvent(gui::RightUp, far, far / 2);
            top.onEvent(gui::MouseMove, far, far);
            top.onEvent(gui::Leave, 0, 0);
            expectSettingsInRange(plugin);
        }
    }
}

TEST(EditorExtremes, ControlReportsOfAnyValueUnderEveryId)
{
    vst::VocoderPlugin plugin(nullptr);
    for (int32_t id = -1; id <= editor::kGainId + 2; ++id) {
        for (int32_t value : kExtremes) {
            plugin.valueChanged(id, value);
        }
        plugin.valueChanged(id, 0);
    }
    expectSettingsInRange(plugin);
}

}  // namespace
