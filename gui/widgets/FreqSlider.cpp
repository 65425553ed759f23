#include "gui/widgets/FreqSlider.h"

#include "gui/Bitmap.h"
#include "gui/Saturate.h"

namespace gui {
namespace {

constexpr int32_t kTrackWidth = 30;
constexpr int32_t kHandleRows = 15;
// A press starts a drag within 17 rows from the handle's top.
constexpr int32_t kGrabRows = 17;
constexpr int32_t kLitHandleRow = 16;

}  // namespace

FreqSlider::FreqSlider(Bitmap* trackIn, Bitmap* handleIn) : track(trackIn), handle(handleIn) {}

void FreqSlider::store(int32_t position, int32_t marker)
{
    state.store(pack(position, marker), std::memory_order_relaxed);
}

// Changes the position only: a concurrent setMarker keeps its half.
void FreqSlider::storePosition(int32_t position)
{
    uint64_t s = state.load(std::memory_order_relaxed);
    while (!state.compare_exchange_weak(s, pack(position, unpackMarker(s)), std::memory_order_relaxed)) {
    }
}

void FreqSlider::setValue(int32_t v)
{
    storePosition(rowFor(kTravel, v));
    requestRepaint();
}

void FreqSlider::setMarker(int32_t v)
{
    uint64_t s = state.load(std::memory_order_relaxed);
    while (!state.compare_exchange_weak(s, pack(unpackPosition(s), rowFor(kTravel, v)), std::memory_order_relaxed)) {
    }
    requestRepaint();
}

void FreqSlider::setValueAndMarker(int32_t v, int32_t m)
{
    store(rowFor(kTravel, v), rowFor(kTravel, m));
    requestRepaint();
}

void FreqSlider::draw(DeviceContext& dc)
{
    const uint64_t s = state.load(std::memory_order_relaxed);
    const int32_t position = unpackPosition(s);
    const int32_t marker = unpackMarker(s);
    if (track != nullptr && position > 0) {
        track->copyTo(dc, 0, 0, kTrackWidth, position, 0, 0);
    }
    if (handle != nullptr) {
        handle->copyTo(dc, 0, position, kTrackWidth, kHandleRows, 0, position == marker ? kLitHandleRow : 0);
    }
    if (track != nullptr && position < kTravel) {
        const int32_t below = saturateToInt(static_cast<int64_t>(position) + kHandleRows);
        track->copyTo(dc, 0, below, kTrackWidth, rowFor(kTravel, position), 0, below);
    }
}

void FreqSlider::onEvent(int32_t type, int32_t, int32_t y)
{
    const uint64_t s = state.load(std::memory_order_relaxed);
    const int32_t position = unpackPosition(s);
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
        const int64_t offset = static_cast<int64_t>(y) - position;
        if (offset >= 0 && offset < kGrabRows) {
            dragging = true;
            grabOffset = static_cast<int32_t>(offset);
            binding.beginGesture();
        }
        break;
    }
    case RightDown: {
        const int32_t marker = unpackMarker(s);
        storePosition(marker);
        binding.report(rowFor(kTravel, marker));
        requestRepaint();
        break;
    }
    case Drag: {
        if (!dragging) {
            break;
        }
        int64_t p = static_cast<int64_t>(y) - grabOffset;
        if (p > kTravel) {
            p = kTravel;
        }
        if (p < 0) {
            p = 0;
        }
        const int32_t next = static_cast<int32_t>(p);
        storePosition(next);
        binding.report(kTravel - next);
        requestRepaint();
        break;
    }
    default: break;
    }
}

}  // namespace gui
