// The band-count selector: a row of 30-pixel cells; a click reports the index
// of the cell under the pointer. No state of its own. With the owning flag
// set, it destroys its bitmap.
#pragma once

#include "gui/Widget.h"

namespace gui {

class Bitmap;

class BandCountStrip : public Widget {
public:
    static constexpr int32_t kCellWidth = 30;

    explicit BandCountStrip(Bitmap* bitmapIn);
    ~BandCountStrip() override;

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    void draw(DeviceContext& dc) override;

    void bind(ControlListener* listener, int32_t id) { binding.bind(listener, id); }
    const ControlBinding& getBinding() const { return binding; }

private:
    ControlBinding binding;
    Bitmap* bitmap;
};

}  // namespace gui
