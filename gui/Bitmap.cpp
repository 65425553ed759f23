#include "gui/Bitmap.h"

#include "gui/DeviceContext.h"

namespace gui {

int32_t Bitmap::copyTo(DeviceContext& dc, int32_t x, int32_t y, int32_t copyWidth,
                       int32_t copyHeight, int32_t srcX, int32_t srcY) const
{
    return dc.copyBitmap(*this, x, y, copyWidth, copyHeight, srcX, srcY);
}

void Bitmap::getSize(int32_t& widthOut, int32_t& heightOut) const
{
    widthOut = width;
    heightOut = height;
}

}  // namespace gui
