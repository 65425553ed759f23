// The vocoder's audio path: every active band filters the modulator, follows
// its envelope, filters the carrier and scales it by that envelope; the panned
// band results, times 4, form the two outputs.
#pragma once

#include "SignalState.h"

namespace dsp {

enum class OutputMode { Replace, Accumulate };

// Audio thread: no allocation, no locks, no system calls. in0 is the modulator,
// in1 the carrier; out0 left, out1 right. Each frame reads both inputs before
// writing its outputs, so any of the buffers may be shared. A non-finite input
// sample counts as 0.
void runBandLoop(SignalState& state, const ActiveBands& bands, const float* in0, const float* in1,
                 float* out0, float* out1, int32_t frames, OutputMode mode);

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
