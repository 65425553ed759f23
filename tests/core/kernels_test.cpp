// Every band loop path this processor runs, forced one at a time, equals the
// plain scalar reference bit for bit: every count of active bands (so every
// rest after whole vectors), scattered bands, blocks across the chunk
// boundary, both entries, shared buffers, changes and rate changes between
// blocks, and inputs that are silent, non-finite, subnormal or huge. The
// AVX-512 path's lane layout is also run with AVX2 arithmetic, so that it is
// checked where AVX-512 is missing.
#include "dsp/BandLoop.h"
#include "tests/core/EightLanesOnAvx2.h"
#include "tests/core/PluginFixture.h"
#include "tests/core/ReferenceVocoder.h"
#include "tests/core/SettingChange.h"
#include "tests/core/TestSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;

using testing_support::Change;
using testing_support::firstDifference;

struct Block {
    int frames;
    std::vector<Change> before;  // applied at the block's start
    float rateHz = 0.0f;         // 0: no rate change
};

enum class Input { Voice, Silence, Extreme };

struct Case {
    const char* name;
    float rateHz;
    Input input;
    bool accumulate;
    bool inPlace;
    std::vector<Block> blocks;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Block k switches on k scattered bands (k = 1 .. 24), the others off.
std::vector<Block> everyActiveCount()
{
    std::vector<Block> blocks;
    for (int k = 1; k <= 24; ++k) {
        Block block{97, {}};
        for (int b = 0; b < 24; ++b) {
            block.before.push_back({GroupActive, b, (b * 7 + k) % 24 < k ? 1 : 0});
        }
        blocks.push_back(block);
    }
    return blocks;
}

std::vector<Block> chunkBoundaries()
{
    std::vector<Block> blocks;
    for (const int frames : {1, 2, 3, 63, 64, 65, 127, 128, 129, 1000, 4096}) {
        blocks.push_back({frames, {}});
    }
    return blocks;
}

std::vector<Change> mixedSettings()
{
    std::vector<Change> changes;
    for (int b = 0; b < 24; ++b) {
        changes.push_back({GroupActive, b, b % 5 == 2 ? 0 : 1});
        changes.push_back({GroupAnaFreq, b, (b * 53) % 201});
        changes.push_back({GroupSynFreq, b, b == 0 ? 200 : (b * 29) % 201});
        changes.push_back({GroupPanning, b, b % 3 == 0 ? -50 : (b % 3 == 1 ? 50 : b - 12)});
        changes.push_back({GroupVolume, b, b == 4 ? 0 : 30 + 3 * b});
    }
    return changes;
}

std::vector<Block> changesAndRates()
{
    return {
        {300, mixedSettings()},
        {200, {{GroupActive, 0, 0}, {GroupActive, 2, 1}, {GroupVolume, 4, 100}, {GroupPanning, 5, 0}}, 22050.0f},
        {77, {{GroupAnaFreq, 9, 0}, {GroupSynFreq, 9, 200}, {GroupActive, 23, 0}, {GroupActive, 22, 0}}},
        {500, {{GroupActive, 0, 1}, {GroupActive, 23, 1}, {GroupVolume, 1, 0}}, 96000.0f},
        {129, {{GroupActive, 7, 0}, {GroupActive, 7, 1}}},
    };
}

std::vector<Block> repeated(int frames, int count, std::vector<Change> first = {})
{
    std::vector<Block> blocks(static_cast<size_t>(count), Block{frames, {}});
    blocks[0].before = std::move(first);
    return blocks;
}

const Case kCases[] = {
    {"every_active_count", 44100.0f, Input::Voice, false, false, everyActiveCount()},
    {"chunk_boundaries_accumulating", 44100.0f, Input::Voice, true, false, chunkBoundaries()},
    {"mixed_settings_in_place", 48000.0f, Input::Voice, false, true, repeated(333, 12, mixedSettings())},
    {"mixed_settings_in_place_accumulating", 44100.0f, Input::Voice, true, true, repeated(100, 40, mixedSettings())},
    {"changes_and_rates_between_blocks", 48000.0f, Input::Voice, false, false, changesAndRates()},
    {"silence", 44100.0f, Input::Silence, false, false, repeated(512, 8)},
    {"extreme_inputs", 44100.0f, Input::Extreme, true, false, repeated(256, 16, {{GroupVolume, 3, 100}})},
};

// The voice and the saw, with non-finite samples, subnormals and the largest
// floats scattered through both.
std::pair<std::vector<float>, std::vector<float>> inputsFor(Input kind, int frames, float rateHz)
{
    if (kind == Input::Silence) {
        return {std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    }
    std::vector<float> modulator = testsignals::voiceLike(frames, rateHz);
    std::vector<float> carrier = testsignals::saw(frames, rateHz, 110.0);
    if (kind == Input::Extreme) {
        const float unusual[] = {std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 FLT_TRUE_MIN,
                                 -1e-40f,
                                 FLT_MAX,
                                 -3e38f,
                                 -0.0f};
        for (size_t n = 0; n < modulator.size(); n += 37) {
            modulator[n] = unusual[(n / 37) % 8];
            carrier[(n * 5) % carrier.size()] = unusual[(n / 37 + 3) % 8];
        }
    }
    return {modulator, carrier};
}

class KernelMatchesReference : public ::testing::TestWithParam<std::tuple<dsp::KernelPath, Case>> {};

TEST_P(KernelMatchesReference, BitForBit)
{
    const dsp::KernelPath path = std::get<0>(GetParam());
    const Case& c = std::get<1>(GetParam());
    if (!dsp::kernelPathRuns(path)) {
        GTEST_SKIP() << "this processor (or build) does not run " << dsp::kernelPathName(path);
    }
    int total = 0;
    for (const Block& b : c.blocks) {
        total += b.frames;
    }
    const auto [modulator, carrier] = inputsFor(c.input, total, c.rateHz);

    testing_support::PluginDriver plugin(c.rateHz);
    ASSERT_TRUE(plugin->selectKernelPath(path));
    reference::ReferenceVocoder ref(c.rateHz);

    // Accumulating entries add to whatever the outputs held.
    const std::vector<float> prior = testsignals::sine(total, c.rateHz, 330.0, 0.25);
    testing_support::Stereo expected{c.accumulate ? prior : std::vector<float>(size_t(total)),
                                     c.accumulate ? prior : std::vector<float>(size_t(total))};
    testing_support::Stereo actual = expected;
    if (c.inPlace) {
        // The outputs are the inputs' own buffers.
        actual = {modulator, carrier};
        if (c.accumulate) {
            expected = actual;
        }
    }

    size_t start = 0;
    for (const Block& block : c.blocks) {
        for (const Change& change : block.before) {
            testing_support::applyToBoth(plugin, ref, change);
        }
        if (block.rateHz > 0.0f) {
            plugin->setSampleRate(block.rateHz);
            ref.setSampleRate(block.rateHz);
        }
        ref.run(modulator.data() + start, carrier.data() + start, expected.left.data() + start,
                expected.right.data() + start, block.frames, c.accumulate);
        if (c.inPlace) {
            float* buffers[2] = {actual.left.data() + start, actual.right.data() + start};
            if (c.accumulate) {
                plugin->process(buffers, buffers, block.frames);
            } else {
                plugin->processReplacing(buffers, buffers, block.frames);
            }
        } else {
            plugin.run(modulator, carrier, actual, start, block.frames, c.accumulate);
        }
        start += static_cast<size_t>(block.frames);
    }
    EXPECT_EQ(firstDifference(expected.left, actual.left), "") << "left channel";
    EXPECT_EQ(firstDifference(expected.right, actual.right), "") << "right channel";
    // Bands that ended the run off keep their frozen state; the others carry on.
    for (int b = 0; b < 24; ++b) {
        const dsp::EnvelopeState& e = plugin->signalState().envelope[b];
        EXPECT_EQ(std::bit_cast<uint32_t>(e.env), std::bit_cast<uint32_t>(ref.envelopeOf(b))) << "band " << b;
        EXPECT_EQ(std::bit_cast<uint32_t>(e.peak), std::bit_cast<uint32_t>(ref.peakOf(b))) << "band " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, KernelMatchesReference,
                         ::testing::Combine(::testing::ValuesIn(dsp::kKernelPaths), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<dsp::KernelPath, Case>>& p) {
                             return std::string(dsp::kernelPathName(std::get<0>(p.param))) + "_" +
                                    std::get<1>(p.param).name;
                         });

// The plug-in starts on the fastest path, and refuses one the processor lacks
// rather than fault on its first block.
TEST(KernelPaths, FastestByDefaultAndUnrunnablePathsRefused)
{
    testing_support::PluginDriver plugin;
    EXPECT_EQ(plugin->kernelPath(), dsp::fastestKernelPath());
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_TRUE(dsp::kernelPathRuns(dsp::KernelPath::Sse2));
#endif
    for (const dsp::KernelPath path : dsp::kKernelPaths) {
        EXPECT_EQ(plugin->selectKernelPath(path), dsp::kernelPathRuns(path)) << dsp::kernelPathName(path);
        if (!dsp::kernelPathRuns(path)) {
            EXPECT_NE(plugin->kernelPath(), path);
        }
    }
}

#if VOCODER_EIGHT_LANES_ON_AVX2
// Eight bands a vector and a rest of four or two, for every count of active
// bands, against the plain loop, through packing and unpacking the lanes.
TEST(KernelPaths, EightLaneLayoutEqualsThePlainLoop)
{
    if (!dsp::kernelPathRuns(dsp::KernelPath::Avx2)) {
        GTEST_SKIP() << "this processor does not run avx2";
    }
    constexpr int kFrames = 3000;
    const std::vector<float> modulator = testsignals::voiceLike(kFrames, 44100.0f);
    const std::vector<float> carrier = testsignals::saw(kFrames, 44100.0f, 110.0);
    dsp::CoefficientTables tables;
    dsp::designFilterTables(44100.0f, tables);
    const auto work = std::make_unique<dsp::BandLanes>();
    const dsp::DenormalGuard flushSubnormals;  // as the plug-in runs its kernels
    for (int count = 1; count <= 24; ++count) {
        dsp::SignalState plain{};
        plain.envAttack = 0.01f;
        plain.envRelease = 0.999f;
        dsp::ActiveBands bands{};
        for (int b = 0; b < 24; ++b) {
            plain.anaCoefs[b] = tables.at((b * 37 + count) % 201);
            plain.synCoefs[b] = tables.at((b * 53 + 3 * count) % 201);
            plain.gainLeft[b] = 0.05f * static_cast<float>(b % 7);
            plain.gainRight[b] = 0.04f * static_cast<float>(b % 5 + 1);
            if ((b * 7 + count) % 24 < count) {
                bands.band[bands.count++] = b;
            }
        }
        dsp::SignalState lanes = plain;
        const bool accumulate = count % 2 == 0;
        std::vector<float> expectedLeft(kFrames, 0.125f), expectedRight(kFrames, -0.5f);
        std::vector<float> left = expectedLeft, right = expectedRight;
        for (int start = 0, k = 0; start < kFrames; ++k) {
            const int sizes[] = {1, 64, 65, 700, 7, 129};
            const int frames = std::min(sizes[k % 6], kFrames - start);
            const size_t at = static_cast<size_t>(start);
            dsp::runBandLoop(plain, bands, &modulator[at], &carrier[at], &expectedLeft[at], &expectedRight[at], frames,
                             accumulate ? dsp::OutputMode::Accumulate : dsp::OutputMode::Replace);
            dsp::packLanes(lanes, bands, *work);
            dsp::runLanesEightOnAvx2(*work, &modulator[at], &carrier[at], &left[at], &right[at], frames,
                                     accumulate ? dsp::OutputMode::Accumulate : dsp::OutputMode::Replace);
            dsp::unpackLanes(*work, bands, lanes);
            start += frames;
        }
        EXPECT_EQ(firstDifference(expectedLeft, left), "") << count << " bands, left";
        EXPECT_EQ(firstDifference(expectedRight, right), "") << count << " bands, right";
        EXPECT_EQ(std::memcmp(&plain, &lanes, sizeof(plain)), 0) << count << " bands: signal state";
    }
}
#endif

}  // namespace
