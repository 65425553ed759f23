// One piece of artwork: a bitmap resource of the module, loaded once and shared
// by reference by every widget that shows it. Widgets copy rectangles of it
// (one film-strip frame, one part of a slider track) with copyTo, always in
// the artwork's scale-1 pixels; a device context of scale 2 copies the same
// rectangle, doubled, from the bitmap's scale-2 twin: the same design drawn at
// twice the resolution, resource id + resources::kScale2IdOffset.
#pragma once

#include <cstdint>
#include <vector>

namespace gui {

class DeviceContext;

class Bitmap {
public:
    // Thread that builds the editor. Loads the bitmap resource with this id.
    // A missing resource tells the user "qev" once (a message box on Windows,
    // a line on standard error elsewhere) and leaves a 0 x 0 bitmap that draws
    // nothing. The scale-2 twin is loaded when first drawn.
    explicit Bitmap(int32_t resourceId);
    // A bitmap made from pixels, 0x00RRGGBB, top row first (tests and tools);
    // twinPixelsIn, if given, is its scale-2 twin of 2 width x 2 height pixels.
    Bitmap(int32_t widthIn, int32_t heightIn, const uint32_t* pixelsIn, const uint32_t* twinPixelsIn = nullptr);
    // Releases the memory contexts first and the bitmaps second.
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // GUI thread: copies the width x height rectangle at (srcX, srcY) to (x, y)
    // of the device context, unclipped and unchecked; all in scale-1 pixels.
    int32_t copyTo(DeviceContext& dc, int32_t x, int32_t y, int32_t copyWidth, int32_t copyHeight, int32_t srcX,
                   int32_t srcY) const;
    // The scale-1 size.
    void getSize(int32_t& widthOut, int32_t& heightOut) const;

    // For the device contexts. The pixels, 0x00RRGGBB, top row first, width x
    // height of them; null for an empty bitmap. On Windows they are read back
    // from the GDI bitmap on first use (GUI thread).
    const uint32_t* pixels() const;
    // HDC with the bitmap selected on Windows; null elsewhere.
    void* memoryContext() const { return memoryDc; }

    // GUI thread, for the device contexts of scale 2. The twin's pixels, 2
    // width x 2 height of them, made on first use: the twin resource, or the
    // twin given. Where there is none (a module built without it, a bitmap
    // made from pixels alone) the scale-1 pixels doubled stand in, so a
    // widget still shows its artwork, only less sharp. Null for an empty
    // bitmap.
    const uint32_t* twinPixels() const;
    // HDC with the twin (or the doubled stand-in) selected on Windows; null
    // elsewhere and for an empty bitmap.
    void* twinMemoryContext() const;
    // GUI thread. Whether scale 2 shows a drawn twin (false: the doubled
    // stand-in, or nothing for an empty bitmap); makes the twin if not yet.
    bool hasDrawnTwin() const;

private:
    // The scale-2 picture, filled in on first use.
    struct Twin {
        bool made = false;
        bool drawn = false;
        void* bitmapHandle = nullptr;  // HBITMAP on Windows
        void* memoryDc = nullptr;      // HDC on Windows
        std::vector<uint32_t> pixelData;
    };
    // Platform part: fills twin from the resource (or the given pixels), or
    // with the doubled scale-1 picture.
    void makeTwin() const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t id = 0;                // 0 for a bitmap made from pixels
    void* bitmapHandle = nullptr;  // HBITMAP on Windows
    void* memoryDc = nullptr;      // HDC on Windows
    mutable std::vector<uint32_t> pixelData;
    mutable Twin twin;
};

// Any thread. The width x height picture with every pixel repeated in a 2 x 2
// block: the stand-in for a missing twin.
std::vector<uint32_t> doublePixels(int32_t width, int32_t height, const uint32_t* pixels);

}  // namespace gui
