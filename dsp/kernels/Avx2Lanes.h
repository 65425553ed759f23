// Four bands in the lanes of 256-bit AVX registers (the floats in 128 bits).
// Included by the kernel files built with AVX2 or wider only.
#pragma once

#include <immintrin.h>
#include <cstdint>

namespace dsp {
namespace {

struct Avx2x4 {
    using D = __m256d;
    using F = __m128;
    static constexpr int W = 4;

    static D load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, D v) { _mm256_storeu_pd(p, v); }
    static D set1(double x) { return _mm256_set1_pd(x); }
    static D add(D a, D b) { return _mm256_add_pd(a, b); }
    static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static F narrow(D v) { return _mm256_cvtpd_ps(v); }
    static D widen(F v) { return _mm256_cvtps_pd(v); }

    static F loadF(const float* p) { return _mm_loadu_ps(p); }
    static void storeF(float* p, F v) { _mm_storeu_ps(p, v); }
    static F set1F(float x) { return _mm_set1_ps(x); }
    static F subF(F a, F b) { return _mm_sub_ps(a, b); }
    static F mulF(F a, F b) { return _mm_mul_ps(a, b); }
    static F maxF(F a, F b) { return _mm_max_ps(a, b); }  // a > b ? a : b
    static F absF(F a) { return _mm_and_ps(a, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
    static F lessF(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F selectF(F mask, F yes, F no) { return _mm_blendv_ps(no, yes, mask); }

    // Lane i to p[i * stride].
    static void scatterF(float* p, int32_t stride, F v)
    {
        _mm_store_ss(p, v);
        _mm_store_ss(p + stride, _mm_shuffle_ps(v, v, 1));
        _mm_store_ss(p + 2 * stride, _mm_movehl_ps(v, v));
        _mm_store_ss(p + 3 * stride, _mm_shuffle_ps(v, v, 3));
    }
};

}  // namespace
}  // namespace dsp
