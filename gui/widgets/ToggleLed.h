// An on/off LED: a press flips it and reports the new state (0 or 1).
// Artwork: two frames of equal height stacked vertically, off on top, on below.
#pragma once

#include "gui/Widget.h"

namespace gui {

class Bitmap;

class ToggleLed : public Widget {
public:
    explicit ToggleLed(Bitmap* bitmapIn);

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    void draw(DeviceContext& dc) override;
    // Frame size from the bitmap: its width by half its height. No repaint.
    virtual void setBitmap(Bitmap* bitmapIn);

    // Any thread: moves the LED without reporting.
    void setState(int32_t on);
    int32_t getState() const { return state.load(std::memory_order_relaxed); }

    void bind(ControlListener* listener, int32_t id) { binding.bind(listener, id); }
    const ControlBinding& getBinding() const { return binding; }
    int32_t getFrameWidth() const { return frameWidth; }
    int32_t getFrameHeight() const { return frameHeight; }

private:
    ControlBinding binding;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    Bitmap* bitmap = nullptr;
    std::atomic<int32_t> state{0};  // 0 off, otherwise on
};

}  // namespace gui
