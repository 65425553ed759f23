#include "gui/raster/RasterContext.h"

#include "gui/Bitmap.h"
#include "gui/SolidBrush.h"
#include "gui/raster/FixedFont.h"

#include <algorithm>

namespace gui {

RasterContext::RasterContext(int32_t widthIn, int32_t heightIn, uint32_t fillColour, int32_t scaleIn)
    : width(std::max(widthIn, 0)), height(std::max(heightIn, 0)), scale(scaleIn == 2 ? 2 : 1),
      buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fillColour), clip{0, 0, width, height}
{
}

void RasterContext::setClipRect(const Rect& rect)
{
    clip =
        Rect{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width), std::min(rect.bottom, height)};
}

void RasterContext::clearClipRect()
{
    clip = Rect{0, 0, width, height};
}

void RasterContext::fill(uint32_t colour)
{
    std::fill(buffer.begin(), buffer.end(), colour);
}

uint32_t RasterContext::pixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

void RasterContext::setViewportOrigin(int32_t x, int32_t y)
{
    originX = x;
    originY = y;
}

namespace {

// (v + origin) * scale in 64 bits (no rectangle a caller passes can
// overflow), cut to lo..hi.
int32_t place(int32_t v, int32_t origin, int32_t scale, int32_t lo, int32_t hi)
{
    const int64_t at = (static_cast<int64_t>(v) + origin) * scale;
    return static_cast<int32_t>(std::clamp<int64_t>(at, lo, hi));
}

}  // namespace

Rect RasterContext::toDevice(const Rect& rect) const
{
    return Rect{place(rect.left, originX, scale, clip.left, clip.right),
                place(rect.top, originY, scale, clip.top, clip.bottom),
                place(rect.right, originX, scale, clip.left, clip.right),
                place(rect.bottom, originY, scale, clip.top, clip.bottom)};
}

Rect RasterContext::toBuffer(const Rect& rect) const
{
    return Rect{place(rect.left, originX, scale, 0, width), place(rect.top, originY, scale, 0, height),
                place(rect.right, originX, scale, 0, width), place(rect.bottom, originY, scale, 0, height)};
}

void RasterContext::fillDevice(const Rect& r, uint32_t colour)
{
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = buffer.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::fill(row + r.left, row + std::max(r.left, r.right), colour);
    }
}

// At scale 2 every quantity is doubled and the pixels come from the twin, so
// the copy is the same one in buffer pixels at either scale.
int32_t RasterContext::copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t copyWidth, int32_t copyHeight,
                                  int32_t srcX, int32_t srcY)
{
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    source.getSize(sourceWidth, sourceHeight);
    if (copyWidth <= 0 || copyHeight <= 0) {
        return 1;
    }
    const uint32_t* sourcePixels = scale == 2 ? source.twinPixels() : source.pixels();
    if (sourcePixels == nullptr) {
        return 1;
    }
    const int64_t s = scale;
    const int64_t pitch = s * sourceWidth;
    // The part of the rectangle that lies inside the bitmap, in its pixels at
    // this scale.
    const int64_t sx0 = std::max<int64_t>(s * srcX, 0);
    const int64_t sy0 = std::max<int64_t>(s * srcY, 0);
    const int64_t sx1 = std::min<int64_t>(s * (static_cast<int64_t>(srcX) + copyWidth), pitch);
    const int64_t sy1 = std::min<int64_t>(s * (static_cast<int64_t>(srcY) + copyHeight), s * sourceHeight);
    if (sx0 >= sx1 || sy0 >= sy1) {
        return 1;
    }
    // Its place on the buffer (64-bit, so no argument can overflow), cut to
    // the clip rectangle.
    const int64_t shiftX = s * (static_cast<int64_t>(x) - srcX + originX);
    const int64_t shiftY = s * (static_cast<int64_t>(y) - srcY + originY);
    const int64_t left = std::max<int64_t>(sx0 + shiftX, clip.left);
    const int64_t top = std::max<int64_t>(sy0 + shiftY, clip.top);
    const int64_t right = std::min<int64_t>(sx1 + shiftX, clip.right);
    const int64_t bottom = std::min<int64_t>(sy1 + shiftY, clip.bottom);
    if (left >= right) {
        return 1;
    }
    for (int64_t ty = top; ty < bottom; ++ty) {
        const uint32_t* from = sourcePixels + (ty - shiftY) * pitch + (left - shiftX);
        uint32_t* to = buffer.data() + ty * width + left;
        std::copy(from, from + (right - left), to);
    }
    return 1;
}

void RasterContext::fillRect(const Rect& rect, const SolidBrush& brush)
{
    fillDevice(toDevice(rect), brush.pixel());
}

// The raised panel: a border one scale-1 pixel wide, light on the top and left
// edges and dark on the bottom and right, around the face colour; the text in
// the font of this scale, kTextIndent scale-1 pixels inside the border.
void RasterContext::drawStatusText(const Rect& rect, const char* text)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    const Rect r = rect;
    fillDevice(toDevice(Rect{r.left, r.top, r.right, r.top + 1}), kHighlightColour);
    fillDevice(toDevice(Rect{r.left, r.top, r.left + 1, r.bottom}), kHighlightColour);
    fillDevice(toDevice(Rect{r.left, r.bottom - 1, r.right, r.bottom}), kShadowColour);
    fillDevice(toDevice(Rect{r.right - 1, r.top, r.right, r.bottom}), kShadowColour);
    const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fillDevice(toDevice(inner), kFaceColour);
    if (text == nullptr) {
        return;
    }

    // Text is clipped to the inside of the border, vertically centred; all in
    // buffer pixels from here on (64-bit: the rectangle may be anywhere).
    const int32_t cellWidth = scale == 2 ? kFixedFont2xWidth : kFixedFontWidth;
    const int32_t cellHeight = scale == 2 ? kFixedFont2xHeight : kFixedFontHeight;
    const Rect textClip = toDevice(inner);
    const int64_t innerTop = (static_cast<int64_t>(inner.top) + originY) * scale;
    const int64_t innerHeight = (static_cast<int64_t>(inner.bottom) - inner.top) * scale;
    const int64_t top = innerTop + (innerHeight - cellHeight) / 2;
    int64_t left = (static_cast<int64_t>(inner.left) + kTextIndent + originX) * scale;
    for (const char* c = text; *c != '\0' && left < textClip.right; ++c, left += cellWidth) {
        const int32_t code = static_cast<unsigned char>(*c);
        for (int32_t row = 0; row < cellHeight; ++row) {
            const int64_t y = top + row;
            if (y < textClip.top || y >= textClip.bottom) {
                continue;
            }
            for (int32_t col = 0; col < cellWidth; ++col) {
                const int64_t x = left + col;
                if (x >= textClip.left && x < textClip.right && fixedFontInk(scale, code, col, row)) {
                    buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = kTextColour;
                }
            }
        }
    }
}

}  // namespace gui
