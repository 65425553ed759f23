// One piece of artwork: a bitmap resource of the module, loaded once and shared
// by reference by every widget that shows it. Widgets copy rectangles of it
// (one film-strip frame, one part of a slider track) with copyTo.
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
    // nothing.
    explicit Bitmap(int32_t resourceId);
    // A bitmap made from pixels, 0x00RRGGBB, top row first (tests and tools).
    Bitmap(int32_t widthIn, int32_t heightIn, const uint32_t* pixelsIn);
    // Releases the memory context first and the bitmap second.
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // GUI thread: copies the width x height rectangle at (srcX, srcY) to (x, y)
    // of the device context, unclipped and unchecked.
    int32_t copyTo(DeviceContext& dc, int32_t x, int32_t y, int32_t copyWidth, int32_t copyHeight,
                   int32_t srcX, int32_t srcY) const;
    void getSize(int32_t& widthOut, int32_t& heightOut) const;

    // For the device contexts. The pixels, 0x00RRGGBB, top row first, width x
    // height of them; null for an empty bitmap. On Windows they are read back
    // from the GDI bitmap on first use (GUI thread).
    const uint32_t* pixels() const;
    // HDC with the bitmap selected on Windows; null elsewhere.
    void* memoryContext() const { return memoryDc; }

private:
    int32_t width = 0;
    int32_t height = 0;
    void* bitmapHandle = nullptr;  // HBITMAP on Windows
    void* memoryDc = nullptr;      // HDC on Windows
    mutable std::vector<uint32_t> pixelData;
};

}  // namespace gui
