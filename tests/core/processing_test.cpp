// What the audio path does with its settings and state: panning and silence,
// the envelope on a steady sine, clearing, rate changes, empty blocks, bad
// samples and subnormal numbers.
#include "tests/core/PluginFixture.h"
#include "tests/core/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <xmmintrin.h>

namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;
using testing_support::PluginDriver;
using testing_support::Stereo;

constexpr int kFrames = 8192;

Stereo render(PluginDriver& plugin, const std::vector<float>& mod, const std::vector<float>& car,
              bool accumulate = false, float prior = 0.0f)
{
    Stereo out{std::vector<float>(mod.size(), prior), std::vector<float>(mod.size(), prior)};
    plugin.run(mod, car, out, 0, static_cast<int>(mod.size()), accumulate);
    return out;
}

void onlyBand(PluginDriver& plugin, int band)
{
    for (int b = 0; b < 24; ++b) {
        plugin.set(GroupActive, b, b == band ? 1 : 0);
    }
}

float peakOf(const std::vector<float>& x)
{
    float m = 0.0f;
    for (float v : x) {
        m = std::max(m, std::fabs(v));
    }
    return m;
}

TEST(Processing, AllBandsOffGivesExactSilenceInBothEntries)
{
    PluginDriver plugin;
    for (int b = 0; b < 24; ++b) {
        plugin.set(GroupActive, b, 0);
    }
    const auto voice = testsignals::voiceLike(kFrames, 44100.0f);
    const auto synth = testsignals::saw(kFrames, 44100.0f, 110.0);
    EXPECT_EQ(peakOf(render(plugin, voice, synth).left), 0.0f);
    const Stereo added = render(plugin, voice, synth, true, 0.75f);
    EXPECT_TRUE(std::all_of(added.left.begin(), added.left.end(), [](float v) { return v == 0.75f; }));
    EXPECT_TRUE(std::all_of(added.right.begin(), added.right.end(), [](float v) { return v == 0.75f; }));
    // The input histories still took in every sample.
    EXPECT_EQ(plugin->signalState().anaX1, static_cast<float>(double(voice.back()) + double(1e-10f)));
    EXPECT_EQ(plugin->signalState().synX2, static_cast<float>(double(synth[kFrames - 2]) + double(1e-10f)));
}

TEST(Processing, PanSendsABandToOneSideOrBothAlike)
{
    const auto voice = testsignals::voiceLike(kFrames, 44100.0f);
    const auto synth = testsignals::saw(kFrames, 44100.0f, 110.0);
    const struct {
        int pan;
        bool leftSilent, rightSilent, equal;
    } cases[] = {{-50, false, true, false}, {50, true, false, false}, {0, false, false, true}};
    for (const auto& c : cases) {
        PluginDriver plugin;
        onlyBand(plugin, 9);
        plugin.set(GroupPanning, 9, c.pan);
        const Stereo out = render(plugin, voice, synth);
        EXPECT_EQ(peakOf(out.left) == 0.0f, c.leftSilent) << "pan " << c.pan;
        EXPECT_EQ(peakOf(out.right) == 0.0f, c.rightSilent) << "pan " << c.pan;
        EXPECT_EQ(out.left == out.right, c.equal) << "pan " << c.pan;
    }
}

TEST(Processing, VolumeZeroAddsNothingWhileTheBandKeepsRunning)
{
    PluginDriver plugin;
    onlyBand(plugin, 9);
    plugin.set(GroupVolume, 9, 0);
    const auto voice = testsignals::voiceLike(kFrames, 44100.0f);
    const auto synth = testsignals::saw(kFrames, 44100.0f, 110.0);
    EXPECT_EQ(peakOf(render(plugin, voice, synth).left), 0.0f);
    EXPECT_GT(plugin->signalState().envelope[9].peak, 0.0f);
}

TEST(Processing, SilenceStaysFarBelowAudibility)
{
    PluginDriver plugin;
    const std::vector<float> silence(44100, 0.0f);
    const Stereo out = render(plugin, silence, silence);
    EXPECT_LT(peakOf(out.left), 1e-20f);
    EXPECT_LT(peakOf(out.right), 1e-20f);
}

