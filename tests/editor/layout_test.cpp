// The editor as built: where the slots lie at 790 x 550 and when the window
// widens, which id each kind of control reports when the user works it, and
// the full default paint at each scale against its reviewed picture.
#include "editor/EditorLayout.h"
#include "editor/EditorView.h"
#include "formats/vst2/VocoderPlugin.h"

#include "gui/TopContainer.h"
#include "gui/raster/PngWriter.h"
#include "gui/raster/RasterContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// What the plug-in tells its host: the parameters the controls moved.
std::vector<int32_t> automated;

intptr_t VST_CALL recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float)
{
    if (opcode == vst::audioMasterAutomate) {
        automated.push_back(index);
    }
    return 0;
}

bool sameRect(const gui::Rect& r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

TEST(EditorLayout, SlotsAtTheirPlacesAndOnlyTheStatusLineFollowsTheWidth)
{
    vst::VocoderPlugin plugin(nullptr);
    gui::TopContainer& top = *plugin.getTopContainer();
    EXPECT_TRUE(sameRect(top.getPlacement(0), 20, 62, 52, 78));
    EXPECT_TRUE(sameRect(top.getPlacement(119), 756, 400, 788, 515));
    EXPECT_TRUE(sameRect(top.getPlacement(125), 0, 530, 790, 550));

    std::vector<gui::Rect> before;
    for (int32_t slot = 0; slot < editor::kSlotCount; ++slot) {
        before.push_back(top.getPlacement(slot));
    }
    top.setSize(900, 550);
    for (int32_t slot = 0; slot < editor::kSlotCount; ++slot) {
        const gui::Rect& was = before[size_t(slot)];
        const gui::Rect now = top.getPlacement(slot);
        if (slot == editor::kStatusLineSlot) {
            EXPECT_TRUE(sameRect(now, 0, 530, 900, 550));
            EXPECT_EQ(top.getChildWidth(slot), 900);
        } else {
            EXPECT_TRUE(sameRect(now, was.left, was.top, was.right, was.bottom)) << "slot " << slot;
        }
    }
    // Gaps between the rectangles belong to no slot.
    EXPECT_EQ(top.hitTest(320, 10), -1);
    EXPECT_EQ(top.hitTest(789, 300), -1);
}

TEST(EditorLayout, EachKindOfControlReportsUnderItsId)
{
    // A control's id decides which parameter the plug-in writes and announces.
    const struct {
        const char* control;
        int32_t x, y;          // pressed here
        int32_t dragX, dragY;  // then dragged to here; the same point for a click
        int32_t firstParameter, lastParameter;
    } cases[] = {
        {"band 5's LED", 190, 70, 190, 70, 5, 5},
        {"band 23's pan knob", 766, 370, 796, 373, 95, 95},
        {"band 23's analysis knob", 766, 340, 796, 343, 71, 71},
        // Band 2's handle sits at position 200 - 24 of the 200-row travel.
        {"band 2's synthesis slider", 94, 95 + 176 + 7, 94, 250, 26, 26},
        {"band 23's volume slider", 766, 400 + 20 + 7, 766, 440, 119, 119},
        {"band-count cell 16", 335, 35, 335, 35, 0, 119},
        {"Shift's minus side", 615, 36, 615, 36, 24, 47},
        {"Spread's plus side", 715, 36, 715, 36, 72, 95},
        {"Gain's plus side", 775, 36, 775, 36, 96, 119},
    };
    for (const auto& c : cases) {
        vst::VocoderPlugin plugin(recordingHost);
        gui::TopContainer& top = *plugin.getTopContainer();
        automated.clear();
        top.onEvent(gui::LeftDown, c.x, c.y);
        top.onEvent(gui::Drag, c.dragX, c.dragY);
        top.onEvent(gui::LeftUp, c.dragX, c.dragY);
        ASSERT_FALSE(automated.empty()) << c.control;
        for (const int32_t index : automated) {
            EXPECT_GE(index, c.firstParameter) << c.control;
            EXPECT_LE(index, c.lastParameter) << c.control;
        }
    }
}

// The full paint of the editor at the default settings, as PNG bytes.
std::vector<uint8_t> defaultPaint(gui::RasterContext& raster)
{
    vst::VocoderPlugin plugin(nullptr);
    plugin.editorView().paintAll(raster);
    return gui::encodePng(raster.getWidth(), raster.getHeight(), raster.pixels());
}

// At scale 1 the picture is the one reviewed before scale 2 existed, byte for
// byte; at scale 2 the one reviewed with the artwork drawn at 2x.
TEST(EditorPicture, DefaultPaintAtEachScaleEqualsItsReviewedReference)
{
    const struct {
        int32_t scale;
        const char* reference;
        const char* evidence;
    } cases[] = {
        {1, VOCODER_EDITOR_REFERENCE, "editor-default-actual.png"},
        {2, VOCODER_EDITOR_REFERENCE_2X, "editor-default-2x-actual.png"},
    };
    for (const auto& c : cases) {
        gui::RasterContext raster(editor::kEditorWidth * c.scale, editor::kEditorHeight * c.scale, 0, c.scale);
        const std::vector<uint8_t> actual = defaultPaint(raster);
        std::ifstream file(c.reference, std::ios::binary);
        const std::vector<uint8_t> reference((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (actual != reference) {
            const std::string evidence = std::string(VOCODER_TEST_OUTPUT_DIR) + "/" + c.evidence;
            gui::writePng(evidence, raster.getWidth(), raster.getHeight(), raster.pixels());
            ADD_FAILURE() << "the editor's paint at scale " << c.scale << " differs from " << c.reference
                          << "; it is in " << evidence;
        }
    }
}

}  // namespace
