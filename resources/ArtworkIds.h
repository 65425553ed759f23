// How the artwork's two scales are numbered. Every bitmap of bitmaps.txt has
// its resource id N at scale 1 and its twin at scale 2 (the same design drawn
// at twice the resolution) under N + kScale2IdOffset. The build reads the
// offset from the line below (Bitmaps.cmake), so the rule is written once.
#pragma once

#include <cstdint>

namespace resources {

constexpr int32_t kScale2IdOffset = 1000;

}  // namespace resources
