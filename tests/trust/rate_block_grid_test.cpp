// The sample-rate and block-size grid: at every rate from 8 kHz to 384 kHz
// (and an odd one), every filter section is stable, and with blocks of 0, 1,
// 7, 64 and 4096 frames and a changing sequence of sizes, a voice-like input
// and silence both give finite output with no subnormal sample.
#include "fuzz/HostContract.h"

#include "formats/vst2/VocoderPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const float kRatesHz[] = {8000.0f, 11025.0f, 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f, 44123.45f};

struct BlockPattern {
    const char* name;
    std::vector<int32_t> sizes;  // repeated until the input is used up
};

const BlockPattern kPatterns[] = {
    {"0 (then 64)", {0, 0, 0, 64}},
    {"1", {1}},
    {"7", {7}},
    {"64", {64}},
    {"4096", {4096}},
    {"changing", {1, 4096, 7, 0, 333, 64, 2, 1023, 5, 2048, 31}},
};

// Section H(z) = (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2) is stable
// inside the triangle |a2| < 1, |a1| < 1 + a2, tested in double, where 1 + a2
// is exact (in float it rounds, and a section one float step inside the edge
// could be judged outside it).
std::string firstUnstableSection(const dsp::CoefficientTables& t)
{
    for (int32_t i = 0; i < dsp::kGridPoints; ++i) {
        for (const dsp::AllpassCoefficients& c : {t.upperTable[i], t.lowerTable[i]}) {
            const double a1 = c.a1, a2 = c.a2;
            if (!(std::fabs(a2) < 1.0 && std::fabs(a1) < 1.0 + a2)) {
                return "grid point " + std::to_string(i) + ": a1 " + std::to_string(c.a1) + ", a2 " +
                       std::to_string(c.a2);
            }
        }
    }
    return {};
}

// Bands spread over the whole grid, 0 and 200 included, on both sides.
void spreadBandsOverTheGrid(vst::VocoderPlugin& plugin)
{
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t gridIndex = (b * dsp::kMaxGridIndex) / (dsp::kBands - 1);
        for (int32_t group : {core::GroupSynFreq, core::GroupAnaFreq}) {
            plugin.setParameter(core::parameterIndex(group, b), core::valueFromSetting(group, gridIndex));
        }
    }
}

// Runs the whole input through in blocks of the pattern's sizes; the first
// offending frame, or empty.
std::string runPattern(vst::VocoderPlugin& plugin, const std::vector<float>& voice, const std::vector<float>& carrier,
                       const BlockPattern& pattern)
{
    std::vector<float> left(voice.size(), 0.0f), right(voice.size(), 0.0f);
    std::size_t start = 0;
    for (std::size_t k = 0; start < voice.size(); ++k) {
        const int32_t wanted = pattern.sizes[k % pattern.sizes.size()];
        const int32_t frames =
            static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(wanted), voice.size() - start));
        float* inputs[2] = {const_cast<float*>(voice.data() + start), const_cast<float*>(carrier.data() + start)};
        float* outputs[2] = {left.data() + start, right.data() + start};
        if (k % 2 == 0) {
            plugin.processReplacing(inputs, outputs, frames);
        } else {
            plugin.process(inputs, outputs, frames);  // onto the zeroed output
        }
        start += static_cast<std::size_t>(frames);
    }
    for (std::size_t n = 0; n < left.size(); ++n) {
        for (float s : {left[n], right[n]}) {
            if (!std::isfinite(s) || hostcontract::isSubnormal(s)) {
                return "frame " + std::to_string(n) + ": " + std::to_string(s);
            }
        }
    }
    return {};
}

TEST(RateAndBlockGrid, StableSectionsFiniteOutputNoSubnormals)
{
    for (float rate : kRatesHz) {
        const hostcontract::CleanInput voice(12000, rate);
        const std::vector<float> silence(voice.voice.size(), 0.0f);
        for (const BlockPattern& pattern : kPatterns) {
            for (bool silent : {false, true}) {
                SCOPED_TRACE(std::to_string(rate) + " Hz, blocks " + pattern.name + (silent ? ", silence" : ", voice"));
                vst::VocoderPlugin plugin(nullptr);
                plugin.setSampleRate(rate);
                spreadBandsOverTheGrid(plugin);
                plugin.resume();
                plugin.applyPendingChanges();
                ASSERT_EQ(firstUnstableSection(plugin.currentTables()), "");
                EXPECT_EQ(runPattern(plugin, silent ? silence : voice.voice, silent ? silence : voice.carrier, pattern),
                          "");
            }
        }
    }
}

// A block of 0 frames (or fewer) writes nothing and costs no state: the
// output that follows equals that of an instance that never saw it.
TEST(RateAndBlockGrid, EmptyBlocksChangeNothing)
{
    const hostcontract::CleanInput in(512);
    std::vector<float> withEmpty(512), plain(512), spare(512), marker(4, 1234.5f);
    vst::VocoderPlugin a(nullptr), b(nullptr);
    for (vst::VocoderPlugin* p : {&a, &b}) {
        p->setSampleRate(48000.0f);
        p->resume();
    }
    float* inputs[2] = {const_cast<float*>(in.voice.data()), const_cast<float*>(in.carrier.data())};
    float* markerOut[2] = {marker.data(), marker.data() + 2};
    for (int32_t frames : {0, -1, -4096, INT32_MIN}) {
        a.processReplacing(inputs, markerOut, frames);
        a.process(inputs, markerOut, frames);
    }
    EXPECT_EQ(marker, std::vector<float>(4, 1234.5f));
    float* outA[2] = {withEmpty.data(), spare.data()};
    float* outB[2] = {plain.data(), spare.data()};
    a.processReplacing(inputs, outA, 512);
    b.processReplacing(inputs, outB, 512);
    EXPECT_EQ(withEmpty, plain);
}

}  // namespace
