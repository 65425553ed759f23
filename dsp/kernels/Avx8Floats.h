// Eight floats in a 256-bit AVX register: the float side of the eight-band
// vectors. Included by the AVX-512 kernel file (and by a test that runs the
// eight-lane layout on AVX2), never by code built for the baseline.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace dsp {
namespace {

struct Avx8Floats {
    using F = __m256;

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
