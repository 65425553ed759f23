// Guards GDI drawing at scale 2 against the raster's: the same copies, fills
// and origins, drawn through a GdiContext of scale 2 into a DIB and through a
// RasterContext of scale 2, give the same pixels, with every artwork id's
// scale-2 twin loaded from the module's resources and the doubled stand-in for
// a bitmap without one; the status panel's border is two pixels wide. Run
// under Wine by scripts/test-windows.sh.
// Usage: gdi-scale-check <vocoder.dll> [picture.png]; prints PASS or FAIL
// lines and ends with "N passed, M failed".
#include "gui/Bitmap.h"
#include "gui/ModuleInstance.h"
#include "gui/SolidBrush.h"
#include "gui/platform/GdiContext.h"
#include "gui/raster/PngWriter.h"
#include "gui/raster/RasterContext.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Scale-1 size of the picture; the artwork is laid out in it by kPlaces.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 520;

struct Place {
    int32_t id;
    int32_t x;
    int32_t y;
    // The part copied (one frame of a strip, a part of a track).
    int32_t width;
    int32_t height;
    int32_t srcX;
    int32_t srcY;
};

// Every artwork id, whole or one frame of it, at places that do not overlap.
const Place kPlaces[] = {
    {202, 5, 5, 310, 50, 0, 0},    {203, 330, 5, 32, 16, 0, 16},   {204, 370, 5, 270, 20, 0, 0},
    {205, 650, 5, 50, 28, 0, 56},  {206, 5, 70, 30, 215, 0, 0},    {207, 40, 70, 30, 15, 0, 16},
    {208, 80, 70, 30, 30, 0, 450}, {209, 120, 70, 30, 30, 0, 900}, {210, 5, 300, 768, 15, 0, 0},
    {211, 160, 70, 20, 450, 0, 0}, {212, 40, 100, 30, 15, 0, 0},   {213, 200, 70, 400, 20, 0, 0},
};

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what)
{
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    (ok ? passed : failed) += 1;
}

// The same drawing on any device context: the artwork (through a moved
// origin for half of it), a fill, and a bitmap made from pixels alone.
void paint(gui::DeviceContext& dc, const std::vector<std::unique_ptr<gui::Bitmap>>& art, const gui::Bitmap& plain,
           const gui::SolidBrush& brush)
{
    for (std::size_t i = 0; i < art.size(); ++i) {
        const Place& p = kPlaces[i];
        const int32_t shift = i % 2 == 0 ? 0 : 3;
        dc.setViewportOrigin(shift, shift);
        art[i]->copyTo(dc, p.x - shift, p.y - shift, p.width, p.height, p.srcX, p.srcY);
    }
    dc.setViewportOrigin(600, 400);
    dc.fillRect(gui::Rect{0, 0, 50, 30}, brush);
    plain.copyTo(dc, 60, 0, 16, 16, 0, 0);
    dc.setViewportOrigin(0, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <vocoder.dll> [picture.png]\n", argv[0]);
        return 2;
    }
    HMODULE module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::printf("FAIL LoadLibraryA(%s)\n0 passed, 1 failed\n", argv[1]);
        return 1;
    }
    gui::moduleInstance = module;

    std::vector<std::unique_ptr<gui::Bitmap>> art;
    for (const Place& p : kPlaces) {
        art.push_back(std::make_unique<gui::Bitmap>(p.id));
        int32_t w = 0;
        int32_t h = 0;
        art.back()->getSize(w, h);
        check(w > 0 && h > 0, "bitmap " + std::to_string(p.id) + " loads from the module");
    }
    std::vector<uint32_t> checker(16 * 16);
    for (std::size_t i = 0; i < checker.size(); ++i) {
        checker[i] = (i + i / 16) % 2 == 0 ? 0x102030u : 0xC0B0A0u;
    }
    const gui::Bitmap plain(16, 16, checker.data());
    const gui::SolidBrush brush(gui::rgbColour(12, 200, 99));

    // The GDI picture: a top-down 32-bit DIB selected into a memory context.
    const int32_t width = 2 * kWidth;
    const int32_t height = 2 * kHeight;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory == nullptr || dib == nullptr || bits == nullptr) {
        std::printf("FAIL a %d x %d DIB section\n%d passed, %d failed\n", width, height, passed, failed + 1);
        return 1;
    }
    HGDIOBJ previous = SelectObject(memory, dib);
    const RECT all = {0, 0, width, height};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    {
        gui::GdiContext gdi(memory, 2);
        paint(gdi, art, plain, brush);
        gdi.drawStatusText(gui::Rect{0, 480, 400, 500}, "Band  1");
    }
    GdiFlush();
    std::vector<uint32_t> shot(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) +
                                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (uint32_t& p : shot) {
        p &= 0x00FFFFFFu;
    }

    gui::RasterContext raster(width, height, 0, 2);
    paint(raster, art, plain, brush);

    for (const std::unique_ptr<gui::Bitmap>& bitmap : art) {
        if (!bitmap->hasDrawnTwin()) {
            check(false, "a drawn twin for every artwork id");
            break;
        }
    }
    check(!plain.hasDrawnTwin(), "a bitmap made from pixels alone has no drawn twin");

    // Everything above the status panel, pixel for pixel.
    int64_t differing = 0;
    int32_t firstX = -1;
    int32_t firstY = -1;
    for (int32_t y = 0; y < 2 * 480; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::size_t at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (shot[at] != raster.pixels()[at]) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    check(differing == 0, "GDI at scale 2 equals the raster at scale 2: " + std::to_string(differing) +
                              " differing pixels, first at (" + std::to_string(firstX) + ", " + std::to_string(firstY) +
                              ")");
    // The panel: two rows and columns of each edge colour, then the face.
    auto at = [&](int32_t x, int32_t y) {
        return shot[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    auto sys = [](int index) {
        const COLORREF c = GetSysColor(index);
        return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
    };
    const uint32_t light = sys(COLOR_BTNHIGHLIGHT);
    const uint32_t dark = sys(COLOR_BTNSHADOW);
    const uint32_t face = sys(COLOR_BTNFACE);
    check(at(0, 960) == light && at(1, 961) == light && at(799, 998) == dark && at(798, 997) == dark &&
              at(2, 962) == face && at(797, 996) == face,
          "the status panel at scale 2 has a two-pixel raised border around the face");
    int32_t inked = 0;
    for (int32_t y = 962; y < 998; ++y) {
        for (int32_t x = 2; x < 200; ++x) {
            inked += at(x, y) != face ? 1 : 0;
        }
    }
    check(inked > 100, "the status text at scale 2 is drawn (" + std::to_string(inked) + " pixels)");

    if (argc > 2) {
        check(gui::writePng(argv[2], width, height, shot.data()), std::string("wrote ") + argv[2]);
    }
    SelectObject(memory, previous);
    DeleteObject(dib);
    DeleteDC(memory);
    art.clear();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
