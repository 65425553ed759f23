// The vocoder's audio path: every active band filters the modulator, follows
// its envelope, filters the carrier and scales it by that envelope; the panned
// band results, times 4, form the two outputs.
#pragma once

#include "dsp/BandLanes.h"
#include "dsp/SignalState.h"

namespace dsp {

// The plain loop, frame by frame and band by band: the product on processors
// without a vector path, and the measure every vector path equals bit for bit.
// Audio thread: no allocation, no locks, no system calls. in0 is the modulator,
// in1 the carrier; out0 left, out1 right. Each frame reads both inputs before
// writing its outputs, so any of the buffers may be shared. An input sample
// that is not finite, or 2^32 or more in magnitude, counts as 0.
void runBandLoop(SignalState& state, const ActiveBands& bands, const float* in0, const float* in1, float* out0,
                 float* out1, int32_t frames, OutputMode mode);

// Instruction sets the band loop is built for, narrowest first.
enum class KernelPath : int32_t { Scalar, Sse2, Avx2, Avx512 };
constexpr KernelPath kKernelPaths[] = {KernelPath::Scalar, KernelPath::Sse2, KernelPath::Avx2, KernelPath::Avx512};

const char* kernelPathName(KernelPath path);
// Any thread: whether this build has the path and this processor (and its
// system) runs it. The scalar path always runs.
bool kernelPathRuns(KernelPath path);
KernelPath fastestKernelPath();

// The band loop with its working memory: the active bands are packed into
// vector lanes at the start of each block and written back at its end, so a
// band that is off costs nothing. Same results as runBandLoop, bit for bit.
class BandLoop {
public:
    BandLoop();  // the fastest path this processor runs

    // Not while a block runs (tests and benchmarks). A path this processor
    // cannot run is refused: the result says whether it was taken.
    bool selectPath(KernelPath path);
    KernelPath path() const { return kernel; }

    // Audio thread: no allocation, no locks, no system calls; as runBandLoop.
    void run(SignalState& state, const ActiveBands& bands, const float* in0, const float* in1, float* out0, float* out1,
             int32_t frames, OutputMode mode);

private:
    KernelPath kernel;
    BandLanes lanes{};
};

// Audio thread: the active bands' state into lanes 0 .. count-1 (the lanes
// after them zeroed) and back after a block; the kernels run in between.
void packLanes(const SignalState& state, const ActiveBands& bands, BandLanes& lanes);
void unpackLanes(const BandLanes& lanes, const ActiveBands& bands, SignalState& state);

// Holds subnormal numbers at zero for its lifetime and restores the caller's
// floating-point mode afterwards, so silence costs what sound costs.
class DenormalGuard {
public:
    DenormalGuard();
    ~DenormalGuard();
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned savedMode;
};

}  // namespace dsp
