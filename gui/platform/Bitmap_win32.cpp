// Bitmaps on Windows: a bitmap resource of the module, selected into its own
// memory device context for the Bitmap's whole life, so that every draw is one
// BitBlt with no setup.
#include "gui/Bitmap.h"

#include "gui/ModuleInstance.h"

#include <windows.h>

namespace gui {
namespace {

// A top-down 32-bit DIB section of the given size; bits receives its pixels.
HBITMAP createDibSection(int32_t width, int32_t height, void** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

Bitmap::Bitmap(int32_t resourceId)
{
    HBITMAP loaded = LoadBitmapA(static_cast<HINSTANCE>(moduleInstance),
                                 MAKEINTRESOURCEA(static_cast<WORD>(resourceId)));
    if (loaded == nullptr) {
        MessageBoxA(nullptr, "qev", "qev", MB_OK);
    }
    bitmapHandle = loaded;
    HDC memory = CreateCompatibleDC(nullptr);
    memoryDc = memory;
    if (loaded == nullptr) {
        return;
    }
    SelectObject(memory, loaded);
    BITMAP header = {};
    GetObjectA(loaded, sizeof(header), &header);
    width = header.bmWidth;
    height = header.bmHeight;
}

Bitmap::Bitmap(int32_t widthIn, int32_t heightIn, const uint32_t* pixelsIn)
{
    HDC memory = CreateCompatibleDC(nullptr);
    memoryDc = memory;
    if (widthIn <= 0 || heightIn <= 0 || pixelsIn == nullptr) {
        return;
    }
    void* bits = nullptr;
    HBITMAP section = createDibSection(widthIn, heightIn, &bits);
    if (section == nullptr || bits == nullptr) {
        return;
    }
    const std::size_t count =
        static_cast<std::size_t>(widthIn) * static_cast<std::size_t>(heightIn);
    // A 32-bit DIB holds blue, green, red, unused: 0x00RRGGBB as a 32-bit word.
    CopyMemory(bits, pixelsIn, count * sizeof(uint32_t));
    bitmapHandle = section;
    SelectObject(memory, section);
    width = widthIn;
    height = heightIn;
}

Bitmap::~Bitmap()
{
    if (memoryDc != nullptr) {
        DeleteDC(static_cast<HDC>(memoryDc));
    }
    if (bitmapHandle != nullptr) {
        DeleteObject(static_cast<HBITMAP>(bitmapHandle));
    }
}

const uint32_t* Bitmap::pixels() const
{
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    if (pixelData.empty()) {
        // Read back through a blit into a DIB section: the bitmap stays
        // selected in its memory context, where GetDIBits may not touch it.
        void* bits = nullptr;
        HBITMAP section = createDibSection(width, height, &bits);
        HDC target = CreateCompatibleDC(nullptr);
        if (section != nullptr && bits != nullptr && target != nullptr) {
            HGDIOBJ previous = SelectObject(target, section);
            BitBlt(target, 0, 0, width, height, static_cast<HDC>(memoryDc), 0, 0, SRCCOPY);
            GdiFlush();
            const uint32_t* words = static_cast<const uint32_t*>(bits);
            pixelData.assign(words, words + static_cast<std::size_t>(width) *
                                                static_cast<std::size_t>(height));
            for (uint32_t& p : pixelData) {
                p &= 0x00FFFFFFu;
            }
            SelectObject(target, previous);
        }
        if (target != nullptr) {
            DeleteDC(target);
        }
        if (section != nullptr) {
            DeleteObject(section);
        }
    }
    return pixelData.empty() ? nullptr : pixelData.data();
}

}  // namespace gui
