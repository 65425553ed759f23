// --bands, --shift, --spread and --gain act as the editor's controls do, in
// command-line order with --set, and reach the module; --snapshot paints the
// editor for the chosen settings.
#include "tests/tools/RenderFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace rendertest {
namespace {

class EditorSteps : public RenderTest {
protected:
    // The display text of every parameter after the given arguments.
    static std::vector<std::string> displays(const std::vector<std::string>& steps)
    {
        std::vector<std::string> arguments = {"--list-params", "--module", builtTools().module};
        arguments.insert(arguments.end(), steps.begin(), steps.end());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> texts;
        std::istringstream lines(result.out);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string index, name, band, value, display;
            fields >> index >> name >> band >> value >> display;
            texts.push_back(display);
        }
        return texts;
    }
};

TEST_F(EditorSteps, ActLikeTheEditorsControlsInOrder)
{
    struct Expect {
        int index;
        const char* display;
    };
    struct Case {
        std::vector<std::string> steps;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {{"--bands", "16"}, {{15, "1"}, {16, "0"}, {23, "0"}, {48, "10"}, {49, "22"}, {39, "190"}}},
        {{"--shift", "2"}, {{24, "10"}, {48, "8"}, {47, "194"}}},
        {{"--shift", "-3", "--set", "SynFreq:1=1"}, {{24, "1"}}},
        {{"--set", "SynFreq:1=1", "--shift", "-3"}, {{24, "0"}}},
        {{"--bands", "17", "--shift", "1"}, {{24, "11"}, {24 + 17, "144"}}},  // band 18 is off: not shifted
        {{"--spread", "17"}, {{72, "50"}, {73, "-50"}}},
        {{"--spread", "2", "--spread", "-1"}, {{72, "3"}, {73, "-3"}}},
        {{"--gain", "-1"}, {{96, "79"}, {119, "79"}}},
        {{"--gain", "30"}, {{96, "100"}}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& s : c.steps) {
            name += s + " ";
        }
        SCOPED_TRACE(name);
        const std::vector<std::string> texts = displays(c.steps);
        ASSERT_EQ(texts.size(), 120u);
        for (const Expect& e : c.expect) {
            EXPECT_EQ(texts[static_cast<size_t>(e.index)], e.display) << "parameter " << e.index;
        }
    }
}

TEST_F(EditorSteps, ReachTheAudio)
{
    const std::string input = writeAudio("both.wav", 44100, {noise(8192, 3), saw(8192, 110.0, 44100.0)});
    const AudioFile silenced = render({input, "--gain", "-80"});
    for (const auto& channel : silenced.channels) {
        for (const float v : channel) {
            ASSERT_EQ(v, 0.0f);
        }
    }
    // Full spread sends even bands right, odd bands left: with only band 1 on
    // the left channel is silent.
    std::vector<std::string> arguments = {input, "--spread", "17"};
    for (int band = 2; band <= 24; ++band) {
        arguments.insert(arguments.end(), {"--set", "active:" + std::to_string(band) + "=0"});
    }
    const AudioFile right = render(arguments);
    float rightEnergy = 0.0f;
    for (size_t n = 0; n < right.channels[0].size(); ++n) {
        ASSERT_EQ(right.channels[0][n], 0.0f);
        rightEnergy += right.channels[1][n] * right.channels[1][n];
    }
    EXPECT_GT(rightEnergy, 0.0f);
}

// The defaults at either scale are the reviewed pictures byte for byte; after
// a band-count reset the picture keeps the scale's size.
TEST_F(EditorSteps, SnapshotAtEitherScaleIsTheWholeEditorAtThatScale)
{
    const struct {
        const char* scale;
        const char* reference;
        uint32_t width, height;
    } cases[] = {
        {"1", VOCODER_EDITOR_REFERENCE_DIR "/editor-default.png", 790, 550},
        {"2", VOCODER_EDITOR_REFERENCE_DIR "/editor-default-2x.png", 1580, 1100},
    };
    const auto bytesOf = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const auto& c : cases) {
        const std::string defaults = path(std::string("defaults-") + c.scale + ".png");
        RunResult result = run({"--snapshot", defaults, "--scale", c.scale});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(bytesOf(defaults) == bytesOf(c.reference)) << defaults << " differs from " << c.reference;

        const std::string picture = path(std::string("bands-") + c.scale + ".png");
        result = run({"--module", builtTools().module, "--bands", "20", "--snapshot", picture, "--scale", c.scale});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::string bytes = bytesOf(picture);
        ASSERT_GT(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        const auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
        };
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
        EXPECT_FALSE(bytes == bytesOf(c.reference)) << "--bands 20 changed nothing in the picture";
    }
}

}  // namespace
}  // namespace rendertest
