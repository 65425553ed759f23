// The DSP module as a host drives it: control ports taken at each run's start
// give, bit for bit, the plain scalar reference's output for the same
// settings and input, whatever the run lengths and rates; and nothing a
// careless host does (features missing, odd rates, ports left unconnected or
// out of range, runs of no frames, values that are no numbers) crashes it or
// gives other sound than the clamped settings.
#include "tests/core/ReferenceVocoder.h"
#include "tests/core/TestSignals.h"
#include "tests/lv2/Lv2Modules.h"

#include "core/Parameters.h"
#include "formats/lv2/Lv2Ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using lv2face::portOfParameter;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Change {
    int32_t group, band, setting;
};

void applyToReference(reference::ReferenceVocoder& ref, const Change& c)
{
    switch (c.group) {
    case core::GroupActive: ref.setActive(c.band, c.setting != 0); break;
    case core::GroupSynFreq: ref.setSynthesisIndex(c.band, c.setting); break;
    case core::GroupAnaFreq: ref.setAnalysisIndex(c.band, c.setting); break;
    case core::GroupPanning: ref.setPan(c.band, c.setting); break;
    default: ref.setVolume(c.band, c.setting); break;
    }
}

// Empty when the two are equal bit for bit.
std::string firstDifference(const std::vector<float>& expected, const std::vector<float>& actual)
{
    if (expected.size() != actual.size()) {
        return "lengths " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::bit_cast<uint32_t>(expected[i]) != std::bit_cast<uint32_t>(actual[i])) {
            return "sample " + std::to_string(i) + ": reference " + std::to_string(expected[i]) + ", LV2 " +
                   std::to_string(actual[i]);
        }
    }
    return {};
}

struct Signals {
    std::vector<float> voice, carrier;
    Signals(int frames, float rateHz)
        : voice(testsignals::voiceLike(frames, rateHz)), carrier(testsignals::saw(frames, rateHz, 110.0))
    {
    }
};

const lv2::Feature* const kNoFeatures[] = {nullptr};

// One instance with its control ports on buffers of its own, at the defaults.
class Instance {
public:
    explicit Instance(double rateHz, const lv2::Feature* const* features = kNoFeatures)
    {
        std::string error;
        descriptor = lv2test::dspDescriptor(&error);
        if (descriptor == nullptr) {
            ADD_FAILURE() << "the DSP module: " << error;
            return;
        }
        handle = descriptor->instantiate(descriptor, rateHz, lv2test::bundlePath().c_str(), features);
        if (handle == nullptr) {
            return;
        }
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            controls[i] = static_cast<float>(core::defaultSetting(i));
            descriptor->connectPort(handle, portOfParameter(i), &controls[i]);
        }
        descriptor->activate(handle);
    }
    ~Instance()
    {
        if (handle != nullptr) {
            descriptor->deactivate(handle);
            descriptor->cleanup(handle);
        }
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool ok() const { return handle != nullptr; }
    void set(const Change& c) { controls[core::parameterIndex(c.group, c.band)] = static_cast<float>(c.setting); }
    void connect(uint32_t port, void* data) { descriptor->connectPort(handle, port, data); }
    void run(const float* voice, const float* carrier, float* left, float* right, uint32_t frames)
    {
        connect(lv2face::kModulatorPort, const_cast<float*>(voice));
        connect(lv2face::kCarrierPort, const_cast<float*>(carrier));
        connect(lv2face::kLeftPort, left);
        connect(lv2face::kRightPort, right);
        descriptor->run(handle, frames);
    }

    const lv2::Descriptor* descriptor = nullptr;
    lv2::Handle handle = nullptr;
    float controls[core::kNumParams] = {};
};

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t frames) : left(frames), right(frames) {}
};

// The reference, frame by frame at the same boundaries.
Stereo referenceRender(float rateHz, const Signals& in, const std::vector<uint32_t>& runs,
                       const std::function<void(int, reference::ReferenceVocoder&)>& before)
{
    Stereo out(in.voice.size());
    reference::ReferenceVocoder ref(rateHz);
    size_t at = 0;
    for (size_t k = 0; k < runs.size() && at < in.voice.size(); ++k) {
        const size_t n = std::min<size_t>(runs[k], in.voice.size() - at);
        before(static_cast<int>(k), ref);
        ref.run(in.voice.data() + at, in.carrier.data() + at, out.left.data() + at, out.right.data() + at,
                static_cast<int>(n), false);
        at += n;
    }
    return out;
}

