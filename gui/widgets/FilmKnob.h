// A knob drawn from a film strip: frames as high as the widget stacked from the
// top, frame 0 showing the minimum. Dragging one pixel to the right raises the
// value by one, one pixel to the left lowers it; vertical movement does nothing.
#pragma once

#include "gui/Widget.h"

namespace gui {

class Bitmap;

class FilmKnob : public Widget {
public:
    FilmKnob(Bitmap* bitmapIn, int32_t frameCountIn, int32_t minimumIn, int32_t maximumIn, int32_t valueIn);

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    void draw(DeviceContext& dc) override;
    int32_t dragMode() const override { return 4; }

    // Any thread: moves the knob without reporting; not clamped.
    void setValue(int32_t v);
    int32_t getValue() const { return value.load(std::memory_order_relaxed); }
    // The film frame the current value shows.
    int32_t frame() const;
    bool isDragging() const { return dragging; }

    void bind(ControlListener* listener, int32_t id) { binding.bind(listener, id); }
    const ControlBinding& getBinding() const { return binding; }

private:
    ControlBinding binding;
    Bitmap* bitmap;
    int32_t frameCount;
    std::atomic<int32_t> value;
    int32_t minimum;
    int32_t maximum;
    bool dragging = false;
    int32_t lastX = 0;
};

}  // namespace gui
