// Where everything sits in the 790 x 550 editor: the 132 placement rows of the
// top container, the artwork's resource ids and the widget ids controls report.
#pragma once

#include "gui/TopContainer.h"

#include <array>
#include <cstdint>

namespace editor {

constexpr int32_t kEditorWidth = 790;
constexpr int32_t kEditorHeight = 550;
constexpr int32_t kSlotCount = 132;

// Background behind and between the artwork.
constexpr int32_t kBackgroundRed = 66, kBackgroundGreen = 66, kBackgroundBlue = 74;

// Artwork resource ids.
enum BitmapId : int32_t {
    kTitleBitmap = 202,
    kLedBitmap = 203,
    kBandCountBitmap = 204,
    kRockerBitmap = 205,
    kTrackBitmap = 206,
    kSynHandleBitmap = 207,
    kPanKnobBitmap = 208,
    kAnaKnobBitmap = 209,
    kSeparatorBitmap = 210,
    kRowLabelBitmap = 211,
    kVolumeHandleBitmap = 212,
    kHeaderBitmap = 213,
};

// The shared artwork, in the order it is loaded; index into VocoderPlugin::bitmaps.
constexpr std::array<int32_t, 9> kSharedBitmaps = {kTrackBitmap,        kSynHandleBitmap, kPanKnobBitmap,
                                                   kAnaKnobBitmap,      kSeparatorBitmap, kRowLabelBitmap,
                                                   kVolumeHandleBitmap, kLedBitmap,       kRockerBitmap};
enum SharedBitmap : int32_t {
    kTrack = 0,
    kSynHandle,
    kPanKnob,
    kAnaKnob,
    kSeparator,
    kRowLabel,
    kVolumeHandle,
    kLed,
    kRocker,
};

// Slots of the top container beyond the 5 x 24 band controls (slot 24 * group + band).
enum Slot : int32_t {
    kFirstSeparatorSlot = 120,  // 120..123
    kRowLabelSlot = 124,
    kStatusLineSlot = 125,
    kTitleSlot = 126,
    kBandCountSlot = 127,
    kShiftSlot = 128,
    kSpreadSlot = 129,
    kGainSlot = 130,
    kHeaderSlot = 131,
};

// Widget ids: 32 * group + band for the band controls, then the four globals.
constexpr int32_t kIdsPerGroup = 32;
enum GlobalId : int32_t {
    kBandCountId = 160,
    kShiftId = 161,
    kSpreadId = 162,
    kGainId = 163,
};

constexpr int32_t bandControlId(int32_t group, int32_t band)
{
    return kIdsPerGroup * group + band;
}

// left, top, right, bottom; right and bottom exclusive, 0 or less counting back
// from the container's far edge.
const std::array<gui::ChildRect, kSlotCount>& editorRects();

}  // namespace editor
