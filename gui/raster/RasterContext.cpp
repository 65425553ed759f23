#include "gui/raster/RasterContext.h"

#include "gui/Bitmap.h"
#include "gui/SolidBrush.h"
#include "gui/raster/FixedFont.h"

#include <algorithm>

namespace gui {

RasterContext::RasterContext(int32_t widthIn, int32_t heightIn, uint32_t fillColour)
    : width(std::max(widthIn, 0)), height(std::max(heightIn, 0)),
      buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fillColour),
      clip{0, 0, width, height}
{
}

void RasterContext::setClipRect(const Rect& rect)
{
    clip = Rect{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width),
                std::min(rect.bottom, height)};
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
    return buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
}

void RasterContext::setViewportOrigin(int32_t x, int32_t y)
{
    originX = x;
    originY = y;
}

Rect RasterContext::toDevice(const Rect& rect) const
{
    // 64-bit sums, so no rectangle a caller passes can overflow.
    auto cut = [](int64_t v, int32_t lo, int32_t hi) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
    };
    return Rect{cut(static_cast<int64_t>(rect.left) + originX, clip.left, clip.right),
                cut(static_cast<int64_t>(rect.top) + originY, clip.top, clip.bottom),
                cut(static_cast<int64_t>(rect.right) + originX, clip.left, clip.right),
                cut(static_cast<int64_t>(rect.bottom) + originY, clip.top, clip.bottom)};
}

void RasterContext::fillDevice(const Rect& r, uint32_t colour)
{
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint32_t* row = buffer.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::fill(row + r.left, row + std::max(r.left, r.right), colour);
    }
}

int32_t RasterContext::copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t copyWidth,
                                  int32_t copyHeight, int32_t srcX, int32_t srcY)
{
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    source.getSize(sourceWidth, sourceHeight);
    const uint32_t* sourcePixels = source.pixels();
    if (sourcePixels == nullptr || copyWidth <= 0 || copyHeight <= 0) {
        return 1;
    }
    // The part of the rectangle that lies inside the bitmap, in bitmap pixels.
    const int64_t sx0 = std::max<int64_t>(srcX, 0);
    const int64_t sy0 = std::max<int64_t>(srcY, 0);
    const int64_t sx1 = std::min<int64_t>(static_cast<int64_t>(srcX) + copyWidth, sourceWidth);
    const int64_t sy1 = std::min<int64_t>(static_cast<int64_t>(srcY) + copyHeight, sourceHeight);
    if (sx0 >= sx1 || sy0 >= sy1) {
        return 1;
    }
    // Its place on the buffer (64-bit, so no argument can overflow), cut to
    // the clip rectangle.
    const int64_t shiftX = static_cast<int64_t>(x) - srcX + originX;
    const int64_t shiftY = static_cast<int64_t>(y) - srcY + originY;
    const int64_t left = std::max<int64_t>(sx0 + shiftX, clip.left);
    const int64_t top = std::max<int64_t>(sy0 + shiftY, clip.top);
    const int64_t right = std::min<int64_t>(sx1 + shiftX, clip.right);
    const int64_t bottom = std::min<int64_t>(sy1 + shiftY, clip.bottom);
    if (left >= right) {
        return 1;
    }
    for (int64_t ty = top; ty < bottom; ++ty) {
        const uint32_t* from = sourcePixels + (ty - shiftY) * sourceWidth + (left - shiftX);
        uint32_t* to = buffer.data() + ty * width + left;
        std::copy(from, from + (right - left), to);
    }
    return 1;
}

void RasterContext::fillRect(const Rect& rect, const SolidBrush& brush)
{
    fillDevice(toDevice(rect), brush.pixel());
}

// The raised panel: a one-pixel border, light on the top and left edges and
// dark on the bottom and right, around the face colour.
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

    // Text is clipped to the inside of the border, vertically centred.
    const Rect textClip = toDevice(inner);
    const int32_t top = inner.top + (inner.bottom - inner.top - kFixedFontHeight) / 2 + originY;
    int32_t left = inner.left + kTextIndent + originX;
    for (const char* c = text; *c != '\0' && left < textClip.right; ++c, left += kFixedFontWidth) {
        const int32_t code = static_cast<unsigned char>(*c);
        if (code < kFixedFontFirst || code > kFixedFontLast) {
            continue;
        }
        const uint8_t* glyph = kFixedFontGlyphs[code - kFixedFontFirst];
        for (int32_t row = 0; row < kFixedFontHeight; ++row) {
            const int32_t y = top + row;
            if (y < textClip.top || y >= textClip.bottom || glyph[row] == 0) {
                continue;
            }
            for (int32_t col = 0; col < kFixedFontWidth; ++col) {
                const int32_t x = left + col;
                if ((glyph[row] & (0x80 >> col)) != 0 && x >= textClip.left && x < textClip.right) {
                    buffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)] = kTextColour;
                }
            }
        }
    }
}

}  // namespace gui
