// The fixed-pitch bitmap fonts the raster draws status text in, built into the
// module so that no font file or font library is needed at run time: printable
// ASCII in an 8 x 13 cell at scale 1 (the public-domain X11 misc-fixed 8x13),
// and at scale 2 in a 16 x 26 cell (misc-fixed 12x24, centred in it), so text
// keeps twice the scale-1 pitch. resources/make_status_font.py writes both.
#pragma once

#include <cstdint>

namespace gui {

constexpr int32_t kFixedFontWidth = 8;
constexpr int32_t kFixedFontHeight = 13;
constexpr int32_t kFixedFontAscent = 11;
constexpr int32_t kFixedFontFirst = 32;
constexpr int32_t kFixedFontLast = 126;

constexpr int32_t kFixedFont2xWidth = 16;
constexpr int32_t kFixedFont2xHeight = 26;

extern const uint8_t kFixedFontGlyphs[kFixedFontLast - kFixedFontFirst + 1][kFixedFontHeight];
extern const uint16_t kFixedFont2xGlyphs[kFixedFontLast - kFixedFontFirst + 1][kFixedFont2xHeight];

// Whether the glyph of code has ink at (col, row) of its cell at scale 1 or 2
// (any other scale counts as 1). False for codes outside 32..126 and cells
// outside the glyph.
inline bool fixedFontInk(int32_t scale, int32_t code, int32_t col, int32_t row)
{
    if (code < kFixedFontFirst || code > kFixedFontLast || col < 0 || row < 0) {
        return false;
    }
    if (scale == 2) {
        return col < kFixedFont2xWidth && row < kFixedFont2xHeight &&
               (kFixedFont2xGlyphs[code - kFixedFontFirst][row] & (0x8000u >> col)) != 0;
    }
    return col < kFixedFontWidth && row < kFixedFontHeight &&
           (kFixedFontGlyphs[code - kFixedFontFirst][row] & (0x80u >> col)) != 0;
}

}  // namespace gui