// --- exactness -------------------------------------------------------------

struct ExactCase {
    const char* name;
    double rateHz;
    std::vector<uint32_t> runs;  // repeated until the input ends
    // The changes made on the control ports before run k.
    std::function<std::vector<Change>(int)> changes;
};

void PrintTo(const ExactCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Change> none(int)
{
    return {};
}

// The host tests' settings: band 3 off, band 1's synthesis frequency to grid
// point 50, band 5's analysis frequency to 100, band 2 panned 40 to the left,
// band 10's volume to 95 and band 24's to 60, all before the first run.
std::vector<Change> hostSettings(int k)
{
    if (k != 0) {
        return {};
    }
    return {{core::GroupActive, 2, 0},    {core::GroupSynFreq, 0, 50}, {core::GroupAnaFreq, 4, 100},
            {core::GroupPanning, 1, -40}, {core::GroupVolume, 9, 95},  {core::GroupVolume, 23, 60}};
}

// Something moves at every run: a band switched off and on again (it restarts
// from cleared memories), frequencies walking the grid, pans and volumes.
std::vector<Change> movingSettings(int k)
{
    return {{core::GroupActive, 6, k % 3 == 1 ? 0 : 1},
            {core::GroupSynFreq, k % 24, (k * 37) % 201},
            {core::GroupAnaFreq, (k + 5) % 24, (k * 53) % 201},
            {core::GroupPanning, (k + 11) % 24, (k * 7) % 101 - 50},
            {core::GroupVolume, (k + 17) % 24, (k * 13) % 101}};
}

class Exactness : public ::testing::TestWithParam<ExactCase> {};

TEST_P(Exactness, EqualsTheReferenceBitForBit)
{
    const ExactCase& c = GetParam();
    const Signals in(static_cast<int>(c.rateHz / 2), static_cast<float>(c.rateHz));
    std::vector<uint32_t> runs;
    for (size_t total = 0; total < in.voice.size();) {
        for (uint32_t n : c.runs) {
            runs.push_back(n);
            total += n;
        }
    }
    const Stereo expected =
        referenceRender(static_cast<float>(c.rateHz), in, runs, [&](int k, reference::ReferenceVocoder& ref) {
            for (const Change& change : c.changes(k)) {
                applyToReference(ref, change);
            }
        });

    Instance plugin(c.rateHz);
    ASSERT_TRUE(plugin.ok());
    Stereo actual(in.voice.size());
    size_t at = 0;
    for (size_t k = 0; k < runs.size() && at < in.voice.size(); ++k) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(runs[k], in.voice.size() - at));
        for (const Change& change : c.changes(static_cast<int>(k))) {
            plugin.set(change);
        }
        plugin.run(in.voice.data() + at, in.carrier.data() + at, actual.left.data() + at, actual.right.data() + at, n);
        at += n;
    }
    EXPECT_EQ(firstDifference(expected.left, actual.left), "") << "left";
    EXPECT_EQ(firstDifference(expected.right, actual.right), "") << "right";
}

INSTANTIATE_TEST_SUITE_P(Lv2Dsp, Exactness,
                         ::testing::Values(ExactCase{"defaults_44k_512", 44100.0, {512}, none},
                                           ExactCase{"defaults_48k_odd_runs", 48000.0, {1, 7, 64, 4096, 333}, none},
                                           ExactCase{"host_settings_44k", 44100.0, {512}, hostSettings},
                                           ExactCase{"host_settings_48k_one_run", 48000.0, {1u << 20}, hostSettings},
                                           ExactCase{"moving_settings_96k", 96000.0, {256, 31, 1000}, movingSettings}),
                         [](const ::testing::TestParamInfo<ExactCase>& p) { return std::string(p.param.name); });

// --- control values a host should not send -----------------------------------

struct PortValueCase {
    float value;
    int32_t on, frequency, pan, volume;  // the setting each group takes
};

