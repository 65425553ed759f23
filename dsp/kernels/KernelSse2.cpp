// The band loop on SSE2, which every x86 build has (the 32-bit one is built
// with SSE2 arithmetic): two bands per vector.
#include "dsp/kernels/LaneKernel.h"
#include "dsp/kernels/Sse2Lanes.h"

namespace dsp {

void runLanesSse2(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                  OutputMode mode)
{
    runLanes<Sse2x2, Sse2x2, Sse2x2>(lanes, in0, in1, out0, out1, frames, mode);
}

}  // namespace dsp
