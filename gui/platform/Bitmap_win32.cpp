// Bitmaps on Windows: a bitmap resource of the module, selected into its own
// memory device context for the Bitmap's whole life, so that every draw is one
// BitBlt with no setup. The scale-2 twin, loaded when first drawn, gets its
// own memory context the same way; a missing twin is not reported, the
// doubled scale-1 picture stands in.
#include "gui/Bitmap.h"

#include "gui/ModuleInstance.h"
#include "resources/ArtworkIds.h"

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

// A DIB section holding width x height pixels (0x00RRGGBB, top row first):
// a 32-bit DIB holds blue, green, red, unused, which is that word.
HBITMAP sectionFromPixels(int32_t width, int32_t height, const uint32_t* pixels)
{
    void* bits = nullptr;
    HBITMAP section = createDibSection(width, height, &bits);
    if (section == nullptr || bits == nullptr) {
        if (section != nullptr) {
            DeleteObject(section);
        }
        return nullptr;
    }
    CopyMemory(bits, pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(uint32_t));
    return section;
}

// The width x height pixels of the bitmap selected in source, read back
// through a blit into a DIB section: the bitmap stays selected in its memory
// context, where GetDIBits may not touch it. Empty if GDI fails.
std::vector<uint32_t> readBack(HDC source, int32_t width, int32_t height)
{
    std::vector<uint32_t> out;
    void* bits = nullptr;
    HBITMAP section = createDibSection(width, height, &bits);
    HDC target = CreateCompatibleDC(nullptr);
    if (section != nullptr && bits != nullptr && target != nullptr) {
        HGDIOBJ previous = SelectObject(target, section);
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        GdiFlush();
        const uint32_t* words = static_cast<const uint32_t*>(bits);
        out.assign(words, words + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (uint32_t& p : out) {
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
    return out;
}

HBITMAP loadResource(int32_t id)
{
    return LoadBitmapA(static_cast<HINSTANCE>(moduleInstance), MAKEINTRESOURCEA(static_cast<WORD>(id)));
}

}  // namespace

Bitmap::Bitmap(int32_t resourceId) : id(resourceId)
{
    HBITMAP loaded = loadResource(resourceId);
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

Bitmap::Bitmap(int32_t widthIn, int32_t heightIn, const uint32_t* pixelsIn, const uint32_t* twinPixelsIn)
{
    HDC memory = CreateCompatibleDC(nullptr);
    memoryDc = memory;
    if (widthIn <= 0 || heightIn <= 0 || pixelsIn == nullptr) {
        return;
    }
    HBITMAP section = sectionFromPixels(widthIn, heightIn, pixelsIn);
    if (section == nullptr) {
        return;
    }
    bitmapHandle = section;
    SelectObject(memory, section);
    width = widthIn;
    height = heightIn;
    if (twinPixelsIn != nullptr) {
        twin.pixelData.assign(twinPixelsIn, twinPixelsIn + 4 * static_cast<std::size_t>(widthIn) *
                                                               static_cast<std::size_t>(heightIn));
        twin.drawn = true;
    }
}

Bitmap::~Bitmap()
{
    if (twin.memoryDc != nullptr) {
        DeleteDC(static_cast<HDC>(twin.memoryDc));
    }
    if (twin.bitmapHandle != nullptr) {
        DeleteObject(static_cast<HBITMAP>(twin.bitmapHandle));
    }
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
        pixelData = readBack(static_cast<HDC>(memoryDc), width, height);
    }
    return pixelData.empty() ? nullptr : pixelData.data();
}

// The twin resource if the module has one of twice the size; else the twin
// given at construction; else the doubled scale-1 pixels. A twin of any other
// size is taken as missing. The twin's pixels are read back when asked for.
void Bitmap::makeTwin() const
{
    twin.made = true;
    if (width <= 0 || height <= 0) {
        return;
    }
    HBITMAP handle = nullptr;
    if (id > 0 && id <= 0xFFFF - resources::kScale2IdOffset) {
        handle = loadResource(id + resources::kScale2IdOffset);
        BITMAP header = {};
        if (handle != nullptr && (GetObjectA(handle, sizeof(header), &header) == 0 || header.bmWidth != 2 * width ||
                                  header.bmHeight != 2 * height)) {
            DeleteObject(handle);
            handle = nullptr;
        }
        twin.drawn = handle != nullptr;
    }
    if (handle == nullptr) {
        if (twin.pixelData.empty()) {
            twin.pixelData = doublePixels(width, height, pixels());
        }
        if (twin.pixelData.empty()) {
            return;
        }
        handle = sectionFromPixels(2 * width, 2 * height, twin.pixelData.data());
    }
    if (handle == nullptr) {
        return;
    }
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) {
        DeleteObject(handle);
        return;
    }
    SelectObject(memory, handle);
    twin.bitmapHandle = handle;
    twin.memoryDc = memory;
}

const uint32_t* Bitmap::twinPixels() const
{
    if (!twin.made) {
        makeTwin();
    }
    if (twin.pixelData.empty() && twin.memoryDc != nullptr) {
        twin.pixelData = readBack(static_cast<HDC>(twin.memoryDc), 2 * width, 2 * height);
    }
    return twin.pixelData.empty() ? nullptr : twin.pixelData.data();
}

void* Bitmap::twinMemoryContext() const
{
    if (!twin.made) {
        makeTwin();
    }
    return twin.memoryDc;
}

}  // namespace gui
