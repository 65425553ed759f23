// The status line's text: the band changed last, its two frequencies in Hertz,
// its pan and its gain in decibels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor {

constexpr std::size_t kStatusLineCapacity = 100;
constexpr std::size_t kStatusBufferSize = 104;

struct BandView {
    int32_t band;  // 0..23; shown counting from 1
    int32_t synIndex, anaIndex, pan, volume;
};

// Any thread, no allocation. Writes at most size bytes, terminator included,
// whatever the settings.
void formatStatusLine(const BandView& view, char* out, std::size_t size);

}  // namespace editor
