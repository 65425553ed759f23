// The volume slider: 101 handle positions over 100 pixels of travel, position
// 0 at the top; it reports 100 - position. A right click returns it to 80
// (0 dB). It shows the long 215-row track with both end caps: the upper part
// from the track's top, the lower part from its bottom end.
#pragma once

#include "gui/Widget.h"

namespace gui {

class Bitmap;

class VolumeSlider : public Widget {
public:
    static constexpr int32_t kTravel = 100;

    VolumeSlider(Bitmap* trackIn, Bitmap* handleIn);

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    void draw(DeviceContext& dc) override;
    int32_t dragMode() const override { return 4; }

    // Any thread: moves the handle without reporting; not clamped.
    void setValue(int32_t v);
    int32_t getPosition() const { return position.load(std::memory_order_relaxed); }
    bool isDragging() const { return dragging; }

    void bind(ControlListener* listener, int32_t id) { binding.bind(listener, id); }
    const ControlBinding& getBinding() const { return binding; }

private:
    ControlBinding binding;
    Bitmap* track;
    Bitmap* handle;
    std::atomic<int32_t> position{0};
    bool dragging = false;
    int32_t grabOffset = 0;
};

}  // namespace gui
