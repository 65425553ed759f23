// The plug-in's audio path equals the plain scalar reference bit for bit, over
// a table of settings, block sizes, both entries, shared buffers and changes
// made between blocks.
#include "dsp/BandLoop.h"
#include "tests/core/PluginFixture.h"
#include "tests/core/ReferenceVocoder.h"
#include "tests/core/SettingChange.h"
#include "tests/core/TestSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>

namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;

using testing_support::Change;
using testing_support::firstDifference;

struct Scenario {
    const char* name;
    float rateHz;
    std::vector<Change> initial;
    std::vector<int> blockSizes;  // cycled until the input ends
    bool accumulate;
    bool inPlace;
    std::vector<Change> midway;  // applied at the first block start past the middle
    float midwayRateHz = 0.0f;   // 0: no rate change
};

std::vector<Change> mixedSettings()
{
    std::vector<Change> changes;
    for (int b = 0; b < 24; ++b) {
        changes.push_back({GroupActive, b, b % 3 == 1 ? 0 : 1});
        changes.push_back({GroupAnaFreq, b, (b * 37) % 201});
        changes.push_back({GroupSynFreq, b, 200 - (b * 37) % 201});
        changes.push_back({GroupPanning, b, (b % 2 == 0 ? 1 : -1) * ((b * 7) % 51)});
        changes.push_back({GroupVolume, b, b == 5 ? 0 : (b == 6 ? 100 : 40 + 2 * b)});
    }
    return changes;
}

std::vector<Change> allBands(int group, int setting)
{
    std::vector<Change> changes;
    for (int b = 0; b < 24; ++b) {
        changes.push_back({group, b, setting});
    }
    return changes;
}

std::vector<Change> midwayChanges()
{
    return {{GroupActive, 2, 0},    {GroupActive, 1, 1},    {GroupActive, 4, 0}, {GroupActive, 4, 1},
            {GroupAnaFreq, 7, 0},   {GroupSynFreq, 7, 200}, {GroupVolume, 9, 0}, {GroupVolume, 5, 90},
            {GroupPanning, 11, 50}, {GroupPanning, 12, -50}};
}

std::vector<Change> oneBandOn(int band)
{
    std::vector<Change> changes = allBands(GroupActive, 0);
    changes.push_back({GroupActive, band, 1});
    return changes;
}

const Scenario kScenarios[] = {
    {"defaults_replacing", 44100.0f, {}, {512}, false, false, {}},
    {"defaults_accumulating_changing_blocks", 44100.0f, {}, {1, 7, 64, 333}, true, false, {}},
    {"mixed_settings_odd_block", 48000.0f, mixedSettings(), {511}, false, false, {}},
    {"in_place_replacing", 44100.0f, mixedSettings(), {17, 256}, false, true, {}},
    {"in_place_accumulating", 96000.0f, mixedSettings(), {100}, true, true, {}},
    {"changes_between_blocks", 48000.0f, mixedSettings(), {128, 77}, false, false, midwayChanges(), 96000.0f},
    {"all_off_then_one_on", 44100.0f, allBands(GroupActive, 0), {64}, false, false, {{GroupActive, 10, 1}}},
    {"grid_extremes_low_rate",
     22050.0f,
     {{GroupAnaFreq, 0, 200}, {GroupSynFreq, 0, 0}, {GroupAnaFreq, 23, 0}, {GroupSynFreq, 23, 200}},
     {300},
     false,
     false,
     {}},
    {"one_band_volume_zero_then_raised", 44100.0f, oneBandOn(12), {256}, true, false, {{GroupVolume, 12, 0}}},
};

class BandLoopMatchesReference : public ::testing::TestWithParam<Scenario> {};

TEST_P(BandLoopMatchesReference, BitForBit)
{
    const Scenario& s = GetParam();
    constexpr int kFrames = 6000;
    const std::vector<float> modulator = testsignals::voiceLike(kFrames, s.rateHz);
    const std::vector<float> carrier = testsignals::saw(kFrames, s.rateHz, 110.0);

    testing_support::PluginDriver plugin(s.rateHz);
    reference::ReferenceVocoder ref(s.rateHz);
    for (const Change& c : s.initial) {
        testing_support::applyToBoth(plugin, ref, c);
    }

    // Accumulating entries add to whatever the outputs held.
    const std::vector<float> prior = testsignals::sine(kFrames, s.rateHz, 330.0, 0.25);
    testing_support::Stereo expected{s.accumulate ? prior : std::vector<float>(kFrames),
                                     s.accumulate ? prior : std::vector<float>(kFrames)};
    testing_support::Stereo actual = expected;
    std::vector<float> sharedLeft = modulator, sharedRight = carrier;
    if (s.inPlace) {
        // Outputs overwrite (or add to) the inputs' own buffers.
        if (s.accumulate) {
            expected = {modulator, carrier};
        }
    }

    size_t start = 0;
    size_t blockIndex = 0;
    bool midwayDone = false;
    while (start < kFrames) {
        if (!midwayDone && start >= kFrames / 2) {
            midwayDone = true;
            for (const Change& c : s.midway) {
                testing_support::applyToBoth(plugin, ref, c);
            }
            if (s.midwayRateHz > 0.0f) {
                plugin->setSampleRate(s.midwayRateHz);
                ref.setSampleRate(s.midwayRateHz);
            }
        }
        const int frames =
            std::min<int>(s.blockSizes[blockIndex++ % s.blockSizes.size()], static_cast<int>(kFrames - start));
        ref.run(modulator.data() + start, carrier.data() + start, expected.left.data() + start,
                expected.right.data() + start, frames, s.accumulate);
        if (s.inPlace) {
            float* buffers[2] = {sharedLeft.data() + start, sharedRight.data() + start};
            if (s.accumulate) {
                plugin->process(buffers, buffers, frames);
            } else {
                plugin->processReplacing(buffers, buffers, frames);
            }
        } else {
            plugin.run(modulator, carrier, actual, start, frames, s.accumulate);
        }
        start += static_cast<size_t>(frames);
    }
    if (s.inPlace) {
        actual = {sharedLeft, sharedRight};
    }
    EXPECT_EQ(firstDifference(expected.left, actual.left), "") << "left channel";
    EXPECT_EQ(firstDifference(expected.right, actual.right), "") << "right channel";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BandLoopMatchesReference, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& p) { return std::string(p.param.name); });

}  // namespace
