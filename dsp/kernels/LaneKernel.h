// The packed band loop, written once over a vector type: included by one file
// per instruction set, each of which supplies the vector types and compiles
// this code with its own flags.
//
// Bands sit in lanes. Every expression is evaluated in double and rounded to
// float where the plain loop stores a float; an expression that is a single
// operation on floats (d, the peak's decay, the envelope's fall, the inputs'
// offset, the factor 4, the accumulating add) is computed in float directly:
// the double result of one operation on two floats rounds to the same float
// (the product of two floats is exact in double; so is a difference that
// underflows), so both give the same bits under the same flush-to-zero mode.
//
// Everything here has internal linkage and calls nothing from a library: code
// compiled for a wider instruction set must never be shared with other files.
#pragma once

#include "dsp/BandLanes.h"

namespace dsp {
namespace {

// The float nearest 1e-10 (0x2EDBE6FF), added to both inputs.
constexpr float kLaneInputOffset = 1e-10f;
// The steps of one frame are small and called with constant lane widths;
// inlined, their vectors stay in registers.
// The loops over vectors of one step have constant counts and are unrolled.
#define VOCODER_LANE_INLINE inline __attribute__((always_inline))

// Frame vectors summed at once in the second pass: four independent chains
// hide the latency of one band step (multiply, add, two conversions).
constexpr int32_t kSumChains = 4;

template <class T>
struct FrameInputs {
    typename T::D x, x1, x2;  // this frame's input, one and two frames back
};

template <class T>
VOCODER_LANE_INLINE FrameInputs<T> frameInputs(const double* history, int32_t n)
{
    return {T::set1(history[n + 2]), T::set1(history[n + 1]), T::set1(history[n])};
}

// One allpass section on W lanes: y = ((x1 - y1) * a1 + (x - y2) * a2) + x2,
// rounded to float (and held widened).
template <class T>
VOCODER_LANE_INLINE typename T::D sectionOutput(const FrameInputs<T>& in, typename T::D y1, typename T::D y2,
                                                typename T::D a1, typename T::D a2, typename T::F& rounded)
{
    rounded = T::narrow(T::add(T::add(T::mul(T::sub(in.x1, y1), a1), T::mul(T::sub(in.x, y2), a2)), in.x2));
    return T::widen(rounded);
}

// The same on lanes in memory: the output replaces the one two frames back.
template <class T>
VOCODER_LANE_INLINE typename T::D section(const FrameInputs<T>& in, const double* y1, double* y2, const double* a1,
                                          const double* a2, typename T::F& rounded)
{
    const typename T::D y = sectionOutput<T>(in, T::load(y1), T::load(y2), T::load(a1), T::load(a2), rounded);
    T::store(y2, y);
    return y;
}

struct EnvelopeFactors {
    float release;  // env and peak fall by this per frame
    double attack;  // env rises by this part of the gap per frame
};

// The envelope follower on W lanes, from the two rounded analysis sections:
// the peak decays and jumps to a larger rectified band; env rises by 1 % of the
// gap while below the peak, else decays. Returns the new env widened.
template <class T>
VOCODER_LANE_INLINE typename T::D envelopeStep(typename T::F upper, typename T::F lower, typename T::F& peak,
                                               typename T::F& env, typename T::F release, typename T::D attack)
{
    using F = typename T::F;
    using D = typename T::D;
    const F d = T::absF(T::subF(lower, upper));
    const F p = T::maxF(d, T::mulF(peak, release));  // d > p ? d : p
    const D ed = T::widen(env);
    const F rise = T::narrow(T::add(T::mul(T::sub(T::widen(p), ed), attack), ed));
    const F fall = T::mulF(env, release);
    env = T::selectF(T::lessF(env, p), rise, fall);
    peak = p;
    return T::widen(env);
}

// v = (sL - sU) * env, rounded.
template <class T>
VOCODER_LANE_INLINE typename T::F bandOutput(typename T::D lower, typename T::D upper, typename T::D env)
{
    return T::narrow(T::mul(T::sub(lower, upper), env));
}

// One frame of G vectors of W bands from lane o on; slot P holds the section
// outputs one frame back. Each step is a chain of some 60 cycles; the G
// independent vectors are interleaved operation by operation, so that the
// processor's scheduler always holds work it can start.
template <int P, class T, int G>
VOCODER_LANE_INLINE void stepLanes(BandLanes& w, int32_t o, int32_t n, const FrameInputs<T>& ana,
                                   const FrameInputs<T>& syn, const EnvelopeFactors& k)
{
    using F = typename T::F;
    using D = typename T::D;
    constexpr int Q = 1 - P;
    F upper[G], lower[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        const int32_t i = o + g * T::W;
        section<T>(ana, &w.anaState.upperY[P][i], &w.anaState.upperY[Q][i], &w.anaCoefs.upperA1[i],
                   &w.anaCoefs.upperA2[i], upper[g]);
    }
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        const int32_t i = o + g * T::W;
        section<T>(ana, &w.anaState.lowerY[P][i], &w.anaState.lowerY[Q][i], &w.anaCoefs.lowerA1[i],
                   &w.anaCoefs.lowerA2[i], lower[g]);
    }
    const F release = T::set1F(k.release);
    const D attack = T::set1(k.attack);
    D envelope[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        const int32_t i = o + g * T::W;
        F peak = T::loadF(&w.peak[i]);
        F env = T::loadF(&w.env[i]);
        envelope[g] = envelopeStep<T>(upper[g], lower[g], peak, env, release, attack);
        T::storeF(&w.env[i], env);
        T::storeF(&w.peak[i], peak);
    }
    F unused;
    D sU[G];
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        const int32_t i = o + g * T::W;
        sU[g] = section<T>(syn, &w.synState.upperY[P][i], &w.synState.upperY[Q][i], &w.synCoefs.upperA1[i],
                           &w.synCoefs.upperA2[i], unused);
    }
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
        const int32_t i = o + g * T::W;
        const D sL = section<T>(syn, &w.synState.lowerY[P][i], &w.synState.lowerY[Q][i], &w.synCoefs.lowerA1[i],
                                &w.synCoefs.lowerA2[i], unused);
        T::scatterF(&w.laneOut[i][n], kChunkFrames, bandOutput<T>(sL, sU[g], envelope[g]));
    }
}

