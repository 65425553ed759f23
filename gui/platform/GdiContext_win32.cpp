// GDI painting: BitBlt from the bitmap's own memory context, FillRect with the
// brush's GDI brush, SetViewportOrgEx, and the common controls' status text.
#include "gui/platform/GdiContext.h"

#include "gui/Bitmap.h"
#include "gui/SolidBrush.h"

#include <windows.h>

#include <commctrl.h>

namespace gui {
namespace {

HDC asHdc(void* handle)
{
    return static_cast<HDC>(handle);
}

}  // namespace

int32_t GdiContext::copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t srcX, int32_t srcY)
{
    return BitBlt(asHdc(hdc), x, y, width, height, asHdc(source.memoryContext()), srcX, srcY,
                  SRCCOPY);
}

void GdiContext::fillRect(const Rect& rect, const SolidBrush& brush)
{
    const RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    FillRect(asHdc(hdc), &r, static_cast<HBRUSH>(brush.handle()));
}

void GdiContext::setViewportOrigin(int32_t x, int32_t y)
{
    SetViewportOrgEx(asHdc(hdc), x, y, nullptr);
}

void GdiContext::drawStatusText(const Rect& rect, const char* text)
{
    const RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    HGDIOBJ previousFont = SelectObject(asHdc(hdc), GetStockObject(ANSI_FIXED_FONT));
    DrawStatusTextA(asHdc(hdc), &r, text, SBT_POPOUT);
    SelectObject(asHdc(hdc), previousFont);
}

}  // namespace gui
