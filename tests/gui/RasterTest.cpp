// Guards the software raster's drawing rules (copies cut to the bitmap and the
// buffer, absolute origins, fills, the status panel and its text) and that its
// PNG files decode, checked with the system's zlib as an independent reader.
#include "tests/gui/Probe.h"
#include "gui/SolidBrush.h"
#include "gui/raster/FixedFont.h"
#include "gui/raster/PngWriter.h"
#include "gui/raster/RasterContext.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace guitest {
namespace {

using namespace gui;

TEST(RasterContextTest, CopyLeavesWhatLiesOutsideTheBitmapOrTheBuffer)
{
    auto bitmap = coordinateBitmap(30, 30);
    RasterContext dc(40, 40, kUntouched);
    dc.setViewportOrigin(5, 5);
    // 32 wide from a 30-wide bitmap, starting one row above it.
    bitmap->copyTo(dc, 0, 0, 32, 10, 0, -1);
    EXPECT_EQ(dc.pixel(5, 5), kUntouched);
    EXPECT_EQ(dc.pixel(5, 6), coordinatePixel(0, 0));
    EXPECT_EQ(dc.pixel(34, 14), coordinatePixel(29, 8));
    EXPECT_EQ(dc.pixel(35, 14), kUntouched);
    EXPECT_EQ(dc.pixel(5, 15), kUntouched);

    // Partly off the buffer, and wholly off it.
    dc.setViewportOrigin(0, 0);
    bitmap->copyTo(dc, -10, 35, 30, 30, 0, 0);
    EXPECT_EQ(dc.pixel(0, 39), coordinatePixel(10, 4));
    EXPECT_EQ(dc.pixel(19, 35), coordinatePixel(29, 0));
    bitmap->copyTo(dc, 2000000000, 0, 2000000000, 30, 0, 0);
    bitmap->copyTo(dc, 0, 0, -5, 30, 0, 0);
    EXPECT_EQ(dc.pixel(0, 0), kUntouched);

    // An empty bitmap draws nothing.
    Bitmap empty(0, 0, nullptr);
    empty.copyTo(dc, 0, 0, 40, 40, 0, 0);
    EXPECT_EQ(dc.pixel(20, 20), kUntouched);
}

TEST(RasterContextTest, OriginIsAbsoluteAndFillsAndClipsFollowIt)
{
    RasterContext dc(20, 20, kUntouched);
    const SolidBrush brush(rgbColour(1, 2, 3));
    dc.setViewportOrigin(5, 5);
    dc.setViewportOrigin(2, 3);
    dc.fillRect(Rect{0, 0, 2, 1}, brush);
    EXPECT_EQ(dc.pixel(2, 3), 0x010203u);
    EXPECT_EQ(dc.pixel(3, 3), 0x010203u);
    EXPECT_EQ(dc.pixel(4, 3), kUntouched);
    EXPECT_EQ(dc.pixel(7, 8), kUntouched);

    dc.setViewportOrigin(0, 0);
    dc.setClipRect(Rect{10, 10, 12, 12});
    dc.fillRect(Rect{-100, -100, 100, 100}, brush);
    EXPECT_EQ(dc.pixel(10, 10), 0x010203u);
    EXPECT_EQ(dc.pixel(12, 11), kUntouched);
    EXPECT_EQ(dc.pixel(9, 10), kUntouched);
    dc.fillRect(Rect{15, 15, 5, 5}, brush);  // inverted: nothing
    EXPECT_EQ(dc.pixel(11, 11), 0x010203u);
}

TEST(RasterContextTest, StatusTextIsDrawnInTheFixedFontInsideTheBorder)
{
    RasterContext dc(120, 20, kUntouched);
    dc.drawStatusText(Rect{0, 0, 120, 20}, "!");
    // Text starts 3 pixels inside the border and is centred vertically:
    // glyph cell top at 1 + (18 - 13) / 2 = 3.
    const int32_t left = 1 + RasterContext::kTextIndent;
    const int32_t top = 3;
    const uint8_t* glyph = kFixedFontGlyphs['!' - kFixedFontFirst];
    int inked = 0;
    for (int32_t row = 0; row < kFixedFontHeight; ++row) {
        for (int32_t col = 0; col < kFixedFontWidth; ++col) {
            const bool ink = (glyph[row] & (0x80 >> col)) != 0;
            inked += ink ? 1 : 0;
            EXPECT_EQ(dc.pixel(left + col, top + row), ink ? RasterContext::kTextColour : RasterContext::kFaceColour);
        }
    }
    EXPECT_GT(inked, 5);

    // A long text stops at the border; a character outside ASCII leaves a gap.
    const std::string longText(40, 'W');
    dc.drawStatusText(Rect{0, 0, 120, 20}, longText.c_str());
    for (int32_t y = 0; y < 20; ++y) {
        EXPECT_EQ(dc.pixel(119, y), RasterContext::kShadowColour);
    }
    dc.drawStatusText(Rect{0, 0, 120, 20}, "\xE9W");
    for (int32_t y = 1; y < 19; ++y) {
        for (int32_t x = left; x < left + kFixedFontWidth; ++x) {
            ASSERT_EQ(dc.pixel(x, y), RasterContext::kFaceColour);
        }
    }
}

TEST(PngWriterTest, MatchesAnIndependentEncoderByteForByte)
{
    // What Python's zlib (stored blocks) and PNG chunk code give for these two
    // pixels.
    const uint32_t pixels[] = {0x102030, 0xA0B0C0};
    const std::vector<uint8_t> expected = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                                           0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02,
                                           0x00, 0x00, 0x00, 0x7B, 0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44,
                                           0x41, 0x54, 0x78, 0x01, 0x01, 0x07, 0x00, 0xF8, 0xFF, 0x00, 0x10, 0x20, 0x30,
                                           0xA0, 0xB0, 0xC0, 0x05, 0xC7, 0x02, 0x71, 0xF5, 0x37, 0x67, 0x03, 0x00, 0x00,
                                           0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(encodePng(2, 1, pixels), expected);
    EXPECT_TRUE(encodePng(0, 1, pixels).empty());
}

TEST(PngWriterTest, LargeImagesSpanManyStoredBlocksAndStillDecode)
{
    const int32_t w = 300;
    const int32_t h = 200;  // 180 200 bytes of rows: three stored blocks
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < w * h; ++i) {
        pixels.push_back(static_cast<uint32_t>(i) * 2654435761u & 0xFFFFFFu);
    }
    const std::vector<uint8_t> png = encodePng(w, h, pixels.data());
    // IDAT starts after the signature (8) and IHDR (25).
    const std::size_t idatLength = static_cast<std::size_t>(png[33]) << 24 | static_cast<std::size_t>(png[34]) << 16 |
                                   static_cast<std::size_t>(png[35]) << 8 | png[36];
    ASSERT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    std::vector<uint8_t> raw(static_cast<std::size_t>(h) * (1 + 3 * w) + 1);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, png.data() + 41, static_cast<uLong>(idatLength)), Z_OK);
    ASSERT_EQ(rawSize, static_cast<uLongf>(h) * (1 + 3 * w));
    for (int32_t y = 0; y < h; y += 37) {
        for (int32_t x = 0; x < w; x += 13) {
            const std::size_t at = static_cast<std::size_t>(y) * (1 + 3 * w) + 1 + 3 * static_cast<std::size_t>(x);
            const uint32_t p = pixels[static_cast<std::size_t>(y * w + x)];
            ASSERT_EQ(raw[at], p >> 16);
            ASSERT_EQ(raw[at + 2], p & 0xFF);
        }
    }
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 37, static_cast<uInt>(4 + idatLength)));
    const std::size_t crcAt = 41 + idatLength;
    EXPECT_EQ(crc, static_cast<uint32_t>(png[crcAt]) << 24 | static_cast<uint32_t>(png[crcAt + 1]) << 16 |
                       static_cast<uint32_t>(png[crcAt + 2]) << 8 | png[crcAt + 3]);
}

}  // namespace
}  // namespace guitest
