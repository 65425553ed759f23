// Seconds of full-scale noise through the built module, at the sample rates
// where rounding the plain filter design to float would put a pole on or
// outside the unit circle, give finite output within a fixed bound from the
// first frame to the last.
#include "formats/vst2/aeffect.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

intptr_t VST_CALL versionOnlyHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

using EntryProc = vst::AEffect* (*)(vst::HostCallback);

// Host value indices: 24 bands per group, the analysis frequencies third.
constexpr int32_t kBands = 24;
constexpr int32_t kFirstSynFreq = 24;
constexpr int32_t kFirstAnaFreq = 48;

struct Row {
    float rateHz;
    double seconds;
    int32_t firstGridPoint;  // band b on grid point first + step * b, both sides
    int32_t gridStep;
};

// 8 + 8 b are the default settings: at 9972, 17188 and 21492 Hz the bands on
// grid points 160, 176 and 184 hold a design frequency a hair below half the
// rate. At the highest design rate the lowest grid points hold design
// frequencies below 1/20000 of the rate.
const Row kRows[] = {
    {9972.0f, 20.0, 8, 8},
    {17188.0f, 4.0, 8, 8},
    {21492.0f, 4.0, 8, 8},
    {3072000.0f, 2.0, 0, 1},
};

// The sanitizers slow the band loop up to 35 times (the thread sanitizer: 2.5
// microseconds a frame); there the runs are an eighth as long.
#if VOCODER_SANITIZED_BUILD
constexpr double kRunFraction = 0.125;
#else
constexpr double kRunFraction = 1.0;
#endif

// Four times the largest output of these runs (3.9 to 4.0 at the first three
// rates, 0.005 at the highest). With the plain design's rounded sections each
// run passed it within 4 s of its audio (0.7 s at the highest rate) on its way
// to overflow.
constexpr float kOutputBound = 16.0f;

// Uniform noise in [-1, 1), the same on every run.
struct Noise {
    uint32_t state;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

TEST(EdgeRatesNoise, FiniteAndBoundedThroughout)
{
    void* module = dlopen(VOCODER_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto entry = reinterpret_cast<EntryProc>(dlsym(module, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    constexpr int32_t kBlock = 512;
    std::vector<float> voice(kBlock), carrier(kBlock), left(kBlock), right(kBlock);
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::to_string(row.rateHz) + " Hz");
        vst::AEffect* effect = entry(versionOnlyHost);
        ASSERT_NE(effect, nullptr);
        effect->dispatcher(effect, vst::effOpen, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr, row.rateHz);
        effect->dispatcher(effect, vst::effSetBlockSize, 0, kBlock, nullptr, 0.0f);
        for (int32_t b = 0; b < kBands; ++b) {
            const float value = static_cast<float>(row.firstGridPoint + row.gridStep * b) / 200.0f;
            effect->setParameter(effect, kFirstSynFreq + b, value);
            effect->setParameter(effect, kFirstAnaFreq + b, value);
        }
        effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);

        Noise voiceNoise{1}, carrierNoise{2};
        float* inputs[2] = {voice.data(), carrier.data()};
        float* outputs[2] = {left.data(), right.data()};
        const auto frames = static_cast<int64_t>(row.seconds * kRunFraction * static_cast<double>(row.rateHz));
        float offending = 0.0f;
        int64_t firstBad = -1;
        for (int64_t done = 0; done < frames && firstBad < 0; done += kBlock) {
            for (int32_t n = 0; n < kBlock; ++n) {
                voice[static_cast<size_t>(n)] = voiceNoise.next();
                carrier[static_cast<size_t>(n)] = carrierNoise.next();
            }
            effect->processReplacing(effect, inputs, outputs, kBlock);
            for (int32_t n = 0; n < kBlock; ++n) {
                for (const float s : {left[static_cast<size_t>(n)], right[static_cast<size_t>(n)]}) {
                    if (!(std::fabs(s) <= kOutputBound) && firstBad < 0) {
                        firstBad = done + n;
                        offending = s;
                    }
                }
            }
        }
        EXPECT_LT(firstBad, 0) << "frame " << firstBad << " (" << static_cast<double>(firstBad) / row.rateHz
                               << " s of audio): " << offending;
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
    }
}

}  // namespace
