// What every path of the band loop shares at its edges: how a block's output
// is written, and which input samples count. Files compiled for wider
// instruction sets include this, so the function has internal linkage and
// calls nothing from a library: no copy of it built for AVX-512 can be the
// one another file calls.
#pragma once

#include <cstdint>

namespace dsp {

// Replace writes the outputs; Accumulate adds to what the host left in them.
enum class OutputMode : int32_t { Replace, Accumulate };

// A sample that is not finite, or of magnitude 2^32 or more (some 190 dB over
// full scale), counts as 0: a larger one could drive the filter memories to
// infinity, and the plug-in would stay silent until the next reset.
static inline float usableOrZero(float x)
{
    uint32_t bits;
    __builtin_memcpy(&bits, &x, sizeof(bits));
    return (bits & 0x7FFFFFFFu) >= 0x4F800000u ? 0.0f : x;
}

}  // namespace dsp
