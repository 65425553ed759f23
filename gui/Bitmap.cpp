#include "gui/Bitmap.h"

#include "gui/DeviceContext.h"

namespace gui {

int32_t Bitmap::copyTo(DeviceContext& dc, int32_t x, int32_t y, int32_t copyWidth, int32_t copyHeight, int32_t srcX,
                       int32_t srcY) const
{
    return dc.copyBitmap(*this, x, y, copyWidth, copyHeight, srcX, srcY);
}

void Bitmap::getSize(int32_t& widthOut, int32_t& heightOut) const
{
    widthOut = width;
    heightOut = height;
}

bool Bitmap::hasDrawnTwin() const
{
    if (!twin.made) {
        makeTwin();
    }
    return twin.drawn;
}

std::vector<uint32_t> doublePixels(int32_t width, int32_t height, const uint32_t* pixels)
{
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        return {};
    }
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    std::vector<uint32_t> out(4 * w * h);
    for (std::size_t y = 0; y < 2 * h; ++y) {
        const uint32_t* from = pixels + (y / 2) * w;
        uint32_t* to = out.data() + y * 2 * w;
        for (std::size_t x = 0; x < 2 * w; ++x) {
            to[x] = from[x / 2];
        }
    }
    return out;
}

}  // namespace gui
