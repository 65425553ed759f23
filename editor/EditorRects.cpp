#include "editor/EditorLayout.h"

#include "core/Parameters.h"

namespace editor {
namespace {

constexpr int32_t kColumnLeft = 20;  // 24 band columns of 32 pixels from x 20 to 788
constexpr int32_t kColumnWidth = 32;

// Top and bottom of each band control row, by group.
constexpr int32_t kRowTop[core::kGroupCount] = {62, 95, 325, 355, 400};
constexpr int32_t kRowBottom[core::kGroupCount] = {78, 310, 355, 385, 515};

constexpr std::array<gui::ChildRect, kSlotCount - core::kNumParams> kOtherRows = {{
    {20, 80, 788, 95},    // separator above the synthesis sliders
    {20, 310, 788, 325},  // separator between the sliders and the knobs
    {20, 385, 788, 400},  // separator between the knobs and the volume sliders
    {20, 515, 788, 530},  // separator below the volume sliders
    {0, 80, 20, 530},     // row labels
    {0, 530, 0, 550},     // status line: follows the window's right edge
    {5, 5, 315, 55},      // title
    {330, 25, 600, 45},   // band-count selector
    {610, 22, 660, 50},   // Shift
    {670, 22, 720, 50},   // Spread
    {730, 22, 780, 50},   // Gain
    {380, 4, 780, 24},    // header labels
}};

constexpr std::array<gui::ChildRect, kSlotCount> buildRects()
{
    std::array<gui::ChildRect, kSlotCount> rects{};
    for (int32_t group = 0; group < core::kGroupCount; ++group) {
        for (int32_t band = 0; band < dsp::kBands; ++band) {
            const int32_t left = kColumnLeft + kColumnWidth * band;
            rects[static_cast<size_t>(core::parameterIndex(group, band))] = {left, kRowTop[group], left + kColumnWidth,
                                                                             kRowBottom[group]};
        }
    }
    for (size_t i = 0; i < kOtherRows.size(); ++i) {
        rects[core::kNumParams + i] = kOtherRows[i];
    }
    return rects;
}

constexpr std::array<gui::ChildRect, kSlotCount> kEditorRects = buildRects();

}  // namespace

const std::array<gui::ChildRect, kSlotCount>& editorRects()
{
    return kEditorRects;
}

}  // namespace editor
