// Eight bands in the lanes of 512-bit AVX-512F registers (the floats in 256
// bits, handled with AVX). Included by the AVX-512 kernel file only.
#pragma once

#include <immintrin.h>
#include <cstdint>

namespace dsp {
namespace {

struct Avx512x8 {
    using D = __m512d;
    using F = __m256;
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

    static F loadF(const float* p) { return _mm256_loadu_ps(p); }
    static void storeF(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F set1F(float x) { return _mm256_set1_ps(x); }
    static F subF(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mulF(F a, F b) { return _mm256_mul_ps(a, b); }
    static F maxF(F a, F b) { return _mm256_max_ps(a, b); }  // a > b ? a : b
    static F absF(F a) { return _mm256_and_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF))); }
    static F lessF(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static F selectF(F mask, F yes, F no) { return _mm256_blendv_ps(no, yes, mask); }

    // Lane i to p[i * stride].
    static void scatterF(float* p, int32_t stride, F v)
    {
        const __m128 low = _mm256_castps256_ps128(v);
        const __m128 high = _mm256_extractf128_ps(v, 1);
        _mm_store_ss(p, low);
        _mm_store_ss(p + stride, _mm_shuffle_ps(low, low, 1));
        _mm_store_ss(p + 2 * stride, _mm_movehl_ps(low, low));
        _mm_store_ss(p + 3 * stride, _mm_shuffle_ps(low, low, 3));
        _mm_store_ss(p + 4 * stride, high);
        _mm_store_ss(p + 5 * stride, _mm_shuffle_ps(high, high, 1));
        _mm_store_ss(p + 6 * stride, _mm_movehl_ps(high, high));
        _mm_store_ss(p + 7 * stride, _mm_shuffle_ps(high, high, 3));
    }
};

}  // namespace
}  // namespace dsp