// All active bands in one vector from lane o: the state stays in registers
// through the chunk. With one vector a frame costs the latency of its chains,
// and a trip through memory each frame would lengthen them.
template <class T>
VOCODER_LANE_INLINE void bandPassOneVector(BandLanes& w, int32_t o, int32_t frames)
{
    using F = typename T::F;
    using D = typename T::D;
    const int32_t now = w.phase;
    const int32_t before = 1 - now;
    D anaU1 = T::load(&w.anaState.upperY[now][o]), anaU2 = T::load(&w.anaState.upperY[before][o]);
    D anaL1 = T::load(&w.anaState.lowerY[now][o]), anaL2 = T::load(&w.anaState.lowerY[before][o]);
    D synU1 = T::load(&w.synState.upperY[now][o]), synU2 = T::load(&w.synState.upperY[before][o]);
    D synL1 = T::load(&w.synState.lowerY[now][o]), synL2 = T::load(&w.synState.lowerY[before][o]);
    F peak = T::loadF(&w.peak[o]);
    F env = T::loadF(&w.env[o]);
    const D anaUA1 = T::load(&w.anaCoefs.upperA1[o]), anaUA2 = T::load(&w.anaCoefs.upperA2[o]);
    const D anaLA1 = T::load(&w.anaCoefs.lowerA1[o]), anaLA2 = T::load(&w.anaCoefs.lowerA2[o]);
    const D synUA1 = T::load(&w.synCoefs.upperA1[o]), synUA2 = T::load(&w.synCoefs.upperA2[o]);
    const D synLA1 = T::load(&w.synCoefs.lowerA1[o]), synLA2 = T::load(&w.synCoefs.lowerA2[o]);
    const F release = T::set1F(w.envRelease);
    const D attack = T::set1(static_cast<double>(w.envAttack));
    for (int32_t n = 0; n < frames; ++n) {
        const FrameInputs<T> ana = frameInputs<T>(w.anaX, n);
        const FrameInputs<T> syn = frameInputs<T>(w.synX, n);
        F upper, lower, unused;
        const D yU = sectionOutput<T>(ana, anaU1, anaU2, anaUA1, anaUA2, upper);
        const D yL = sectionOutput<T>(ana, anaL1, anaL2, anaLA1, anaLA2, lower);
        anaU2 = anaU1;
        anaU1 = yU;
        anaL2 = anaL1;
        anaL1 = yL;
        const D envelope = envelopeStep<T>(upper, lower, peak, env, release, attack);
        const D sU = sectionOutput<T>(syn, synU1, synU2, synUA1, synUA2, unused);
        const D sL = sectionOutput<T>(syn, synL1, synL2, synLA1, synLA2, unused);
        synU2 = synU1;
        synU1 = sU;
        synL2 = synL1;
        synL1 = sL;
        T::scatterF(&w.laneOut[o][n], kChunkFrames, bandOutput<T>(sL, sU, envelope));
    }
    T::store(&w.anaState.upperY[now][o], anaU1);
    T::store(&w.anaState.upperY[before][o], anaU2);
    T::store(&w.anaState.lowerY[now][o], anaL1);
    T::store(&w.anaState.lowerY[before][o], anaL2);
    T::store(&w.synState.upperY[now][o], synU1);
    T::store(&w.synState.upperY[before][o], synU2);
    T::store(&w.synState.lowerY[now][o], synL1);
    T::store(&w.synState.lowerY[before][o], synL2);
    T::storeF(&w.peak[o], peak);
    T::storeF(&w.env[o], env);
}

