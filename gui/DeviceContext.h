// What the toolkit draws with: a surface that copies bitmap rectangles, fills
// solid rectangles and draws status text, all relative to a viewport origin.
// One implementation paints a window through GDI, the other a pixel buffer.
// Every coordinate is in the artwork's scale-1 pixels; a context of scale 2
// lands each on two device pixels and copies from the bitmaps' scale-2 twins.
#pragma once

#include <cstdint>

namespace gui {

class Bitmap;
class SolidBrush;

// Pixel rectangle; right and bottom are exclusive.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Any thread. The scale the toolkit draws at for a scale factor a host or the
// system asks for (1.25 for 120 dpi, 2.0 for 192): the nearer of the two it
// has artwork for, 1 below 1.5 (NaN and factors below 1 included), 2 from 1.5
// up (a tie goes to the sharper picture).
inline int32_t supportedScale(double factor)
{
    return factor >= 1.5 ? 2 : 1;
}

// GUI thread: a device context belongs to the thread that paints.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Copies the width x height rectangle at (srcX, srcY) of the bitmap to
    // (x, y). The rectangle is passed on unchanged: pixels it names outside the
    // bitmap are whatever the platform's copy makes of them. Returns the
    // platform's success value.
    virtual int32_t copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                               int32_t srcY) = 0;
    virtual void fillRect(const Rect& rect, const SolidBrush& brush) = 0;
    // Absolute, not added to the current origin.
    virtual void setViewportOrigin(int32_t x, int32_t y) = 0;
    // The status line look: the rectangle filled with the 3D face colour inside
    // a raised border one scale-1 pixel wide, the text in the fixed-pitch font
    // of the context's scale, left-aligned and vertically centred.
    virtual void drawStatusText(const Rect& rect, const char* text) = 0;
    // Device pixels per scale-1 pixel: 1 or 2.
    virtual int32_t getScale() const = 0;
};

}  // namespace gui