TEST(Lv2Dsp, ControlValuesAreRoundedAndClampedToTheirRange)
{
    const PortValueCase cases[] = {
        {kNaN, 0, 0, -50, 0},     {kInf, 1, 200, 50, 100},   {-kInf, 0, 0, -50, 0},    {FLT_MAX, 1, 200, 50, 100},
        {-FLT_MAX, 0, 0, -50, 0}, {FLT_MIN / 4, 1, 0, 0, 0},  // a subnormal: above 0, so on
        {-0.0f, 0, 0, 0, 0},      {0.49f, 1, 0, 0, 0},       {0.5f, 1, 1, 1, 1},       {-0.5f, 0, 0, 0, 0},
        {-49.6f, 0, 0, -50, 0},   {12.5f, 1, 13, 13, 13},    {99.7f, 1, 100, 50, 100}, {200.4f, 1, 200, 50, 100},
        {1e9f, 1, 200, 50, 100},
    };
    for (const PortValueCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "port value " << c.value);
        EXPECT_EQ(lv2face::settingFromPortValue(core::GroupActive, c.value), c.on);
        EXPECT_EQ(lv2face::settingFromPortValue(core::GroupSynFreq, c.value), c.frequency);
        EXPECT_EQ(lv2face::settingFromPortValue(core::GroupAnaFreq, c.value), c.frequency);
        EXPECT_EQ(lv2face::settingFromPortValue(core::GroupPanning, c.value), c.pan);
        EXPECT_EQ(lv2face::settingFromPortValue(core::GroupVolume, c.value), c.volume);
    }
}

// Every control port holding a hostile value at once: the module sounds as
// the reference at the clamped settings.
TEST(Lv2Dsp, HostileControlValuesSoundAsTheirClampedSettings)
{
    const float hostile[] = {kNaN, kInf, -kInf, FLT_MAX, -1e6f, 1e6f, 0.49f, -0.0f, 357.0f, -73.2f};
    const Signals in(22050, 44100.0f);
    Instance plugin(44100.0);
    ASSERT_TRUE(plugin.ok());
    reference::ReferenceVocoder ref(44100.0f);
    for (int32_t i = 0; i < core::kNumParams; ++i) {
        const float value = hostile[static_cast<size_t>(i) % std::size(hostile)];
        plugin.controls[i] = value;
        const core::ParameterAddress at = core::addressOf(i);
        applyToReference(ref, {at.group, at.band, lv2face::settingFromPortValue(at.group, value)});
    }
    Stereo expected(in.voice.size()), actual(in.voice.size());
    ref.run(in.voice.data(), in.carrier.data(), expected.left.data(), expected.right.data(),
            static_cast<int>(in.voice.size()), false);
    plugin.run(in.voice.data(), in.carrier.data(), actual.left.data(), actual.right.data(),
               static_cast<uint32_t>(in.voice.size()));
    EXPECT_EQ(firstDifference(expected.left, actual.left), "");
    EXPECT_EQ(firstDifference(expected.right, actual.right), "");
}

// --- careless hosts ----------------------------------------------------------

TEST(Lv2Dsp, DescriptorNamesOurPluginAndNothingElse)
{
    std::string error;
    const lv2::Descriptor* d = lv2test::dspDescriptor(&error);
    ASSERT_NE(d, nullptr) << error;
    EXPECT_STREQ(d->uri, lv2face::kPluginUri);
    EXPECT_EQ(d->extensionData(lv2::kUiIdleInterfaceUri), nullptr);
    EXPECT_EQ(d->extensionData(""), nullptr);
}

// Features, rates and port indices a host should not give: each instance
// exists and, where the rate is no rate, sounds as at 44.1 kHz.
TEST(Lv2Dsp, InstantiatesWhateverTheFeaturesAndRate)
{
    lv2::Feature nullUri{nullptr, nullptr};
    lv2::Feature unknown{"urn:no-such-feature", nullptr};
    const lv2::Feature* const odd[] = {&nullUri, &unknown, nullptr};
    struct Case {
        const char* name;
        double rateHz;
        const lv2::Feature* const* features;
        float soundsAtHz;  // 0: only finite output is asked
    };
    const Case cases[] = {
        {"no feature array", 44100.0, nullptr, 44100.0f},
        {"a feature without URI, an unknown one", 48000.0, odd, 48000.0f},
        {"rate 0", 0.0, kNoFeatures, 44100.0f},
        {"rate -1", -1.0, kNoFeatures, 44100.0f},
        {"rate NaN", std::nan(""), kNoFeatures, 44100.0f},
        {"rate infinite", HUGE_VAL, kNoFeatures, 0.0f},
        {"rate 1e12", 1e12, kNoFeatures, 0.0f},
        {"rate 1 Hz", 1.0, kNoFeatures, 0.0f},
    };
    const Signals in(4096, 44100.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Instance plugin(c.rateHz, c.features);
        ASSERT_TRUE(plugin.ok());
        float ignored = 0.0f;
        plugin.connect(lv2face::kPortCount, &ignored);
        plugin.connect(UINT32_MAX, &ignored);
        Stereo actual(in.voice.size());
        plugin.run(in.voice.data(), in.carrier.data(), actual.left.data(), actual.right.data(), 4096);
        for (size_t n = 0; n < actual.left.size(); ++n) {
            ASSERT_TRUE(std::isfinite(actual.left[n]) && std::isfinite(actual.right[n])) << "frame " << n;
        }
        if (c.soundsAtHz > 0.0f) {
            const Stereo expected = referenceRender(c.soundsAtHz, in, {4096}, [](int, reference::ReferenceVocoder&) {});
            EXPECT_EQ(firstDifference(expected.left, actual.left), "");
        }
    }
}

