// A rendered file is two channels of 32-bit float WAV at the input's rate and
// length; --set reaches the plug-in (bands off are silent, a band panned
// fully left leaves the right channel silent); the host loop does not colour
// the result: either entry and any block size give the same samples; and the
// renderer reports the output's peak level, warning when it is above full
// scale.
#include "tests/tools/RenderFixture.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace rendertest {
namespace {

// Not a multiple of any block size the tests use, so the last block is short.
constexpr std::size_t kFrames = 28667;

double energy(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return sum;
}

// The first sample that is not exactly zero, or -1.
long firstNonZero(const std::vector<float>& samples)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

// The first index where two renders differ, or -1.
long firstDifference(const AudioFile& a, const AudioFile& b)
{
    for (std::size_t c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < a.channels[c].size(); ++i) {
            if (a.channels[c][i] != b.channels[c][i] &&
                !(std::isnan(a.channels[c][i]) && std::isnan(b.channels[c][i]))) {
                return static_cast<long>(i);
            }
        }
    }
    return -1;
}

class RenderOutput : public RenderTest {
protected:
    std::string stereoInput(int32_t rateHz = 22050)
    {
        return writeAudio("in.wav", rateHz, {noise(kFrames, 7), saw(kFrames, 110.0, rateHz)});
    }
};

TEST_F(RenderOutput, FloatStereoAtTheInputsRateAndLength)
{
    for (const int32_t rateHz : {22050, 44100, 96000}) {
        SCOPED_TRACE(rateHz);
        const std::string input = stereoInput(rateHz);
        // Without --module: the module beside the renderer is the default.
        const RunResult result = run({input, "-o", path("out.wav")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.err.empty()) << result.err;
        const AudioFile out = readAudio(path("out.wav"));
        EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        EXPECT_EQ(out.sampleRateHz, rateHz);
        ASSERT_EQ(out.channels.size(), 2u);
        EXPECT_EQ(out.frames(), static_cast<int64_t>(kFrames));
        for (const auto& channel : out.channels) {
            for (float s : channel) {
                ASSERT_TRUE(std::isfinite(s));
            }
            EXPECT_GT(energy(channel), 1.0) << "the vocoder's output is nearly silent";
        }
    }
}

struct SettingsCase {
    const char* label;
    std::vector<std::string> sets;  // each becomes "--set TEXT"
    bool leftSilent;
    bool rightSilent;
};

std::vector<std::string> allBands(const std::string& pattern)
{
    // pattern holds "#" where the band (1..24) goes
    std::vector<std::string> sets;
    for (int band = 1; band <= 24; ++band) {
        std::string text = pattern;
        text.replace(text.find('#'), 1, std::to_string(band));
        sets.push_back(text);
    }
    return sets;
}

std::vector<std::string> onlyBand(int band, std::vector<std::string> more)
{
    std::vector<std::string> sets = allBands("active:#=0");
    sets[static_cast<std::size_t>(band - 1)] = "active:" + std::to_string(band) + "=1";
    sets.insert(sets.end(), more.begin(), more.end());
    return sets;
}

std::vector<std::string> rawAllOff()
{
    std::vector<std::string> sets;
    for (int index = 0; index < 24; ++index) {
        sets.push_back(std::to_string(index) + "=0");
    }
    return sets;
}

TEST_F(RenderOutput, SettingsReachThePlugin)
{
    const SettingsCase cases[] = {
        {"all bands off by name", allBands("active:#=0"), true, true},
        {"all bands off by index", rawAllOff(), true, true},
        {"all volumes 0", allBands("Volume:#=0"), true, true},
        {"one band full left", onlyBand(10, {"Panning:10=-50"}), false, true},
        {"one band full right", onlyBand(10, {"Panning:10=50"}), true, false},
        {"one band full left by index", onlyBand(10, {"81=0"}), false, true},
        {"all bands full left", allBands("Panning:#=-50"), false, true},
        {"defaults", {}, false, false},
    };
    const std::string input = stereoInput();
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> arguments = {input};
        for (const std::string& set : c.sets) {
            arguments.insert(arguments.end(), {"--set", set});
        }
        const AudioFile out = render(arguments);
        ASSERT_EQ(out.channels.size(), 2u);
        const long left = firstNonZero(out.channels[0]);
        const long right = firstNonZero(out.channels[1]);
        if (c.leftSilent) {
            EXPECT_EQ(left, -1) << "left channel sounds from sample " << left;
        } else {
            EXPECT_GT(energy(out.channels[0]), 0.01);
        }
        if (c.rightSilent) {
            EXPECT_EQ(right, -1) << "right channel sounds from sample " << right;
        } else {
            EXPECT_GT(energy(out.channels[1]), 0.01);
        }
    }
}

