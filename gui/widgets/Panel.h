// A static picture: a bitmap at least as large as the widget, or a solid
// colour. No events. With the owning flag set, a panel destroys its bitmap.
#pragma once

#include "gui/Widget.h"

#include <memory>

namespace gui {

class Bitmap;
class SolidBrush;

class Panel : public Widget {
public:
    explicit Panel(Bitmap* bitmapIn);
    // Red in the lowest byte, then green, then blue.
    explicit Panel(uint32_t colourValue);
    Panel(int32_t r, int32_t g, int32_t b);
    ~Panel() override;

    void draw(DeviceContext& dc) override;

private:
    Bitmap* bitmap = nullptr;
    std::unique_ptr<SolidBrush> brush;
};

}  // namespace gui
