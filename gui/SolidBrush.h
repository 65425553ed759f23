// A solid brush of one colour: on Windows a GDI brush, elsewhere the colour
// alone. Created when a container or panel is built, never while painting.
#pragma once

#include <cstdint>

namespace gui {

// Colour values keep red in the lowest byte, then green, then blue (the
// Windows COLORREF order).
constexpr uint32_t rgbColour(int32_t r, int32_t g, int32_t b)
{
    return (static_cast<uint32_t>(r) & 0xFFu) | ((static_cast<uint32_t>(g) & 0xFFu) << 8) |
           ((static_cast<uint32_t>(b) & 0xFFu) << 16);
}

class SolidBrush {
public:
    explicit SolidBrush(uint32_t colourValue);
    ~SolidBrush();
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;

    uint32_t colour() const { return colourValue; }
    // The raster's pixel format, 0x00RRGGBB.
    uint32_t pixel() const
    {
        return ((colourValue & 0xFFu) << 16) | (colourValue & 0xFF00u) | ((colourValue >> 16) & 0xFFu);
    }
    // HBRUSH on Windows; null elsewhere.
    void* handle() const { return nativeBrush; }

private:
    uint32_t colourValue;
    void* nativeBrush = nullptr;
};

}  // namespace gui
