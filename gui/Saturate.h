// Widget arithmetic on values a setter may be given: done in 64 bits and
// brought back into int, so no value of any int overflows.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gui {

constexpr int32_t saturateToInt(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// travel - value: a slider's row for a value.
constexpr int32_t rowFor(int32_t travel, int32_t value)
{
    return saturateToInt(static_cast<int64_t>(travel) - value);
}

}  // namespace gui