TEST_F(RenderOutput, EntryAndBlockSizeDoNotChangeTheSamples)
{
    const std::string input = stereoInput();
    const std::vector<std::string> settings = {"--set",         "Panning:3=-40", "--set",
                                               "SynFreq:5=100", "--set",         "active:7=0"};
    auto with = [&](std::vector<std::string> options) {
        options.insert(options.begin(), input);
        options.insert(options.end(), settings.begin(), settings.end());
        return options;
    };
    const AudioFile reference = render(with({}), "reference.wav");
    ASSERT_EQ(reference.channels.size(), 2u);
    const std::vector<std::vector<std::string>> variants = {
        {"--accumulate"},     {"--block", "1"}, {"--block", "37"}, {"--block", "4096", "--accumulate"},
        {"--block", "65536"},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(::testing::PrintToString(variant));
        const AudioFile out = render(with(variant));
        ASSERT_EQ(out.channels.size(), 2u);
        ASSERT_EQ(out.frames(), reference.frames());
        EXPECT_EQ(firstDifference(out, reference), -1);
    }
}

// The largest sample magnitude of a render.
float peakOf(const AudioFile& audio)
{
    float peak = 0.0f;
    for (const auto& channel : audio.channels) {
        for (float s : channel) {
            peak = std::fmax(peak, std::fabs(s));
        }
    }
    return peak;
}

TEST_F(RenderOutput, ReportsThePeakLevelAndWarnsAboveFullScale)
{
    constexpr int32_t rate = 22050;
    std::vector<float> halfScale = noise(kFrames, 3, 0.25f);
    halfScale[9000] = -0.5f;
    std::vector<float> overScale = noise(kFrames, 4, 0.25f);
    overScale[20000] = 1.5f;
    const std::vector<float> silence(kFrames, 0.0f);
    struct Case {
        const char* label;
        bool passThrough;  // the module that hands its inputs through, or the plug-in
        Channels input;
        const char* level;  // the reported level; null: the render's own, in dB
        bool above;         // above full scale: a warning, and the file keeps the peak
    };
    const Case cases[] = {
        {"half scale passed through", true, {halfScale, silence}, "-6.02 dBFS", false},
        {"silence passed through", true, {silence, silence}, "-inf dBFS", false},
        {"1.5 passed through", true, {silence, overScale}, "+3.52 dBFS", true},
        {"the plug-in at the defaults", false, {noise(kFrames, 7), saw(kFrames, 110.0, rate)}, nullptr, false},
        {"the plug-in with full-scale noise", false, {noise(kFrames, 7, 1.0f), noise(kFrames, 8, 1.0f)}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string input = writeAudio("in.wav", rate, c.input, true);
        const std::string output = path("out.wav");
        const RunResult result = run(
            {input, "-o", output, "--module", c.passThrough ? builtTools().passThroughModule : builtTools().module});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const AudioFile out = readAudio(output);
        const std::string prefix = output + ": peak ";
        ASSERT_EQ(result.out.rfind(prefix, 0), 0u) << result.out;
        ASSERT_EQ(result.out.find('\n'), result.out.size() - 1) << "not one line: " << result.out;
        const std::string level = result.out.substr(prefix.size(), result.out.size() - prefix.size() - 1);
        if (c.level != nullptr) {
            EXPECT_EQ(level, c.level);
        } else {
            EXPECT_NEAR(std::strtod(level.c_str(), nullptr), 20.0 * std::log10(peakOf(out)), 0.005) << level;
        }
        EXPECT_EQ(peakOf(out) > 1.0f, c.above) << "peak " << peakOf(out);
        if (c.above) {
            EXPECT_EQ(result.err, "vocoder-render: warning: " + output + ": peak " + level +
                                      " is above full scale; the float file keeps it, a conversion to "
                                      "fixed point clips it\n");
        } else {
            EXPECT_EQ(result.err, "");
        }
    }
}

}  // namespace
}  // namespace rendertest
