// The fixed-pitch bitmap font the raster draws status text in: printable ASCII
// in an 8 x 13 cell (the public-domain X11 misc-fixed 8x13), built into the
// module so that no font file or font library is needed at run time.
#pragma once

#include <cstdint>

namespace gui {

constexpr int32_t kFixedFontWidth = 8;
constexpr int32_t kFixedFontHeight = 13;
constexpr int32_t kFixedFontAscent = 11;
constexpr int32_t kFixedFontFirst = 32;
constexpr int32_t kFixedFontLast = 126;

extern const uint8_t kFixedFontGlyphs[kFixedFontLast - kFixedFontFirst + 1][kFixedFontHeight];

}  // namespace gui
