#include "gui/widgets/FilmKnob.h"

#include "gui/Bitmap.h"
#include "gui/Saturate.h"

namespace gui {

FilmKnob::FilmKnob(Bitmap* bitmapIn, int32_t frameCountIn, int32_t minimumIn, int32_t maximumIn, int32_t valueIn)
    : bitmap(bitmapIn), frameCount(frameCountIn), value(valueIn), minimum(minimumIn), maximum(maximumIn)
{
}

void FilmKnob::setValue(int32_t v)
{
    value.store(v, std::memory_order_relaxed);
    requestRepaint();
}

// The range of maximum - minimum + 1 values is cut into frameCount equal runs;
// 64-bit, so no value a setter may store overflows. An empty range shows frame 0.
int32_t FilmKnob::frame() const
{
    const int64_t span = static_cast<int64_t>(maximum) - minimum + 1;
    if (span == 0) {
        return 0;
    }
    const int64_t offset = static_cast<int64_t>(value.load(std::memory_order_relaxed)) - minimum;
    // |offset| < 2^33 and |frameCount| < 2^31: the product fits in 64 bits.
    return saturateToInt(offset * frameCount / span);
}

void FilmKnob::draw(DeviceContext& dc)
{
    if (bitmap != nullptr) {
        bitmap->copyTo(dc, 0, 0, width, height, 0, saturateToInt(static_cast<int64_t>(frame()) * height));
    }
}

void FilmKnob::onEvent(int32_t type, int32_t x, int32_t)
{
    switch (type) {
    case LeftUp:
        if (dragging) {
            binding.endGesture();
        }
        dragging = false;
        break;
    case LeftDown:
        dragging = true;
        lastX = x;
        binding.beginGesture();
        break;
    case Drag: {
        int64_t v = value.load(std::memory_order_relaxed);
        if (dragging) {
            v += static_cast<int64_t>(x) - lastX;
        }
        lastX = x;
        if (v > maximum) {
            v = maximum;
        }
        if (v < minimum) {
            v = minimum;
        }
        const int32_t clamped = static_cast<int32_t>(v);
        value.store(clamped, std::memory_order_relaxed);
        binding.report(clamped);
        requestRepaint();
        break;
    }
    default: break;
    }
}

}  // namespace gui