TEST(Processing, EnvelopeOfASteadySineAtItsBandsFrequency)
{
    PluginDriver plugin;
    onlyBand(plugin, 0);
    plugin.set(GroupAnaFreq, 0, 100);
    plugin.set(GroupSynFreq, 0, 100);
    const double hz = 60.0 * std::pow(1.0283236963585773, 100);
    const auto tone = testsignals::sine(3 * 44100, 44100.0f, hz, 0.5);
    Stereo out{std::vector<float>(tone.size()), std::vector<float>(tone.size())};
    float lowEnv = 1.0f, highEnv = 0.0f, outPeak = 0.0f;
    double peakSum = 0.0;
    int peakCount = 0;
    // Frame by frame after two seconds of settling.
    for (size_t n = 0; n < tone.size(); ++n) {
        plugin.run(tone, tone, out, n, 1, false);
        if (n > 2 * 44100) {
            const dsp::EnvelopeState& e = plugin->signalState().envelope[0];
            lowEnv = std::min(lowEnv, e.env);
            highEnv = std::max(highEnv, e.env);
            peakSum += e.peak;
            ++peakCount;
            outPeak = std::max(outPeak, std::fabs(out.left[n]));
        }
    }
    const double meanPeak = peakSum / peakCount;
    EXPECT_GT(lowEnv, 0.969f);
    EXPECT_LT(highEnv, 0.976f);
    EXPECT_NEAR(meanPeak, 0.98, 0.01);
    EXPECT_NEAR(outPeak, 1.93f, 0.03f);
}

TEST(Processing, BeforeAnyRateIsSetTheFiltersAreThoseOf44100Hz)
{
    vst::VocoderPlugin fresh(nullptr);
    PluginDriver told(44100.0f);
    const auto voice = testsignals::voiceLike(4096, 44100.0f);
    const auto synth = testsignals::saw(4096, 44100.0f, 110.0);
    std::vector<float> left(4096), right(4096);
    float* inputs[2] = {const_cast<float*>(voice.data()), const_cast<float*>(synth.data())};
    float* outputs[2] = {left.data(), right.data()};
    fresh.processReplacing(inputs, outputs, 4096);
    const Stereo expected = render(told, voice, synth);
    EXPECT_EQ(left, expected.left);
    EXPECT_EQ(right, expected.right);
}

TEST(Processing, RateChangeReplacesCoefficientsAndKeepsTheState)
{
    PluginDriver plugin;
    plugin.set(GroupAnaFreq, 3, 0);
    plugin.set(GroupSynFreq, 3, 200);
    const auto voice = testsignals::voiceLike(4096, 44100.0f);
    const auto synth = testsignals::saw(4096, 44100.0f, 110.0);
    render(plugin, voice, synth);
    const dsp::SignalState before = plugin->signalState();

    plugin->setSampleRate(96000.0f);
    plugin->applyPendingChanges();
    const dsp::SignalState& after = plugin->signalState();
    dsp::CoefficientTables expected;
    dsp::designFilterTables(96000.0f, expected);
    for (int b = 0; b < 24; ++b) {
        const int ana = plugin->bandSettings().anaIndex[b].load();
        const int syn = plugin->bandSettings().synIndex[b].load();
        EXPECT_EQ(std::memcmp(&after.anaCoefs[b], &expected.upperTable[ana], sizeof(dsp::AllpassCoefficients)), 0) << b;
        EXPECT_EQ(after.anaCoefs[b].lower.a1, expected.lowerTable[ana].a1) << b;
        EXPECT_EQ(after.synCoefs[b].upper.a2, expected.upperTable[syn].a2) << b;
        EXPECT_EQ(after.synCoefs[b].lower.a2, expected.lowerTable[syn].a2) << b;
    }
    EXPECT_EQ(std::memcmp(before.anaState, after.anaState, sizeof(before.anaState)), 0);
    EXPECT_EQ(std::memcmp(before.envelope, after.envelope, sizeof(before.envelope)), 0);
    EXPECT_EQ(before.anaX1, after.anaX1);
}

