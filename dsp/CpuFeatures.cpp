// Which band loop paths this build has and this processor runs.
#include "dsp/BandLoop.h"

namespace dsp {

const char* kernelPathName(KernelPath path)
{
    switch (path) {
    case KernelPath::Sse2: return "sse2";
    case KernelPath::Avx2: return "avx2";
    case KernelPath::Avx512: return "avx512";
    default: return "scalar";
    }
}

bool kernelPathRuns(KernelPath path)
{
    if (path == KernelPath::Scalar) {
        return true;
    }
#if VOCODER_LANE_KERNELS
    // The compiler's run-time library reads cpuid, and for AVX and AVX-512
    // also whether the system saves the wider registers (xgetbv).
    __builtin_cpu_init();
    switch (path) {
    case KernelPath::Sse2: return __builtin_cpu_supports("sse2") != 0;
    case KernelPath::Avx2: return __builtin_cpu_supports("avx2") != 0;
    case KernelPath::Avx512: return __builtin_cpu_supports("avx512f") != 0;
    default: return false;
    }
#else
    return false;
#endif
}

KernelPath fastestKernelPath()
{
    KernelPath fastest = KernelPath::Scalar;
    for (const KernelPath path : kKernelPaths) {
        if (kernelPathRuns(path)) {
            fastest = path;
        }
    }
    return fastest;
}

}  // namespace dsp
