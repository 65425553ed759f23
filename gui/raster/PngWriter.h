// Writes raster pixels as a PNG file, so a test or a tool leaves a picture a
// person can look at. The image data is stored uncompressed (deflate's stored
// blocks, with our own CRC-32 and Adler-32), which keeps the module free of any
// compression library; files are about three bytes a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gui {

// Any thread. pixels: width x height of 0x00RRGGBB, top row first.
std::vector<uint8_t> encodePng(int32_t width, int32_t height, const uint32_t* pixels);
// False if the file cannot be written.
bool writePng(const std::string& path, int32_t width, int32_t height, const uint32_t* pixels);

}  // namespace gui