// How the active lanes split into vectors: whole vectors of the widest type,
// then at most one narrower vector for the rest (idle lanes fill it).
struct LanePlan {
    int32_t wholeVectors;
    int32_t tailKind;  // 0 none, 1 wide, 2 mid, 3 small
    int32_t tailOffset;
};

template <class Wide, class Mid, class Small>
inline LanePlan planLanes(int32_t count)
{
    const int32_t rest = count % Wide::W;
    LanePlan plan{count / Wide::W, 0, count - rest};
    if (rest > Mid::W) {
        plan.tailKind = 1;
    } else if (rest > Small::W) {
        plan.tailKind = 2;
    } else if (rest > 0) {
        plan.tailKind = 3;
    }
    return plan;
}

template <int P, class Wide, class Mid, class Small>
VOCODER_LANE_INLINE void stepFrame(BandLanes& w, int32_t n, const LanePlan& plan, const EnvelopeFactors& k)
{
    const FrameInputs<Wide> ana = frameInputs<Wide>(w.anaX, n);
    const FrameInputs<Wide> syn = frameInputs<Wide>(w.synX, n);
    int32_t v = 0;
    if constexpr (6 * Wide::W <= kLaneCount) {
        for (; v + 6 <= plan.wholeVectors; v += 6) {
            stepLanes<P, Wide, 6>(w, v * Wide::W, n, ana, syn, k);
        }
    }
    for (; v + 3 <= plan.wholeVectors; v += 3) {
        stepLanes<P, Wide, 3>(w, v * Wide::W, n, ana, syn, k);
    }
    if (plan.wholeVectors - v == 2) {
        stepLanes<P, Wide, 2>(w, v * Wide::W, n, ana, syn, k);
    } else if (plan.wholeVectors - v == 1) {
        stepLanes<P, Wide, 1>(w, v * Wide::W, n, ana, syn, k);
    }
    switch (plan.tailKind) {
    case 1: stepLanes<P, Wide, 1>(w, plan.tailOffset, n, ana, syn, k); break;
    case 2:
        stepLanes<P, Mid, 1>(w, plan.tailOffset, n, frameInputs<Mid>(w.anaX, n), frameInputs<Mid>(w.synX, n), k);
        break;
    case 3:
        stepLanes<P, Small, 1>(w, plan.tailOffset, n, frameInputs<Small>(w.anaX, n), frameInputs<Small>(w.synX, n), k);
        break;
    default: break;
    }
}

