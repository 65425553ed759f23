// The band loop's working copy of the signal state for one block: the active
// bands packed into consecutive SIMD lanes (lane i holds the i-th active band,
// one array per field), plus the fixed scratch of one chunk of frames.
//
// Kernel files compiled for other instruction sets include this header, so it
// holds types and constants only: an inline function with external linkage
// here could be emitted by such a file and picked by the linker for every
// caller.
#pragma once

#include "dsp/SampleGuards.h"

#include <cstdint>

namespace dsp {

constexpr int32_t kLaneCount = 24;  // every band; a multiple of the widest vector (8 doubles)
// Frames per chunk: the second pass over a chunk forms the per-frame sums with
// frames in lanes. 64 keeps the whole scratch (about 11 KB) in L1.
constexpr int32_t kChunkFrames = 64;

// Section memories alternate between two slots: each frame writes its new
// output over the output two frames back, so nothing is copied. `phase` says
// which slot holds the output one frame back.
struct LaneSections {
    double upperY[2][kLaneCount];
    double lowerY[2][kLaneCount];
};

struct LaneCoefficients {
    double upperA1[kLaneCount], upperA2[kLaneCount];
    double lowerA1[kLaneCount], lowerA2[kLaneCount];
};

struct BandLanes {
    int32_t count;  // active bands in lanes 0 .. count-1; lanes up to 24 idle (all zero)
    int32_t phase;  // slot of the section outputs one frame back
    float envAttack, envRelease;

    // Stored floats are held widened to double; every value is a float.
    LaneCoefficients anaCoefs, synCoefs;
    LaneSections anaState, synState;
    double gainLeft[kLaneCount], gainRight[kLaneCount];
    float env[kLaneCount], peak[kLaneCount];

    // One chunk: inputs with offset, widened; [0] and [1] the frames two and
    // one before the chunk, [n + 2] frame n.
    double anaX[kChunkFrames + 2], synX[kChunkFrames + 2];
    // First pass: each lane's v over the chunk, frames contiguous for the
    // second pass.
    float laneOut[kLaneCount][kChunkFrames];
    // Second pass: the sums over bands, before the factor 4.
    float sumLeft[kChunkFrames], sumRight[kChunkFrames];
};

// One block on the packed lanes, per instruction set. Audio thread: no
// allocation, no locks. Reads both inputs of a chunk before writing any output.
void runLanesSse2(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                  OutputMode mode);
void runLanesAvx2(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                  OutputMode mode);
void runLanesAvx512(BandLanes& lanes, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                    OutputMode mode);

}  // namespace dsp
