// Guards bitmap loading: every artwork id and its scale-2 twin are compiled
// in, the first at its size; a missing id says "qev" once and leaves an empty
// bitmap; the BMP reader takes the layouts it claims to and refuses broken
// files.
#include "gui/Bitmap.h"
#include "gui/BmpDecoder.h"
#include "resources/ArtworkIds.h"
#include "resources/EmbeddedBitmaps.h"
#include "tests/gui/Probe.h"

#include <gtest/gtest.h>

namespace guitest {
namespace {

using namespace gui;

struct ArtworkSize {
    int32_t id;
    int32_t width;
    int32_t height;
};

const ArtworkSize kArtwork[] = {
    {202, 310, 50}, {203, 32, 32},  {204, 270, 20}, {205, 50, 84},  {206, 30, 215}, {207, 30, 32},
    {208, 30, 930}, {209, 30, 930}, {210, 768, 15}, {211, 20, 450}, {212, 30, 16},  {213, 400, 20},
};

TEST(BitmapTest, EveryArtworkIdLoadsAtItsSize)
{
    for (const ArtworkSize& a : kArtwork) {
        ::testing::internal::CaptureStderr();
        Bitmap bitmap(a.id);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << a.id;
        int32_t w = -1;
        int32_t h = -1;
        bitmap.getSize(w, h);
        EXPECT_EQ(w, a.width) << a.id;
        EXPECT_EQ(h, a.height) << a.id;
        ASSERT_NE(bitmap.pixels(), nullptr);
        // Its scale-2 twin is compiled in too (a missing one would be
        // doubled silently, so hasDrawnTwin is what tells).
        ::testing::internal::CaptureStderr();
        EXPECT_NE(bitmap.twinPixels(), nullptr) << a.id;
        EXPECT_TRUE(bitmap.hasDrawnTwin()) << a.id;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << a.id;
    }
}

TEST(BitmapTest, MissingIdSaysQevOnceAndDrawsNothing)
{
    ::testing::internal::CaptureStderr();
    Bitmap missing(214);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "qev\n");
    int32_t w = -1;
    int32_t h = -1;
    missing.getSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    RasterContext dc(10, 10, kUntouched);
    missing.copyTo(dc, 0, 0, 10, 10, 0, 0);
    EXPECT_EQ(dc.pixel(5, 5), kUntouched);
}

// A BMP file of the given depth with the pixels 0x112233 (top left),
// 0x445566 (top right), 0x778899 (bottom left), 0xAABBCC (bottom right).
std::vector<uint8_t> twoByTwo(int bits, bool topDown)
{
    const uint32_t rows[2][2] = {{0x112233, 0x445566}, {0x778899, 0xAABBCC}};
    const uint32_t palette = bits == 8 ? 4 : 0;
    const uint32_t stride = bits == 8 ? 4 : bits == 24 ? 8 : 8;
    const uint32_t offset = 54 + 4 * palette;
    std::vector<uint8_t> f(offset + 2 * stride, 0);
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            f[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<uint32_t>(f.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, 2);
    put32(22, topDown ? static_cast<uint32_t>(-2) : 2u);
    f[26] = 1;
    f[28] = static_cast<uint8_t>(bits);
    put32(46, palette);
    for (uint32_t i = 0; i < palette; ++i) {
        put32(54 + 4 * i, rows[i / 2][i % 2]);
    }
    for (int row = 0; row < 2; ++row) {
        const int fileRow = topDown ? row : 1 - row;
        for (int x = 0; x < 2; ++x) {
            const std::size_t at = offset + static_cast<std::size_t>(fileRow) * stride;
            const uint32_t p = rows[row][x];
            if (bits == 8) {
                f[at + static_cast<std::size_t>(x)] = static_cast<uint8_t>(row * 2 + x);
            } else {
                const std::size_t bytes = static_cast<std::size_t>(bits / 8);
                f[at + bytes * static_cast<std::size_t>(x)] = static_cast<uint8_t>(p);
                f[at + bytes * static_cast<std::size_t>(x) + 1] = static_cast<uint8_t>(p >> 8);
                f[at + bytes * static_cast<std::size_t>(x) + 2] = static_cast<uint8_t>(p >> 16);
            }
        }
    }
    return f;
}

TEST(BmpDecoderTest, ReadsEachSupportedLayoutTopRowFirst)
{
    for (int bits : {8, 24, 32}) {
        for (bool topDown : {false, true}) {
            const std::vector<uint8_t> file = twoByTwo(bits, topDown);
            DecodedImage image;
            ASSERT_TRUE(decodeBmp(file.data(), file.size(), image)) << bits << " " << topDown;
            EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC}))
                << bits << " bits, top-down " << topDown;
        }
    }
}

TEST(BmpDecoderTest, RefusesBrokenFiles)
{
    const std::vector<uint8_t> good = twoByTwo(24, false);
    DecodedImage image;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    EXPECT_FALSE(decodeBmp(truncated.data(), truncated.size(), image));
    EXPECT_TRUE(image.pixels.empty());
    std::vector<uint8_t> notBmp = good;
    notBmp[0] = 'X';
    EXPECT_FALSE(decodeBmp(notBmp.data(), notBmp.size(), image));
    std::vector<uint8_t> compressed = good;
    compressed[30] = 1;  // run-length encoded
    EXPECT_FALSE(decodeBmp(compressed.data(), compressed.size(), image));
    std::vector<uint8_t> huge = good;
    huge[21] = 0x7F;  // width near 2^31
    EXPECT_FALSE(decodeBmp(huge.data(), huge.size(), image));
    EXPECT_FALSE(decodeBmp(good.data(), 20, image));
    EXPECT_FALSE(decodeBmp(nullptr, 0, image));
}

TEST(EmbeddedBitmapsTest, HoldExactlyTheArtworkIdsAndTheirTwins)
{
    for (int32_t id = 190; id < 230; ++id) {
        const bool artwork = id >= 202 && id <= 213;
        EXPECT_EQ(resources::findEmbeddedBitmap(id) != nullptr, artwork) << id;
        EXPECT_EQ(resources::findEmbeddedBitmap(id + resources::kScale2IdOffset) != nullptr, artwork) << id;
        EXPECT_EQ(resources::findEmbeddedBitmap(id + 2 * resources::kScale2IdOffset), nullptr) << id;
    }
}

}  // namespace
}  // namespace guitest
