#include "gui/widgets/ToggleLed.h"

#include "gui/Bitmap.h"

namespace gui {

ToggleLed::ToggleLed(Bitmap* bitmapIn)
{
    setBitmap(bitmapIn);
}

void ToggleLed::setBitmap(Bitmap* bitmapIn)
{
    bitmap = bitmapIn;
    if (bitmap != nullptr) {
        int32_t w = 0;
        int32_t h = 0;
        bitmap->getSize(w, h);
        frameWidth = w;
        frameHeight = h >> 1;
    } else {
        frameWidth = 0;
        frameHeight = 0;
    }
}

void ToggleLed::setState(int32_t on)
{
    state.store(on, std::memory_order_relaxed);
    requestRepaint();
}

void ToggleLed::draw(DeviceContext& dc)
{
    if (bitmap != nullptr) {
        const int32_t sourceY = state.load(std::memory_order_relaxed) != 0 ? frameHeight : 0;
        bitmap->copyTo(dc, 0, 0, frameWidth, frameHeight, 0, sourceY);
    }
}

void ToggleLed::onEvent(int32_t type, int32_t, int32_t)
{
    if (type != LeftDown) {
        return;
    }
    const int32_t next = state.load(std::memory_order_relaxed) != 0 ? 0 : 1;
    state.store(next, std::memory_order_relaxed);
    requestRepaint();
    binding.report(next);
}

}  // namespace gui
