#include "gui/widgets/BandCountStrip.h"

#include "gui/Bitmap.h"

namespace gui {

BandCountStrip::BandCountStrip(Bitmap* bitmapIn) : bitmap(bitmapIn) {}

BandCountStrip::~BandCountStrip()
{
    if (owning) {
        delete bitmap;
    }
}

void BandCountStrip::draw(DeviceContext& dc)
{
    if (bitmap != nullptr) {
        bitmap->copyTo(dc, 0, 0, width, height, 0, 0);
    }
}

void BandCountStrip::onEvent(int32_t type, int32_t x, int32_t)
{
    if (type == LeftDown || type == LeftDoubleClick) {
        binding.report(x / kCellWidth);
    }
}

}  // namespace gui
