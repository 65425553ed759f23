// Two bands in the lanes of 128-bit SSE2 registers. Included by the kernel
// files only (each compiles it with its own flags, with internal linkage).
#pragma once

#include <emmintrin.h>
#include <cstdint>

namespace dsp {
namespace {

struct Sse2x2 {
    using D = __m128d;
    using F = __m128;  // the low two lanes are used
    static constexpr int W = 2;

    static D load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, D v) { _mm_storeu_pd(p, v); }
    static D set1(double x) { return _mm_set1_pd(x); }
    static D add(D a, D b) { return _mm_add_pd(a, b); }
    static D sub(D a, D b) { return _mm_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm_mul_pd(a, b); }
    static F narrow(D v) { return _mm_cvtpd_ps(v); }
    static D widen(F v) { return _mm_cvtps_pd(v); }

    static F loadF(const float* p) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
    static void storeF(float* p, F v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v)); }
    static F set1F(float x) { return _mm_set1_ps(x); }
    static F subF(F a, F b) { return _mm_sub_ps(a, b); }
    static F mulF(F a, F b) { return _mm_mul_ps(a, b); }
    static F maxF(F a, F b) { return _mm_max_ps(a, b); }  // a > b ? a : b
    static F absF(F a) { return _mm_and_ps(a, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF))); }
    static F lessF(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F selectF(F mask, F yes, F no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

    // Lane i to p[i * stride].
    static void scatterF(float* p, int32_t stride, F v)
    {
        _mm_store_ss(p, v);
        _mm_store_ss(p + stride, _mm_shuffle_ps(v, v, 1));
    }
};

}  // namespace
}  // namespace dsp
