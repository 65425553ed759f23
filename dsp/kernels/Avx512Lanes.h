// Eight bands in the lanes of 512-bit AVX-512F registers; the floats in 256
// bits, handled with AVX. Included by the AVX-512 kernel file only.
#pragma once

#include "dsp/kernels/Avx8Floats.h"

#include <immintrin.h>

namespace dsp {
namespace {

struct Avx512x8 : Avx8Floats {
    using D = __m512d;
    static constexpr int W = 8;

    static D load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, D v) { _mm512_storeu_pd(p, v); }
    static D set1(double x) { return _mm512_set1_pd(x); }
    static D add(D a, D b) { return _mm512_add_pd(a, b); }
    static D sub(D a, D b) { return _mm512_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm512_mul_pd(a, b); }
    // The unmasked conversions start from an undefined register, which this
    // compiler reports as uninitialised; all eight lanes are written anyway.
    static F narrow(D v) { return _mm512_maskz_cvtpd_ps(0xFF, v); }
    static D widen(F v) { return _mm512_maskz_cvtps_pd(0xFF, v); }
};

}  // namespace
}  // namespace dsp
