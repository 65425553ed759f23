// The device context of a Windows window paint: every operation is one GDI
// call on the HDC it wraps. The header names no Windows type, so the editor's
// portable code can hold one.
#pragma once

#include "gui/DeviceContext.h"

namespace gui {

class GdiContext : public DeviceContext {
public:
    // GUI thread. hdc is the HDC to paint, owned by the caller.
    explicit GdiContext(void* hdcIn) : hdc(hdcIn) {}

    int32_t copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t srcX, int32_t srcY) override;
    void fillRect(const Rect& rect, const SolidBrush& brush) override;
    void setViewportOrigin(int32_t x, int32_t y) override;
    void drawStatusText(const Rect& rect, const char* text) override;

private:
    void* hdc;
};

}  // namespace gui
