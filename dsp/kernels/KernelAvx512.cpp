// The band loop on AVX-512F (built with -mavx512f, taken only when the
// processor and the system have it): eight bands per vector, four or two for
// the rest.
#include "dsp/kernels/Avx2Lanes.h"
#include "dsp/kernels/Avx512Lanes.h"
#include "dsp/kernels/LaneKernel.h"
#include "dsp/kernels/Sse2Lanes.h"

namespace dsp {

void runLanesAvx512(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                    OutputMode mode)
{
    runLanes<Avx512x8, Avx2x4, Sse2x2>(lanes, in0, in1, out0, out1, frames, mode);
}

}  // namespace dsp
