#include "gui/widgets/VolumeSlider.h"

#include "gui/Bitmap.h"
#include "gui/Saturate.h"

namespace gui {
namespace {

constexpr int32_t kTrackWidth = 30;
constexpr int32_t kHandleRows = 15;
constexpr int32_t kGrabRows = 17;
// The 215-row track is 115 rows longer than this slider's 100-row travel.
constexpr int32_t kLowerPartShift = 115;
constexpr int32_t kUnityPosition = 20;  // volume 80, 0 dB

}  // namespace

VolumeSlider::VolumeSlider(Bitmap* trackIn, Bitmap* handleIn) : track(trackIn), handle(handleIn) {}

void VolumeSlider::setValue(int32_t v)
{
    position.store(rowFor(kTravel, v), std::memory_order_relaxed);
    requestRepaint();
}

void VolumeSlider::draw(DeviceContext& dc)
{
    const int32_t p = position.load(std::memory_order_relaxed);
    if (track != nullptr) {
        track->copyTo(dc, 0, 0, kTrackWidth, p, 0, 0);
    }
    if (handle != nullptr) {
        handle->copyTo(dc, 0, p, kTrackWidth, kHandleRows, 0, 0);
    }
    if (track != nullptr) {
        track->copyTo(dc, 0, saturateToInt(static_cast<int64_t>(p) + kHandleRows), kTrackWidth, rowFor(kTravel, p), 0,
                      saturateToInt(static_cast<int64_t>(p) + kLowerPartShift));
    }
}

void VolumeSlider::onEvent(int32_t type, int32_t, int32_t y)
{
    const int32_t p = position.load(std::memory_order_relaxed);
    switch (type) {
    case LeftUp:
        if (dragging) {
            binding.endGesture();
        }
        dragging = false;
        break;
    case LeftDown: {
        // A press away from the handle starts nothing, even when the release
        // of an earlier drag went to another widget.
        dragging = false;
        const int64_t offset = static_cast<int64_t>(y) - p;
        if (offset >= 0 && offset < kGrabRows) {
            dragging = true;
            grabOffset = static_cast<int32_t>(offset);
            binding.beginGesture();
        }
        break;
    }
    case RightDown:
        position.store(kUnityPosition, std::memory_order_relaxed);
        binding.report(kTravel - kUnityPosition);
        requestRepaint();
        break;
    case Drag: {
        if (!dragging) {
            break;
        }
        int64_t next = static_cast<int64_t>(y) - grabOffset;
        if (next > kTravel) {
            next = kTravel;
        }
        if (next < 0) {
            next = 0;
        }
        position.store(static_cast<int32_t>(next), std::memory_order_relaxed);
        binding.report(kTravel - static_cast<int32_t>(next));
        requestRepaint();
        break;
    }
    default: break;
    }
}

}  // namespace gui
