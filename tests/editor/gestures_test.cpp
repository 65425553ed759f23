// Touch automation from the editor: every change the editor makes reaches the
// host between audioMasterBeginEdit and audioMasterEndEdit for its parameter,
// begins and ends pair, and none stays open after a release, wherever it
// lands, a window closed mid-drag or a plug-in deleted mid-drag.
#include "editor/EditorLayout.h"
#include "editor/EditorView.h"
#include "formats/vst2/VocoderPlugin.h"
#include "gui/Widget.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/VolumeSlider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;
using core::parameterIndex;

struct HostCall {
    int32_t opcode;
    int32_t index;
};
std::vector<HostCall> calls;

intptr_t VST_CALL recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float)
{
    if (opcode == vst::audioMasterAutomate || opcode == vst::audioMasterBeginEdit ||
        opcode == vst::audioMasterEndEdit) {
        calls.push_back({opcode, index});
    }
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Empty when every automate lies inside a begin/end of its index, begins and
// ends pair, and nothing is left open; otherwise what broke the rule.
std::string gestureFault(const std::vector<HostCall>& sequence)
{
    std::vector<bool> open(core::kNumParams, false);
    for (size_t n = 0; n < sequence.size(); ++n) {
        const HostCall& c = sequence[n];
        std::ostringstream where;
        where << "call " << n << " (opcode " << c.opcode << ", index " << c.index << ")";
        if (c.index < 0 || c.index >= core::kNumParams) {
            return where.str() + ": no parameter";
        }
        const auto i = static_cast<size_t>(c.index);
        if (c.opcode == vst::audioMasterBeginEdit) {
            if (open[i]) {
                return where.str() + ": begun twice";
            }
            open[i] = true;
        } else if (c.opcode == vst::audioMasterEndEdit) {
            if (!open[i]) {
                return where.str() + ": ended without a begin";
            }
            open[i] = false;
        } else if (!open[i]) {
            return where.str() + ": a change outside its gesture";
        }
    }
    for (int32_t i = 0; i < core::kNumParams; ++i) {
        if (open[static_cast<size_t>(i)]) {
            return "parameter " + std::to_string(i) + " left open";
        }
    }
    return "";
}

int32_t count(const std::vector<HostCall>& sequence, int32_t opcode)
{
    int32_t n = 0;
    for (const HostCall& c : sequence) {
        n += c.opcode == opcode;
    }
    return n;
}

class Gestures : public ::testing::Test {
public:
    Gestures() { calls.clear(); }

    editor::EditorView& view() { return plugin->editorView(); }
    // A pointer event at a point of a slot, in the slot's own pixels.
    void at(int32_t type, int32_t slot, int32_t x, int32_t y)
    {
        const gui::Rect r = view().getTop()->getPlacement(slot);
        view().pointerEvent(type, r.left + x, r.top + y);
    }
    // The top row of a slider's handle, in its slot.
    int32_t synHandle(int32_t band) const
    {
        return dynamic_cast<gui::FreqSlider*>(plugin->getTopContainer()->getChild(parameterIndex(GroupSynFreq, band)))
            ->getPosition();
    }
    int32_t volumeHandle(int32_t band) const
    {
        return dynamic_cast<gui::VolumeSlider*>(plugin->getTopContainer()->getChild(parameterIndex(GroupVolume, band)))
            ->getPosition();
    }

    std::unique_ptr<vst::VocoderPlugin> plugin = std::make_unique<vst::VocoderPlugin>(recordingHost);
};

TEST_F(Gestures, EachWidgetKindBracketsItsChangesForItsOwnParameter)
{
    const int32_t b = 4;
    const struct {
        const char* what;
        int32_t index;           // the one parameter the action writes
        int32_t changesAtLeast;  // automate calls inside its gesture
        std::function<void(Gestures&)> act;
    } cases[] = {
        {"LED click", parameterIndex(GroupActive, b), 1,
         [&](Gestures& t) {
             t.at(gui::LeftDown, parameterIndex(GroupActive, b), 3, 3);
             t.at(gui::LeftUp, parameterIndex(GroupActive, b), 3, 3);
         }},
        {"synthesis slider drag", parameterIndex(GroupSynFreq, b), 3,
         [&](Gestures& t) {
             const int32_t y = t.synHandle(b) + 5;
             t.at(gui::LeftDown, parameterIndex(GroupSynFreq, b), 10, y);
             for (int32_t step = 1; step <= 3; ++step) {
                 t.at(gui::Drag, parameterIndex(GroupSynFreq, b), 10, y - 4 * step);
             }
             t.at(gui::LeftUp, parameterIndex(GroupSynFreq, b), 10, y - 12);
         }},
        {"analysis knob drag", parameterIndex(GroupAnaFreq, b), 2,
         [&](Gestures& t) {
             t.at(gui::LeftDown, parameterIndex(GroupAnaFreq, b), 10, 10);
             t.at(gui::Drag, parameterIndex(GroupAnaFreq, b), 14, 10);
             t.at(gui::Drag, parameterIndex(GroupAnaFreq, b), 20, 10);
             t.at(gui::LeftUp, parameterIndex(GroupAnaFreq, b), 20, 10);
         }},
        {"pan knob drag", parameterIndex(GroupPanning, b), 2,
         [&](Gestures& t) {
             t.at(gui::LeftDown, parameterIndex(GroupPanning, b), 10, 10);
             t.at(gui::Drag, parameterIndex(GroupPanning, b), 6, 10);
             t.at(gui::Drag, parameterIndex(GroupPanning, b), 2, 10);
             t.at(gui::LeftUp, parameterIndex(GroupPanning, b), 2, 10);
         }},
        {"volume slider drag", parameterIndex(GroupVolume, b), 2,
         [&](Gestures& t) {
             const int32_t y = t.volumeHandle(b) + 5;
             t.at(gui::LeftDown, parameterIndex(GroupVolume, b), 10, y);
             t.at(gui::Drag, parameterIndex(GroupVolume, b), 10, y + 5);
             t.at(gui::Drag, parameterIndex(GroupVolume, b), 10, y + 9);
             t.at(gui::LeftUp, parameterIndex(GroupVolume, b), 10, y + 9);
         }},
        {"volume slider right-click reset", parameterIndex(GroupVolume, b), 1,
         [&](Gestures& t) {
             t.at(gui::RightDown, parameterIndex(GroupVolume, b), 10, 90);
             t.at(gui::RightUp, parameterIndex(GroupVolume, b), 10, 90);
         }},
        {"synthesis slider right-click reset", parameterIndex(GroupSynFreq, b), 1,
         [&](Gestures& t) {
             t.at(gui::RightDown, parameterIndex(GroupSynFreq, b), 10, 3);
             t.at(gui::RightUp, parameterIndex(GroupSynFreq, b), 10, 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // A drag away first, so the right-click resets move something.
        plugin->setParameter(parameterIndex(GroupVolume, b), 0.3f);
        plugin->setParameter(parameterIndex(GroupSynFreq, b), 0.9f);
        view().syncWithController();
        calls.clear();
        c.act(*this);
        EXPECT_EQ(gestureFault(calls), "");
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front().opcode, vst::audioMasterBeginEdit);
        EXPECT_EQ(calls.back().opcode, vst::audioMasterEndEdit);
        EXPECT_EQ(count(calls, vst::audioMasterBeginEdit), 1) << "one gesture";
        EXPECT_GE(count(calls, vst::audioMasterAutomate), c.changesAtLeast);
        for (const HostCall& call : calls) {
            EXPECT_EQ(call.index, c.index);
        }
    }
}

TEST_F(Gestures, CollectiveActionsBracketEverySettingTheyWrite)
{
    const struct {
        const char* what;
        int32_t id, value;
        int32_t settingsWritten;
    } cases[] = {
        {"Shift up", editor::kShiftId, 1, 24},
        {"Shift down", editor::kShiftId, -1, 24},
        {"Spread wider", editor::kSpreadId, 1, 24},
        {"Spread narrower", editor::kSpreadId, -1, 24},
        {"Gain up", editor::kGainId, 1, 24},
        {"Gain down", editor::kGainId, -1, 24},
        {"reset to 16 bands", editor::kBandCountId, 0, 16 * 5 + 8},
        {"reset to 24 bands", editor::kBandCountId, 8, 24 * 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        plugin->valueChanged(c.id, c.value);
        EXPECT_EQ(gestureFault(calls), "");
        EXPECT_EQ(count(calls, vst::audioMasterAutomate), c.settingsWritten);
        EXPECT_EQ(count(calls, vst::audioMasterBeginEdit), c.settingsWritten) << "one gesture a setting";
    }
}

TEST_F(Gestures, APressedStepButtonBracketsEachStepThroughThePointer)
{
    at(gui::LeftDown, editor::kGainSlot, 40, 10);
    at(gui::LeftUp, editor::kGainSlot, 40, 10);
    EXPECT_EQ(gestureFault(calls), "");
    EXPECT_EQ(count(calls, vst::audioMasterAutomate), 24);
}

TEST_F(Gestures, NoGestureOutlivesTheDrag)
{
    const int32_t b = 7;
    const int32_t slot = parameterIndex(GroupVolume, b);
    const struct {
        const char* what;
        std::function<void(Gestures&)> finish;
    } endings[] = {
        // Released over another widget (an LED) and, captured, far outside the window.
        {"release on another widget", [&](Gestures& t) { t.at(gui::LeftUp, parameterIndex(GroupActive, 2), 3, 3); }},
        {"release outside the window", [&](Gestures& t) { t.view().pointerEvent(gui::LeftUp, -500, 9000); }},
        {"window closed mid-drag", [&](Gestures& t) { t.plugin->dispatcher(vst::effEditClose, 0, 0, nullptr, 0.0f); }},
        {"plug-in closed mid-drag",
         [&](Gestures& t) {
             vst::AEffect* effect = t.plugin.release()->getAeffect();
             effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
         }},
        {"plug-in deleted mid-drag", [&](Gestures& t) { t.plugin.reset(); }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.what);
        plugin = std::make_unique<vst::VocoderPlugin>(recordingHost);
        calls.clear();
        const int32_t y = volumeHandle(b) + 5;
        at(gui::LeftDown, slot, 10, y);
        at(gui::Drag, slot, 10, y + 20);
        e.finish(*this);
        EXPECT_EQ(gestureFault(calls), "");
        EXPECT_EQ(count(calls, vst::audioMasterEndEdit), 1);
    }
}

// A press away from a handle starts nothing, even after a drag whose release
// went to another widget: the handle must not jump to the pointer.
TEST_F(Gestures, APressAwayFromTheHandleAfterALostReleaseMovesNothing)
{
    const struct {
        const char* what;
        int32_t group;
        int32_t dragBy;  // rows: past the bottom of the volume fader, past the top of the synthesis slider
    } sliders[] = {
        {"volume fader pulled to the bottom", GroupVolume, 200},
        {"synthesis slider pushed past its top", GroupSynFreq, -400},
    };
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.what);
        const int32_t b = 3;
        const int32_t slot = parameterIndex(s.group, b);
        const int32_t handle = s.group == GroupVolume ? volumeHandle(b) : synHandle(b);
        at(gui::LeftDown, slot, 10, handle + 5);
        at(gui::Drag, slot, 10, handle + 5 + s.dragBy);
        // The release lands on the LED row: another widget.
        at(gui::LeftUp, parameterIndex(GroupActive, b), 3, 3);
        const int32_t settled = plugin->bandSettings().get(s.group, b);
        calls.clear();
        // A press on the track far from the handle, then one pixel of motion.
        const int32_t away = s.group == GroupVolume ? 10 : 190;
        at(gui::LeftDown, slot, 10, away);
        at(gui::Drag, slot, 10, away + 1);
        at(gui::LeftUp, slot, 10, away + 1);
        EXPECT_EQ(plugin->bandSettings().get(s.group, b), settled);
        EXPECT_TRUE(calls.empty()) << calls.size() << " host calls";
    }
}

}  // namespace
