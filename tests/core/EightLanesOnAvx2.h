// The AVX-512 path's eight-lane layout run with AVX2 arithmetic, so that the
// layout is checked on processors without AVX-512. Call only when the
// processor has AVX2.
#pragma once

#include "dsp/BandLanes.h"

namespace dsp {

void runLanesEightOnAvx2(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                         OutputMode mode);

}  // namespace dsp