// First pass: every band of every frame of the chunk, v into laneOut.
template <class Wide, class Mid, class Small>
inline void bandPass(BandLanes& w, int32_t frames)
{
    const LanePlan plan = planLanes<Wide, Mid, Small>(w.count);
    if (plan.wholeVectors + (plan.tailKind != 0 ? 1 : 0) == 1) {
        switch (plan.tailKind) {
        case 2: bandPassOneVector<Mid>(w, 0, frames); return;
        case 3: bandPassOneVector<Small>(w, 0, frames); return;
        default: bandPassOneVector<Wide>(w, 0, frames); return;
        }
    }
    const EnvelopeFactors k{w.envRelease, static_cast<double>(w.envAttack)};
    int32_t n = 0;
    if (w.phase == 1 && n < frames) {
        stepFrame<1, Wide, Mid, Small>(w, n++, plan, k);
        w.phase = 0;
    }
    for (; n + 2 <= frames; n += 2) {
        stepFrame<0, Wide, Mid, Small>(w, n, plan, k);
        stepFrame<1, Wide, Mid, Small>(w, n + 1, plan, k);
    }
    if (n < frames) {
        stepFrame<0, Wide, Mid, Small>(w, n, plan, k);
        w.phase = 1;
    }
}

// Second pass, frames in lanes: sum = float(v * gain + sum), band by band in
// band order, for C frame vectors starting at frame n.
template <class T, int C>
VOCODER_LANE_INLINE void sumBands(BandLanes& w, int32_t n)
{
    using D = typename T::D;
    D left[C], right[C];
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) {
        left[c] = right[c] = T::set1(0.0);
    }
    for (int32_t b = 0; b < w.count; ++b) {
        const D gainLeft = T::set1(w.gainLeft[b]);
        const D gainRight = T::set1(w.gainRight[b]);
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) {
            const D v = T::widen(T::loadF(&w.laneOut[b][n + c * T::W]));
            left[c] = T::widen(T::narrow(T::add(T::mul(v, gainLeft), left[c])));
            right[c] = T::widen(T::narrow(T::add(T::mul(v, gainRight), right[c])));
        }
    }
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) {
        T::storeF(&w.sumLeft[n + c * T::W], T::narrow(left[c]));
        T::storeF(&w.sumRight[n + c * T::W], T::narrow(right[c]));
    }
}

template <class T>
inline void sumPass(BandLanes& w, int32_t frames)
{
    constexpr int32_t step = T::W * kSumChains;
    int32_t n = 0;
    for (; n + step <= frames; n += step) {
        sumBands<T, kSumChains>(w, n);
    }
    for (; n < frames; n += T::W) {
        sumBands<T, 1>(w, n);
    }
}

// A whole block: chunk by chunk, inputs first, then both passes, then outputs.
template <class Wide, class Mid, class Small>
inline void runLanes(BandLanes& w, const float* in0, const float* in1, float* out0, float* out1, int32_t frames,
                     OutputMode mode)
{
    for (int32_t start = 0; start < frames; start += kChunkFrames) {
        const int32_t k = frames - start < kChunkFrames ? frames - start : kChunkFrames;
        for (int32_t n = 0; n < k; ++n) {
            w.anaX[n + 2] = static_cast<double>(usableOrZero(in0[start + n]) + kLaneInputOffset);
            w.synX[n + 2] = static_cast<double>(usableOrZero(in1[start + n]) + kLaneInputOffset);
        }
        if (w.count > 0) {
            bandPass<Wide, Mid, Small>(w, k);
            sumPass<Wide>(w, k);
        } else {
            for (int32_t n = 0; n < k; ++n) {
                w.sumLeft[n] = w.sumRight[n] = 0.0f;
            }
        }
        float* left = out0 + start;
        float* right = out1 + start;
        if (mode == OutputMode::Replace) {
            for (int32_t n = 0; n < k; ++n) {
                left[n] = w.sumLeft[n] * 4.0f;
                right[n] = w.sumRight[n] * 4.0f;
            }
        } else {
            for (int32_t n = 0; n < k; ++n) {
                left[n] = left[n] + w.sumLeft[n] * 4.0f;
                right[n] = right[n] + w.sumRight[n] * 4.0f;
            }
        }
        w.anaX[0] = w.anaX[k];
        w.anaX[1] = w.anaX[k + 1];
        w.synX[0] = w.synX[k];
        w.synX[1] = w.synX[k + 1];
    }
}

}  // namespace
}  // namespace dsp
