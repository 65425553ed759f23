// Where the modulator and carrier come from: a two-channel file holds both; a
// separate carrier file, or a built-in carrier, goes with the first channel of
// the modulator; a short carrier loops; built-in carriers are the same on
// every run and have the pitch they are asked for.
#include "tests/tools/RenderFixture.h"

#include <cmath>

namespace rendertest {
namespace {

constexpr int32_t kRate = 22050;
constexpr std::size_t kFrames = 20011;  // prime: no block size divides it

long firstDifference(const AudioFile& a, const AudioFile& b)
{
    if (a.channels.size() != b.channels.size() || a.frames() != b.frames()) {
        return 0;
    }
    for (std::size_t c = 0; c < a.channels.size(); ++c) {
        for (std::size_t i = 0; i < a.channels[c].size(); ++i) {
            if (a.channels[c][i] != b.channels[c][i]) {
                return static_cast<long>(i);
            }
        }
    }
    return -1;
}

double energy(const AudioFile& audio)
{
    double sum = 0.0;
    for (const auto& channel : audio.channels) {
        for (float s : channel) {
            sum += static_cast<double>(s) * s;
        }
    }
    return sum;
}

class RenderInputs : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        voice = noise(kFrames, 3);
        synth = saw(kFrames, 130.0, kRate);
        // 1000 frames, repeated to the modulator's length: what looping gives.
        shortSynth = saw(1000, 97.0, kRate);
        for (std::size_t i = 0; i < kFrames; ++i) {
            loopedSynth.push_back(shortSynth[i % shortSynth.size()]);
        }
        const std::vector<float> junk = noise(kFrames, 99);
        writeAudio("voice.wav", kRate, {voice});
        writeAudio("synth.wav", kRate, {synth});
        writeAudio("both.wav", kRate, {voice, synth});
        writeAudio("voice-junk.wav", kRate, {voice, junk});
        writeAudio("synth-junk.wav", kRate, {synth, junk});
        writeAudio("three.wav", kRate, {voice, synth, junk});
        writeAudio("short-synth.wav", kRate, {shortSynth});
        writeAudio("looped-synth.wav", kRate, {loopedSynth});
        writeAudio("long-synth.wav", kRate, {saw(3 * kFrames, 130.0, kRate)});
    }

    std::vector<float> voice, synth, shortSynth, loopedSynth;
};

struct SameResult {
    const char* label;
    std::vector<std::string> first;  // "@name" is a file in the scratch folder
    std::vector<std::string> second;
};

TEST_F(RenderInputs, EquivalentInputsGiveTheSameSamples)
{
    const SameResult cases[] = {
        {"two-channel file is modulator and carrier", {"@both.wav"}, {"@voice.wav", "@synth.wav"}},
        {"modulator file's first channel is used", {"@voice-junk.wav", "@synth.wav"}, {"@voice.wav", "@synth.wav"}},
        {"three-channel modulator's first channel", {"@three.wav", "@synth.wav"}, {"@voice.wav", "@synth.wav"}},
        {"carrier file's first channel is used", {"@voice.wav", "@synth-junk.wav"}, {"@voice.wav", "@synth.wav"}},
        {"short carrier loops", {"@voice.wav", "@short-synth.wav"}, {"@voice.wav", "@looped-synth.wav"}},
        {"short carrier loops at any block",
         {"@voice.wav", "@short-synth.wav", "--block", "333"},
         {"@voice.wav", "@looped-synth.wav"}},
        {"long carrier is cut", {"@voice.wav", "@long-synth.wav"}, {"@both.wav"}},
        {"built-in carrier replaces channel 1",
         {"@voice-junk.wav", "--carrier", "saw:150"},
         {"@voice.wav", "--carrier", "saw:150"}},
        {"noise is the same every run", {"@voice.wav", "--carrier", "noise"}, {"@voice.wav", "--carrier", "noise"}},
        {"noise's default seed is 1", {"@voice.wav", "--carrier", "noise"}, {"@voice.wav", "--carrier", "noise:1"}},
        {"sharp name and MIDI number",
         {"@voice.wav", "--carrier", "chord:A#2"},
         {"@voice.wav", "--carrier", "chord:46"}},
        {"flat and sharp name", {"@voice.wav", "--carrier", "chord:Bb2"}, {"@voice.wav", "--carrier", "chord:A#2"}},
        {"middle C is 60", {"@voice.wav", "--carrier", "chord:C4"}, {"@voice.wav", "--carrier", "chord:60"}},
    };
    for (const SameResult& c : cases) {
        SCOPED_TRACE(c.label);
        auto resolve = [&](const std::vector<std::string>& arguments) {
            std::vector<std::string> resolved;
            for (const std::string& argument : arguments) {
                resolved.push_back(argument[0] == '@' ? path(argument.substr(1)) : argument);
            }
            return resolved;
        };
        const AudioFile a = render(resolve(c.first), "a.wav");
        const AudioFile b = render(resolve(c.second), "b.wav");
        ASSERT_EQ(a.frames(), static_cast<int64_t>(kFrames));
        EXPECT_GT(energy(a), 0.1);
        EXPECT_EQ(firstDifference(a, b), -1);
    }
}

TEST_F(RenderInputs, DifferentInputsGiveDifferentSamples)
{
    // Guards the equalities above from passing because everything is equal.
    const AudioFile seed1 = render({path("voice.wav"), "--carrier", "noise:1"}, "a.wav");
    const AudioFile seed2 = render({path("voice.wav"), "--carrier", "noise:2"}, "b.wav");
    EXPECT_NE(firstDifference(seed1, seed2), -1);
    const AudioFile straight = render({path("voice.wav"), path("synth.wav")}, "a.wav");
    const AudioFile swapped = render({path("synth.wav"), path("voice.wav")}, "b.wav");
    EXPECT_NE(firstDifference(straight, swapped), -1);
}

// The lag in lowest..highest samples where the left channel best matches itself.
std::size_t strongestPeriod(const std::vector<float>& x, std::size_t lowest, std::size_t highest)
{
    std::size_t best = 0;
    double bestScore = -1.0;
    const std::size_t start = x.size() / 4;  // past the filters' settling
    for (std::size_t lag = lowest; lag <= highest; ++lag) {
        double score = 0.0;
        for (std::size_t i = start; i + lag < x.size(); ++i) {
            score += static_cast<double>(x[i]) * x[i + lag];
        }
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

TEST_F(RenderInputs, BuiltInSawHasItsPitch)
{
    // A steady noise voice lets the carrier's period show in the output.
    for (const double hz : {110.0, 220.0, 441.0}) {
        SCOPED_TRACE(hz);
        const AudioFile out = render({path("voice.wav"), "--carrier", "saw:" + std::to_string(hz)});
        ASSERT_EQ(out.channels.size(), 2u);
        const double periodFrames = kRate / hz;
        const std::size_t lag = strongestPeriod(out.channels[0], 30, 300);
        // The best whole lag is the period or a multiple of it, to within one frame.
        const double multiple = std::round(static_cast<double>(lag) / periodFrames);
        EXPECT_GE(multiple, 1.0);
        EXPECT_NEAR(static_cast<double>(lag), multiple * periodFrames, 1.0) << "lag " << lag;
    }
}

}  // namespace
}  // namespace rendertest
