#include "gui/widgets/Panel.h"

#include "gui/Bitmap.h"
#include "gui/DeviceContext.h"
#include "gui/SolidBrush.h"

namespace gui {

Panel::Panel(Bitmap* bitmapIn) : bitmap(bitmapIn) {}

Panel::Panel(uint32_t colourValue) : brush(std::make_unique<SolidBrush>(colourValue & 0xFFFFFFu)) {}

Panel::Panel(int32_t r, int32_t g, int32_t b) : Panel(rgbColour(r, g, b)) {}

Panel::~Panel()
{
    if (owning) {
        delete bitmap;
    }
}

void Panel::draw(DeviceContext& dc)
{
    if (bitmap != nullptr) {
        bitmap->copyTo(dc, 0, 0, width, height, 0, 0);
    } else if (brush) {
        dc.fillRect(Rect{0, 0, width, height}, *brush);
    }
}

}  // namespace gui
