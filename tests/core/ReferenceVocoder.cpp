#include "tests/core/ReferenceVocoder.h"

#include "dsp/BandLoop.h"

#include <cmath>

namespace reference {
namespace {

void copyCoefficients(const dsp::CoefficientTables& t, int index, float* c)
{
    c[0] = t.upperTable[index].a1;
    c[1] = t.upperTable[index].a2;
    c[2] = t.lowerTable[index].a1;
    c[3] = t.lowerTable[index].a2;
}

// Not finite, or 2^32 or more in magnitude: 0.
float sanitize(float x)
{
    return std::isfinite(x) && std::fabs(x) < 4294967296.0f ? x : 0.0f;
}

}  // namespace

ReferenceVocoder::ReferenceVocoder(float sampleRateHz)
{
    for (int b = 0; b < kBands; ++b) {
        active[b] = 1;
        ana[b] = syn[b] = 8 + 8 * b;
        pan[b] = 0;
        vol[b] = 80;
        updateGains(b);
    }
    setSampleRate(sampleRateHz);
}

void ReferenceVocoder::setSampleRate(float sampleRateHz)
{
    dsp::designFilterTables(sampleRateHz, tables);
    for (int b = 0; b < kBands; ++b) {
        copyCoefficients(tables, ana[b], anaC[b]);
        copyCoefficients(tables, syn[b], synC[b]);
    }
}

void ReferenceVocoder::setActive(int band, bool on)
{
    if (on && active[band] == 0) {
        for (int k = 0; k < 4; ++k) {
            anaM[band][k] = synM[band][k] = 0.0f;
        }
        env[band] = peak[band] = 0.0f;
    }
    active[band] = on ? 1 : 0;
}

void ReferenceVocoder::setAnalysisIndex(int band, int gridIndex)
{
    ana[band] = gridIndex;
    copyCoefficients(tables, gridIndex, anaC[band]);
}

void ReferenceVocoder::setSynthesisIndex(int band, int gridIndex)
{
    syn[band] = gridIndex;
    copyCoefficients(tables, gridIndex, synC[band]);
}

void ReferenceVocoder::setPan(int band, int p)
{
    pan[band] = p;
    updateGains(band);
}

void ReferenceVocoder::setVolume(int band, int v)
{
    vol[band] = v;
    updateGains(band);
}

void ReferenceVocoder::updateGains(int b)
{
    if (vol[b] == 0) {
        gainL[b] = gainR[b] = 0.0f;
        return;
    }
    const float g = static_cast<float>(std::pow(10.0, (vol[b] - 80) * 0.025));
    const float q = static_cast<float>((pan[b] + 50) * 0.01);
    gainL[b] = static_cast<float>((1.0 - static_cast<double>(q)) * static_cast<double>(g));
    gainR[b] = static_cast<float>(static_cast<double>(q) * static_cast<double>(g));
}

void ReferenceVocoder::clearAll()
{
    for (int b = 0; b < kBands; ++b) {
        for (int k = 0; k < 4; ++k) {
            anaM[b][k] = synM[b][k] = 0.0f;
        }
        env[b] = peak[b] = 0.0f;
    }
    anaX1 = anaX2 = synX1 = synX2 = 0.0f;
}

void ReferenceVocoder::run(const float* in0, const float* in1, float* out0, float* out1, int frames, bool accumulate)
{
    using D = double;
    const dsp::DenormalGuard flushSubnormals;  // the product's floating-point mode
    for (int n = 0; n < frames; ++n) {
        const float xa = static_cast<float>(D(sanitize(in0[n])) + D(1e-10f));
        const float xs = static_cast<float>(D(sanitize(in1[n])) + D(1e-10f));
        float sumL = 0.0f, sumR = 0.0f;
        for (int b = 0; b < kBands; ++b) {
            if (active[b] == 0) {
                continue;
            }
            float* m = anaM[b];
            const float* c = anaC[b];
            const float yU =
                static_cast<float>(((D(anaX1) - D(m[0])) * D(c[0]) + (D(xa) - D(m[1])) * D(c[1])) + D(anaX2));
            m[1] = m[0];
            m[0] = yU;
            const float yL =
                static_cast<float>(((D(anaX1) - D(m[2])) * D(c[2]) + (D(xa) - D(m[3])) * D(c[3])) + D(anaX2));
            m[3] = m[2];
            m[2] = yL;
            const float d = static_cast<float>(std::fabs(D(yL) - D(yU)));
            float p = static_cast<float>(D(peak[b]) * D(envRelease));
            if (d > p) {
                p = d;
            }
            float e = env[b];
            if (e < p) {
                e = static_cast<float>((D(p) - D(e)) * D(envAttack) + D(e));
            } else {
                e = static_cast<float>(D(e) * D(envRelease));
            }
            env[b] = e;
            peak[b] = p;

            float* s = synM[b];
            const float* k = synC[b];
            const float sU =
                static_cast<float>(((D(synX1) - D(s[0])) * D(k[0]) + (D(xs) - D(s[1])) * D(k[1])) + D(synX2));
            s[1] = s[0];
            s[0] = sU;
            const float sL =
                static_cast<float>(((D(synX1) - D(s[2])) * D(k[2]) + (D(xs) - D(s[3])) * D(k[3])) + D(synX2));
            s[3] = s[2];
            s[2] = sL;
            const float v = static_cast<float>((D(sL) - D(sU)) * D(e));
            sumL = static_cast<float>(D(v) * D(gainL[b]) + D(sumL));
            sumR = static_cast<float>(D(v) * D(gainR[b]) + D(sumR));
        }
        anaX2 = anaX1;
        anaX1 = xa;
        synX2 = synX1;
        synX1 = xs;
        const float left = static_cast<float>(D(sumL) * 4.0);
        const float right = static_cast<float>(D(sumR) * 4.0);
        if (accumulate) {
            out0[n] = static_cast<float>(D(out0[n]) + D(left));
            out1[n] = static_cast<float>(D(out1[n]) + D(right));
        } else {
            out0[n] = left;
            out1[n] = right;
        }
    }
}

}  // namespace reference