// Ports left unconnected: a missing input is silence, a missing output is not
// written, a missing control keeps its setting; the connected outputs sound
// as the reference's. Runs of no frames do nothing.
TEST(Lv2Dsp, UnconnectedPortsAndEmptyRuns)
{
    const Signals in(3000, 44100.0f);
    const std::vector<float> silence(in.voice.size(), 0.0f);
    const auto reference = [&](const std::vector<float>& voice, const std::vector<float>& carrier) {
        Stereo out(voice.size());
        reference::ReferenceVocoder ref(44100.0f);
        ref.setVolume(3, 90);
        ref.run(voice.data(), carrier.data(), out.left.data(), out.right.data(), static_cast<int>(voice.size()), false);
        return out;
    };
    const Stereo full = reference(in.voice, in.carrier);

    {
        SCOPED_TRACE("nothing connected, runs of 0 and 512 frames");
        Instance plugin(44100.0);
        ASSERT_TRUE(plugin.ok());
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            plugin.connect(portOfParameter(i), nullptr);
        }
        plugin.run(nullptr, nullptr, nullptr, nullptr, 0);
        plugin.run(nullptr, nullptr, nullptr, nullptr, 512);
    }
    {
        SCOPED_TRACE("left output unconnected; a run of 0 frames first");
        Instance plugin(44100.0);
        ASSERT_TRUE(plugin.ok());
        plugin.controls[core::parameterIndex(core::GroupVolume, 3)] = 90.0f;
        Stereo out(in.voice.size());
        plugin.run(in.voice.data(), in.carrier.data(), out.left.data(), out.right.data(), 0);
        plugin.run(in.voice.data(), in.carrier.data(), nullptr, out.right.data(), 3000);
        EXPECT_EQ(firstDifference(full.right, out.right), "");
        EXPECT_EQ(firstDifference(std::vector<float>(in.voice.size(), 0.0f), out.left), "") << "left was written";
    }
    {
        SCOPED_TRACE("carrier unconnected: the carrier is silence");
        Instance plugin(44100.0);
        ASSERT_TRUE(plugin.ok());
        plugin.controls[core::parameterIndex(core::GroupVolume, 3)] = 90.0f;
        Stereo out(in.voice.size());
        plugin.run(in.voice.data(), nullptr, out.left.data(), out.right.data(), 3000);
        const Stereo expected = reference(in.voice, silence);
        EXPECT_EQ(firstDifference(expected.left, out.left), "");
    }
    {
        SCOPED_TRACE("band 4's volume port unconnected after it was set: the setting stays");
        Instance plugin(44100.0);
        ASSERT_TRUE(plugin.ok());
        plugin.controls[core::parameterIndex(core::GroupVolume, 3)] = 90.0f;
        Stereo out(in.voice.size());
        plugin.run(in.voice.data(), in.carrier.data(), out.left.data(), out.right.data(), 1000);
        plugin.connect(portOfParameter(core::parameterIndex(core::GroupVolume, 3)), nullptr);
        plugin.run(in.voice.data() + 1000, in.carrier.data() + 1000, out.left.data() + 1000, out.right.data() + 1000,
                   2000);
        EXPECT_EQ(firstDifference(full.left, out.left), "");
    }
}

