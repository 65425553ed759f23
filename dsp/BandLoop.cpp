#include "dsp/BandLoop.h"

#include <cmath>

#if defined(__SSE2__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define VOCODER_HAS_MXCSR 1
#endif

namespace dsp {
namespace {

// The float nearest 1e-10 (0x2EDBE6FF), added to both inputs.
constexpr float kInputOffset = 1e-10f;

// One allpass section: y = ((x1 - y1) * a1 + (x - y2) * a2) + x2, in double,
// rounded to float once; the section's memory shifts.
inline float runSection(const AllpassCoefficients& c, float& y1, float& y2, float x, float x1, float x2)
{
    const float y =
        static_cast<float>(((static_cast<double>(x1) - y1) * c.a1 + (static_cast<double>(x) - y2) * c.a2) + x2);
    y2 = y1;
    y1 = y;
    return y;
}

}  // namespace

void runBandLoop(SignalState& s, const ActiveBands& bands, const float* in0, const float* in1, float* out0, float* out1,
                 int32_t frames, OutputMode mode)
{
    const double attack = s.envAttack;
    const double release = s.envRelease;
    for (int32_t n = 0; n < frames; ++n) {
        const float xa = static_cast<float>(static_cast<double>(usableOrZero(in0[n])) + kInputOffset);
        const float xs = static_cast<float>(static_cast<double>(usableOrZero(in1[n])) + kInputOffset);
        float sumL = 0.0f;
        float sumR = 0.0f;
        for (int32_t i = 0; i < bands.count; ++i) {
            const int32_t b = bands.band[i];
            BandFilterState& ana = s.anaState[b];
            const float yU = runSection(s.anaCoefs[b].upper, ana.upperY1, ana.upperY2, xa, s.anaX1, s.anaX2);
            const float yL = runSection(s.anaCoefs[b].lower, ana.lowerY1, ana.lowerY2, xa, s.anaX1, s.anaX2);
            const float d = static_cast<float>(std::fabs(static_cast<double>(yL) - yU));

            EnvelopeState& envelope = s.envelope[b];
            float p = static_cast<float>(envelope.peak * release);
            if (d > p) {
                p = d;
            }
            float e = envelope.env;
            if (e < p) {
                e = static_cast<float>((static_cast<double>(p) - e) * attack + e);
            } else {
                e = static_cast<float>(e * release);
            }
            envelope.env = e;
            envelope.peak = p;

            BandFilterState& syn = s.synState[b];
            const float sU = runSection(s.synCoefs[b].upper, syn.upperY1, syn.upperY2, xs, s.synX1, s.synX2);
            const float sL = runSection(s.synCoefs[b].lower, syn.lowerY1, syn.lowerY2, xs, s.synX1, s.synX2);
            const float v = static_cast<float>((static_cast<double>(sL) - sU) * e);
            sumL = static_cast<float>(static_cast<double>(v) * s.gainLeft[b] + sumL);
            sumR = static_cast<float>(static_cast<double>(v) * s.gainRight[b] + sumR);
        }
        s.anaX2 = s.anaX1;
        s.anaX1 = xa;
        s.synX2 = s.synX1;
        s.synX1 = xs;
        const float left = static_cast<float>(static_cast<double>(sumL) * 4.0);
        const float right = static_cast<float>(static_cast<double>(sumR) * 4.0);
        if (mode == OutputMode::Replace) {
            out0[n] = left;
            out1[n] = right;
        } else {
            out0[n] = static_cast<float>(static_cast<double>(out0[n]) + left);
            out1[n] = static_cast<float>(static_cast<double>(out1[n]) + right);
        }
    }
}

BandLoop::BandLoop() : kernel(fastestKernelPath()) {}

bool BandLoop::selectPath(KernelPath path)
{
    if (!kernelPathRuns(path)) {
        return false;
    }
    kernel = path;
    return true;
}

void BandLoop::run(SignalState& state, const ActiveBands& bands, const float* in0, const float* in1, float* out0,
                   float* out1, int32_t frames, OutputMode mode)
{
    if (frames <= 0) {
        return;
    }
    if (kernel == KernelPath::Scalar) {
        runBandLoop(state, bands, in0, in1, out0, out1, frames, mode);
        return;
    }
#if VOCODER_LANE_KERNELS
    packLanes(state, bands, lanes);
    switch (kernel) {
    case KernelPath::Avx512: runLanesAvx512(lanes, in0, in1, out0, out1, frames, mode); break;
    case KernelPath::Avx2: runLanesAvx2(lanes, in0, in1, out0, out1, frames, mode); break;
    default: runLanesSse2(lanes, in0, in1, out0, out1, frames, mode); break;
    }
    unpackLanes(lanes, bands, state);
#endif
}

// Lane i takes the i-th active band; the lanes after the last active one are
// zeroed, so the vectors that cover them compute on zeros.
void packLanes(const SignalState& s, const ActiveBands& bands, BandLanes& w)
{
    w.count = bands.count;
    w.phase = 0;
    w.envAttack = s.envAttack;
    w.envRelease = s.envRelease;
    const auto packCoefficients = [](LaneCoefficients& lane, int32_t i, const BandCoefficients& c) {
        lane.upperA1[i] = c.upper.a1;
        lane.upperA2[i] = c.upper.a2;
        lane.lowerA1[i] = c.lower.a1;
        lane.lowerA2[i] = c.lower.a2;
    };
    const auto packSections = [](LaneSections& lane, int32_t i, const BandFilterState& m) {
        lane.upperY[0][i] = m.upperY1;
        lane.upperY[1][i] = m.upperY2;
        lane.lowerY[0][i] = m.lowerY1;
        lane.lowerY[1][i] = m.lowerY2;
    };
    for (int32_t i = 0; i < bands.count; ++i) {
        const int32_t b = bands.band[i];
        packCoefficients(w.anaCoefs, i, s.anaCoefs[b]);
        packCoefficients(w.synCoefs, i, s.synCoefs[b]);
        packSections(w.anaState, i, s.anaState[b]);
        packSections(w.synState, i, s.synState[b]);
        w.gainLeft[i] = s.gainLeft[b];
        w.gainRight[i] = s.gainRight[b];
        w.env[i] = s.envelope[b].env;
        w.peak[i] = s.envelope[b].peak;
    }
    for (int32_t i = bands.count; i < kLaneCount; ++i) {
        packCoefficients(w.anaCoefs, i, {});
        packCoefficients(w.synCoefs, i, {});
        packSections(w.anaState, i, {});
        packSections(w.synState, i, {});
        w.gainLeft[i] = w.gainRight[i] = 0.0;
        w.env[i] = w.peak[i] = 0.0f;
    }
    w.anaX[0] = s.anaX2;
    w.anaX[1] = s.anaX1;
    w.synX[0] = s.synX2;
    w.synX[1] = s.synX1;
}

// Every lane value is a float held in a double: the narrowing is exact.
void unpackLanes(const BandLanes& w, const ActiveBands& bands, SignalState& s)
{
    const int32_t now = w.phase;
    const int32_t before = 1 - w.phase;
    const auto unpackSections = [now, before](BandFilterState& m, int32_t i, const LaneSections& lane) {
        m.upperY1 = static_cast<float>(lane.upperY[now][i]);
        m.upperY2 = static_cast<float>(lane.upperY[before][i]);
        m.lowerY1 = static_cast<float>(lane.lowerY[now][i]);
        m.lowerY2 = static_cast<float>(lane.lowerY[before][i]);
    };
    for (int32_t i = 0; i < bands.count; ++i) {
        const int32_t b = bands.band[i];
        unpackSections(s.anaState[b], i, w.anaState);
        unpackSections(s.synState[b], i, w.synState);
        s.envelope[b].env = w.env[i];
        s.envelope[b].peak = w.peak[i];
    }
    s.anaX2 = static_cast<float>(w.anaX[0]);
    s.anaX1 = static_cast<float>(w.anaX[1]);
    s.synX2 = static_cast<float>(w.synX[0]);
    s.synX1 = static_cast<float>(w.synX[1]);
}

#if VOCODER_HAS_MXCSR
// Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
DenormalGuard::DenormalGuard() : savedMode(_mm_getcsr())
{
    _mm_setcsr(savedMode | 0x8040u);
}
DenormalGuard::~DenormalGuard()
{
    _mm_setcsr(savedMode);
}
#else
DenormalGuard::DenormalGuard() : savedMode(0) {}
DenormalGuard::~DenormalGuard() {}
#endif

}  // namespace dsp
