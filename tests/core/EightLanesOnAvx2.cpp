// Built with -mavx2: a pair of 256-bit halves stands for each 512-bit vector
// of the AVX-512 path, whose float side, lane plan (eight bands a vector, four
// or two for the rest) and kernel code are the ones the product ships.
#include "tests/core/EightLanesOnAvx2.h"

#include "dsp/kernels/Avx2Lanes.h"
#include "dsp/kernels/Avx8Floats.h"
#include "dsp/kernels/LaneKernel.h"
#include "dsp/kernels/Sse2Lanes.h"

namespace dsp {
namespace {

struct Avx2Pair8 : Avx8Floats {
    struct D {
        __m256d low, high;
    };
    static constexpr int W = 8;

    static D load(const double* p) { return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)}; }
    static void store(double* p, D v)
    {
        _mm256_storeu_pd(p, v.low);
        _mm256_storeu_pd(p + 4, v.high);
    }
    static D set1(double x) { return {_mm256_set1_pd(x), _mm256_set1_pd(x)}; }
    static D add(D a, D b) { return {_mm256_add_pd(a.low, b.low), _mm256_add_pd(a.high, b.high)}; }
    static D sub(D a, D b) { return {_mm256_sub_pd(a.low, b.low), _mm256_sub_pd(a.high, b.high)}; }
    static D mul(D a, D b) { return {_mm256_mul_pd(a.low, b.low), _mm256_mul_pd(a.high, b.high)}; }
    static F narrow(D v) { return _mm256_set_m128(_mm256_cvtpd_ps(v.high), _mm256_cvtpd_ps(v.low)); }
    static D widen(F v)
    {
        return {_mm256_cvtps_pd(_mm256_castps256_ps128(v)), _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1))};
    }
};

}  // namespace

void runLanesEightOnAvx2(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                         OutputMode mode)
{
    runLanes<Avx2Pair8, Avx2x4, Sse2x2>(lanes, in0, in1, out0, out1, frames, mode);
}

}  // namespace dsp
