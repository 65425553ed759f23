#include "gui/BmpDecoder.h"

namespace gui {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
// Larger than any artwork; keeps a corrupt header from asking for gigabytes.
constexpr int64_t kMaxSide = 16384;

uint32_t readU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

}  // namespace

bool decodeBmp(const uint8_t* data, std::size_t size, DecodedImage& image)
{
    image = DecodedImage{};
    if (data == nullptr || size < kFileHeaderBytes + kInfoHeaderBytes || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const uint32_t pixelOffset = readU32(data + 10);
    const uint8_t* info = data + kFileHeaderBytes;
    const uint32_t infoSize = readU32(info);
    const int64_t width = static_cast<int32_t>(readU32(info + 4));
    const int64_t signedHeight = static_cast<int32_t>(readU32(info + 8));
    const uint16_t planes = readU16(info + 12);
    const uint16_t bitsPerPixel = readU16(info + 14);
    const uint32_t compression = readU32(info + 16);
    uint32_t paletteCount = readU32(info + 32);

    const bool topDown = signedHeight < 0;
    const int64_t height = topDown ? -signedHeight : signedHeight;
    // Compression 0 is plain pixels; 3 (bit fields) is accepted for 32-bit
    // files whose masks are the usual 8-8-8 layout, which is all writers use.
    const bool plain = compression == 0 || (compression == 3 && bitsPerPixel == 32);
    if (infoSize < kInfoHeaderBytes || planes != 1 || !plain || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        return false;
    }
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return false;
    }

    uint32_t palette[256] = {};
    if (bitsPerPixel == 8) {
        if (paletteCount == 0 || paletteCount > 256) {
            paletteCount = 256;
        }
        const std::size_t paletteStart = kFileHeaderBytes + infoSize;
        if (paletteStart + 4u * paletteCount > size) {
            return false;
        }
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const uint8_t* entry = data + paletteStart + 4u * i;
            palette[i] = rgb(entry[2], entry[1], entry[0]);
        }
    }

    // Rows are padded to a multiple of four bytes.
    const std::size_t rowBytes = static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
    const std::size_t rows = static_cast<std::size_t>(height);
    if (pixelOffset > size || (size - pixelOffset) / rowBytes < rows) {
        return false;
    }

    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.resize(static_cast<std::size_t>(width) * rows);
    const std::size_t bytesPerPixel = bitsPerPixel / 8u;
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t fileRow = topDown ? row : rows - 1 - row;
        const uint8_t* src = data + pixelOffset + fileRow * rowBytes;
        uint32_t* dst = image.pixels.data() + row * static_cast<std::size_t>(width);
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t* p = src + static_cast<std::size_t>(x) * bytesPerPixel;
            dst[x] = bitsPerPixel == 8 ? palette[p[0]] : rgb(p[2], p[1], p[0]);
        }
    }
    return true;
}

}  // namespace gui
