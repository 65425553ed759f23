// The band loop on AVX2 (built with -mavx2, taken only when the processor has
// it): four bands per vector, two for a rest of one or two.
#include "dsp/kernels/Avx2Lanes.h"
#include "dsp/kernels/LaneKernel.h"
#include "dsp/kernels/Sse2Lanes.h"

namespace dsp {

void runLanesAvx2(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                  OutputMode mode)
{
    runLanes<Avx2x4, Avx2x4, Sse2x2>(lanes, in0, in1, out0, out1, frames, mode);
}

}  // namespace dsp
