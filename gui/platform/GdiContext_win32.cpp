// GDI painting: BitBlt from the bitmap's own memory context, FillRect with the
// brush's GDI brush, SetViewportOrgEx, and the common controls' status text.
// At scale 2 each call takes doubled coordinates and the twin's memory
// context, and the status panel is drawn by hand: DrawStatusText's border is
// one pixel at any size, where the panel wants two.
#include "gui/platform/GdiContext.h"

#include "gui/Bitmap.h"
#include "gui/SolidBrush.h"

#include <windows.h>

#include <commctrl.h>

#include <cstring>

namespace gui {
namespace {

HDC asHdc(void* handle)
{
    return static_cast<HDC>(handle);
}

// Text starts this many scale-1 pixels inside the border, as on the raster.
constexpr int32_t kTextIndent = 3;

}  // namespace

GdiContext::~GdiContext()
{
    if (statusFont != nullptr) {
        DeleteObject(static_cast<HFONT>(statusFont));
    }
}

int32_t GdiContext::copyBitmap(const Bitmap& source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                               int32_t srcY)
{
    if (scale == 2) {
        return BitBlt(asHdc(hdc), 2 * x, 2 * y, 2 * width, 2 * height, asHdc(source.twinMemoryContext()), 2 * srcX,
                      2 * srcY, SRCCOPY);
    }
    return BitBlt(asHdc(hdc), x, y, width, height, asHdc(source.memoryContext()), srcX, srcY, SRCCOPY);
}

void GdiContext::fillRect(const Rect& rect, const SolidBrush& brush)
{
    const RECT r = {scale * rect.left, scale * rect.top, scale * rect.right, scale * rect.bottom};
    FillRect(asHdc(hdc), &r, static_cast<HBRUSH>(brush.handle()));
}

void GdiContext::setViewportOrigin(int32_t x, int32_t y)
{
    SetViewportOrgEx(asHdc(hdc), scale * x, scale * y, nullptr);
}

void GdiContext::drawStatusText(const Rect& rect, const char* text)
{
    if (scale == 2) {
        drawStatusTextDoubled(rect, text);
        return;
    }
    const RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    HGDIOBJ previousFont = SelectObject(asHdc(hdc), GetStockObject(ANSI_FIXED_FONT));
    DrawStatusTextA(asHdc(hdc), &r, text, SBT_POPOUT);
    SelectObject(asHdc(hdc), previousFont);
}

// The panel of scale 1 doubled: a two-pixel raised border in the system's 3D
// colours around the face colour, the text in the system's fixed font at
// twice its height and width, clipped to the inside of the border.
void GdiContext::drawStatusTextDoubled(const Rect& rect, const char* text)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    const HDC dc = asHdc(hdc);
    const RECT outer = {2 * rect.left, 2 * rect.top, 2 * rect.right, 2 * rect.bottom};
    const RECT inner = {outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2};
    const RECT edges[] = {
        {outer.left, outer.top, outer.right, outer.top + 2},
        {outer.left, outer.top, outer.left + 2, outer.bottom},
        {outer.left, outer.bottom - 2, outer.right, outer.bottom},
        {outer.right - 2, outer.top, outer.right, outer.bottom},
    };
    const int colours[] = {COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNSHADOW};
    for (int i = 0; i < 4; ++i) {
        FillRect(dc, &edges[i], GetSysColorBrush(colours[i]));
    }
    FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    if (text == nullptr || inner.right <= inner.left || inner.bottom <= inner.top) {
        return;
    }
    if (statusFont == nullptr) {
        LOGFONTA font = {};
        if (GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof(font), &font) != 0) {
            font.lfHeight *= 2;
            font.lfWidth *= 2;
            statusFont = CreateFontIndirectA(&font);
        }
    }
    HGDIOBJ previousFont =
        SelectObject(dc, statusFont != nullptr ? static_cast<HGDIOBJ>(statusFont) : GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const int top = inner.top + (inner.bottom - inner.top - metrics.tmHeight) / 2;
    ExtTextOutA(dc, inner.left + 2 * kTextIndent, top, ETO_CLIPPED, &inner, text, static_cast<UINT>(std::strlen(text)),
                nullptr);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
}

}  // namespace gui