// Seeded sequences of whatever a host can do between runs: ports connected
// to buffers or to nothing (audio and controls, indices past the last),
// control values of any bit pattern, input samples of any bit pattern, runs
// of 0 to 4096 frames, activations. The output stays finite throughout.
TEST(Lv2Dsp, RandomHostileSequencesKeepTheOutputFinite)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        uint32_t state = seed * 2654435761u + 12345u;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state;
        };
        const auto anyFloat = [&] {
            const uint32_t bits = next();
            float f;
            std::memcpy(&f, &bits, sizeof(f));
            return f;
        };
        Instance plugin(next() % 2 == 0 ? 44100.0 : 96000.0);
        ASSERT_TRUE(plugin.ok());
        constexpr uint32_t kFrames = 4096;
        std::vector<float> voice(kFrames), carrier(kFrames), left(kFrames), right(kFrames);
        bool leftConnected = true, rightConnected = true;
        for (int step = 0; step < 200; ++step) {
            switch (next() % 6) {
            case 0: plugin.controls[next() % core::kNumParams] = anyFloat(); break;
            case 1: {
                const uint32_t port = next() % (lv2face::kPortCount + 2);
                const bool connect = next() % 3 != 0;
                if (port == lv2face::kLeftPort) {
                    leftConnected = connect;
                } else if (port == lv2face::kRightPort) {
                    rightConnected = connect;
                } else if (lv2face::isControlPort(port)) {
                    plugin.connect(port, connect ? &plugin.controls[lv2face::parameterOfPort(port)] : nullptr);
                } else if (port >= lv2face::kPortCount) {
                    plugin.connect(port, connect ? voice.data() : nullptr);
                }
                break;
            }
            case 2:
                for (int k = 0; k < 16; ++k) {
                    voice[next() % kFrames] = anyFloat();
                    carrier[next() % kFrames] = anyFloat();
                }
                break;
            case 3:
                plugin.descriptor->deactivate(plugin.handle);
                plugin.descriptor->activate(plugin.handle);
                break;
            default: {
                const uint32_t frames = next() % 3 == 0 ? 0 : next() % (kFrames + 1);
                std::fill(left.begin(), left.end(), 0.0f);
                std::fill(right.begin(), right.end(), 0.0f);
                plugin.run(voice.data(), carrier.data(), leftConnected ? left.data() : nullptr,
                           rightConnected ? right.data() : nullptr, frames);
                for (uint32_t n = 0; n < frames; ++n) {
                    ASSERT_TRUE(std::isfinite(left[n]) && std::isfinite(right[n]))
                        << "step " << step << ", frame " << n;
                }
                break;
            }
            }
        }
    }
}

// Hosts may hand the same buffer for an input and an output.
TEST(Lv2Dsp, InPlaceBuffersSoundAsSeparateOnes)
{
    const Signals in(5000, 48000.0f);
    const Stereo expected = referenceRender(48000.0f, in, {5000}, [](int, reference::ReferenceVocoder&) {});
    Instance plugin(48000.0);
    ASSERT_TRUE(plugin.ok());
    std::vector<float> voiceThenLeft = in.voice, carrierThenRight = in.carrier;
    plugin.run(voiceThenLeft.data(), carrierThenRight.data(), voiceThenLeft.data(), carrierThenRight.data(), 5000);
    EXPECT_EQ(firstDifference(expected.left, voiceThenLeft), "");
    EXPECT_EQ(firstDifference(expected.right, carrierThenRight), "");
}

// activate starts the signal from silence: after it, the output is a fresh
// instance's.
TEST(Lv2Dsp, ActivateRestartsFromSilence)
{
    const Signals in(6000, 44100.0f);
    Instance used(44100.0), fresh(44100.0);
    ASSERT_TRUE(used.ok() && fresh.ok());
    Stereo scratch(in.voice.size()), a(in.voice.size()), b(in.voice.size());
    used.run(in.voice.data(), in.carrier.data(), scratch.left.data(), scratch.right.data(), 6000);
    used.descriptor->deactivate(used.handle);
    used.descriptor->activate(used.handle);
    used.run(in.voice.data(), in.carrier.data(), a.left.data(), a.right.data(), 6000);
    fresh.run(in.voice.data(), in.carrier.data(), b.left.data(), b.right.data(), 6000);
    EXPECT_EQ(firstDifference(b.left, a.left), "");
}

}  // namespace
