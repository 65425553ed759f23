// A minus/plus rocker: a press on the left half reports -1, on the right half
// +1, and the release (delivered wherever it happens) reports 0.
// Artwork: three states as high as the widget, stacked: minus pressed, at
// rest, plus pressed.
#pragma once

#include "gui/Widget.h"

namespace gui {

class Bitmap;

class StepButton : public Widget {
public:
    static constexpr int32_t kMinusPressed = 0;
    static constexpr int32_t kNeutral = 1;
    static constexpr int32_t kPlusPressed = 2;

    explicit StepButton(Bitmap* bitmapIn);

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    void draw(DeviceContext& dc) override;

    int32_t getState() const { return state; }
    void bind(ControlListener* listener, int32_t id) { binding.bind(listener, id); }
    const ControlBinding& getBinding() const { return binding; }

private:
    ControlBinding binding;
    Bitmap* bitmap;
    int32_t state = kNeutral;  // GUI thread only: no setter moves it
};

}  // namespace gui
