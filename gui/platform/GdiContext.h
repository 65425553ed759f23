// The device context of a Windows window paint: every operation is GDI calls
// on the HDC it wraps. The header names no Windows type, so the editor's
// portable code can hold one. At scale 2 the widgets still draw in scale-1
// coordinates; origins, rectangles and copies land doubled on the HDC, copies
// come from the bitmaps' scale-2 twins, and the status line is drawn with a
// fixed-pitch font twice the system's.
#pragma once

#include "gui/DeviceContext.h"

namespace gui {

class GdiContext : public DeviceContext {
public:
    // GUI thread. hdc is the HDC to paint, owned by the caller; scaleIn is 2,
    // or 1 for any other value.
    explicit GdiContext(void* hdcIn, int32_t scaleIn = 1) : hdc(hdcIn), scale(scaleIn == 2 ? 2 : 1) {}
    // Releases the scale-2 status font, if one was made.
    ~GdiContext() override;
    GdiContext(const GdiContext&) = delete;
    GdiContext& operator=(const GdiContext&) = delete;

    int32_t copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY) override;
    void fillRect(const Rect& rect, const SolidBrush& brush) override;
    void setViewportOrigin(int32_t x, int32_t y) override;
    void drawStatusText(const Rect& rect, const char* text) override;
    int32_t getScale() const override { return scale; }

private:
    void drawStatusTextDoubled(const Rect& rect, const char* text);

    void* hdc;
    int32_t scale;
    void* statusFont = nullptr;  // HFONT of scale 2, made on first use
};

}  // namespace gui
