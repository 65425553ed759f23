// Reads the Windows BMP files the artwork is stored in: uncompressed 24- and
// 32-bit pixels and 8-bit palette images, bottom-up or top-down. Anything else,
// and any file whose sizes do not add up, is refused rather than guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gui {

struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// Any thread. Returns false, leaving image empty, for a file it cannot read.
bool decodeBmp(const uint8_t* data, std::size_t size, DecodedImage& image);

}  // namespace gui