TEST(Processing, SelectingOneSideOfOneBandChangesOnlyThatSet)
{
    PluginDriver plugin;
    plugin->applyPendingChanges();
    const dsp::SignalState before = plugin->signalState();
    plugin.set(GroupSynFreq, 6, 200);
    plugin->applyPendingChanges();
    const dsp::SignalState& after = plugin->signalState();
    for (int b = 0; b < 24; ++b) {
        EXPECT_EQ(std::memcmp(&before.anaCoefs[b], &after.anaCoefs[b], sizeof(dsp::BandCoefficients)), 0) << b;
        EXPECT_EQ(std::memcmp(&before.synCoefs[b], &after.synCoefs[b], sizeof(dsp::BandCoefficients)) == 0, b != 6)
            << b;
    }
    EXPECT_EQ(after.synCoefs[6].upper.a1, plugin->currentTables().upperTable[200].a1);
}

TEST(Processing, ResumeAndSuspendClearEverySignalState)
{
    for (const bool resume : {true, false}) {
        PluginDriver plugin;
        const auto voice = testsignals::voiceLike(4096, 44100.0f);
        render(plugin, voice, voice);
        ASSERT_NE(plugin->signalState().envelope[10].env, 0.0f);
        const float gain = plugin->signalState().gainLeft[3];
        if (resume) {
            plugin->resume();
        } else {
            plugin->suspend();
        }
        plugin->applyPendingChanges();
        const dsp::SignalState& s = plugin->signalState();
        dsp::SignalState zero{};
        EXPECT_EQ(std::memcmp(s.anaState, zero.anaState, sizeof(s.anaState)), 0);
        EXPECT_EQ(std::memcmp(s.synState, zero.synState, sizeof(s.synState)), 0);
        EXPECT_EQ(std::memcmp(s.envelope, zero.envelope, sizeof(s.envelope)), 0);
        EXPECT_EQ(s.anaX1 + s.anaX2 + s.synX1 + s.synX2, 0.0f);
        EXPECT_EQ(s.gainLeft[3], gain);
    }
}

TEST(Processing, EmptyBlocksReadWriteAndChangeNothing)
{
    PluginDriver plugin;
    const auto voice = testsignals::voiceLike(1024, 44100.0f);
    render(plugin, voice, voice);
    const dsp::SignalState before = plugin->signalState();
    float* nowhere[2] = {nullptr, nullptr};
    for (const int frames : {0, -1, -100000}) {
        plugin->processReplacing(nowhere, nowhere, frames);
        plugin->process(nowhere, nowhere, frames);
    }
    EXPECT_EQ(std::memcmp(&before, &plugin->signalState(), sizeof(before)), 0);
}

TEST(Processing, NonFiniteSamplesCountAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto voice = testsignals::voiceLike(kFrames, 44100.0f);
    auto synth = testsignals::saw(kFrames, 44100.0f, 110.0);
    auto zeroed = voice;
    auto zeroedSynth = synth;
    for (const int n : {100, 101, 4000}) {
        voice[size_t(n)] = n == 100 ? nan : (n == 101 ? inf : -inf);
        synth[size_t(n) + 7] = nan;
        zeroed[size_t(n)] = 0.0f;
        zeroedSynth[size_t(n) + 7] = 0.0f;
    }
    PluginDriver withBad, withZeros;
    const Stereo bad = render(withBad, voice, synth);
    const Stereo clean = render(withZeros, zeroed, zeroedSynth);
    EXPECT_EQ(bad.left, clean.left);
    EXPECT_EQ(bad.right, clean.right);
    EXPECT_GT(peakOf(bad.left), 0.01f);
}

bool isSubnormal(float x)
{
    return std::fpclassify(x) == FP_SUBNORMAL;
}

TEST(Processing, LongSilenceLeavesNoSubnormalStateAndRestoresTheHostsMode)
{
    PluginDriver plugin;
    const auto voice = testsignals::voiceLike(4096, 44100.0f);
    render(plugin, voice, voice);
    const std::vector<float> silence(20 * 44100, 0.0f);
    const unsigned hostMode = _mm_getcsr();
    render(plugin, silence, silence);
    EXPECT_EQ(_mm_getcsr(), hostMode);
    const dsp::SignalState& s = plugin->signalState();
    for (int b = 0; b < 24; ++b) {
        EXPECT_FALSE(isSubnormal(s.envelope[b].env) || isSubnormal(s.envelope[b].peak)) << b;
        for (const float y :
             {s.anaState[b].upperY1, s.anaState[b].lowerY2, s.synState[b].upperY2, s.synState[b].lowerY1}) {
            EXPECT_FALSE(isSubnormal(y)) << b;
        }
    }
}

}  // namespace
