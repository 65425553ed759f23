// The synthesis-frequency slider: 201 handle positions over 200 pixels of
// travel, position 0 at the top. It reports 200 - position, so the top is 200.
// A marker on the same scale lights the handle when the two coincide, and a
// right click moves the handle to the marker.
// Artwork: a 30 x 215 track (200 rows of travel plus the 15-row handle) and a
// handle bitmap with the normal handle in rows 0..14 and the lit one in 16..30.
#pragma once

#include "gui/Widget.h"

namespace gui {

class Bitmap;

class FreqSlider : public Widget {
public:
    static constexpr int32_t kTravel = 200;

    FreqSlider(Bitmap* trackIn, Bitmap* handleIn);

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    void draw(DeviceContext& dc) override;
    int32_t dragMode() const override { return 4; }

    // Any thread; none reports, none clamps. Handle and marker are published
    // together, so a paint never sees one half of setValueAndMarker.
    void setValue(int32_t v);
    void setMarker(int32_t v);
    void setValueAndMarker(int32_t v, int32_t m);

    int32_t getPosition() const { return unpackPosition(state.load(std::memory_order_relaxed)); }
    int32_t getMarker() const { return unpackMarker(state.load(std::memory_order_relaxed)); }
    bool isDragging() const { return dragging; }

    void bind(ControlListener* listener, int32_t id) { binding.bind(listener, id); }
    const ControlBinding& getBinding() const { return binding; }

private:
    static uint64_t pack(int32_t position, int32_t marker)
    {
        return static_cast<uint32_t>(position) | (static_cast<uint64_t>(static_cast<uint32_t>(marker)) << 32);
    }
    static int32_t unpackPosition(uint64_t s) { return static_cast<int32_t>(static_cast<uint32_t>(s)); }
    static int32_t unpackMarker(uint64_t s) { return static_cast<int32_t>(static_cast<uint32_t>(s >> 32)); }
    void store(int32_t position, int32_t marker);
    void storePosition(int32_t position);

    ControlBinding binding;
    Bitmap* track;
    Bitmap* handle;
    // Position in the low half, marker in the high half.
    std::atomic<uint64_t> state{0};
    bool dragging = false;
    int32_t grabOffset = 0;
};

}  // namespace gui
