// Our own device context: a 32-bit pixel buffer (0x00RRGGBB, top row first)
// with the same operations as a window's GDI context. The Linux editor paints
// its window from it and every test reads its pixels.
//
// At scale 2 the widgets still draw in scale-1 coordinates: origins,
// rectangles and bitmap copies are doubled onto the buffer, a copy takes its
// pixels from the bitmap's scale-2 twin, and the status text is drawn in the
// 16 x 26 font with a two-pixel border. Buffer coordinates (the size, the clip
// rectangle, pixel) are the buffer's own pixels at either scale.
#pragma once

#include "gui/DeviceContext.h"

#include <vector>

namespace gui {

class RasterContext : public DeviceContext {
public:
    // The status line in the Windows 3D colours of current systems: button
    // face, and the light and dark shadow edges of a raised outer border.
    static constexpr uint32_t kFaceColour = 0xF0F0F0;
    static constexpr uint32_t kHighlightColour = 0xE3E3E3;
    static constexpr uint32_t kShadowColour = 0x696969;
    static constexpr uint32_t kTextColour = 0x000000;
    // Text starts this many scale-1 pixels inside the border.
    static constexpr int32_t kTextIndent = 3;

    // GUI thread, as is every operation. A buffer of widthIn x heightIn
    // pixels, all fill, drawn at scaleIn buffer pixels per drawing unit: 2,
    // or 1 for any other value.
    RasterContext(int32_t widthIn, int32_t heightIn, uint32_t fill = 0, int32_t scaleIn = 1);

    // Copies only where both the bitmap and the buffer have pixels: the parts
    // of the rectangle outside either are left as they are.
    int32_t copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY) override;
    void fillRect(const Rect& rect, const SolidBrush& brush) override;
    void setViewportOrigin(int32_t x, int32_t y) override;
    void drawStatusText(const Rect& rect, const char* text) override;

    // Everything drawn afterwards is limited to this rectangle (buffer
    // coordinates), as a window paint is to its update region.
    void setClipRect(const Rect& rect);
    void clearClipRect();
    void fill(uint32_t colour);

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    const uint32_t* pixels() const { return buffer.data(); }
    uint32_t pixel(int32_t x, int32_t y) const;
    // In drawing units, as set.
    int32_t getOriginX() const { return originX; }
    int32_t getOriginY() const { return originY; }
    int32_t getScale() const override { return scale; }
    // rect, in drawing units relative to the origin, as buffer pixels, cut to
    // the buffer (not to the clip rectangle): where a draw into it lands.
    Rect toBuffer(const Rect& rect) const;

private:
    // rect moved by the origin, scaled and cut to the clip rectangle.
    Rect toDevice(const Rect& rect) const;
    void fillDevice(const Rect& rect, uint32_t colour);

    int32_t width;
    int32_t height;
    int32_t scale;
    std::vector<uint32_t> buffer;
    int32_t originX = 0;
    int32_t originY = 0;
    Rect clip;
};

}  // namespace gui
