// Every bad invocation or broken result (an empty input, a plug-in output that
// is not finite) ends with one line on standard error that names the file or
// argument at fault and what is wrong, a non-zero exit, and no output file (not
// even a temporary one) in the output's folder.
#include "tests/tools/RenderFixture.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace rendertest {
namespace {

struct ErrorCase {
    const char* label;
    // "@name" stands for that file in the scratch folder, "@" for the folder,
    // "@@passthrough" for the module that passes its inputs through.
    std::vector<std::string> arguments;
    std::string names;      // the file or argument the message must name
    std::string what;       // and what it must say about it
    bool addOutput = true;  // append "-o @out.wav" unless the row has its own -o
};

const ErrorCase kCases[] = {
    {"missing modulator", {"@none.wav", "--carrier", "noise"}, "none.wav", "no such file"},
    {"missing carrier file", {"@mono.wav", "@none.wav"}, "none.wav", "no such file"},
    {"folder as modulator", {"@", "--carrier", "noise"}, "render-test-", "folder"},
    {"text as modulator", {"@notes.txt", "--carrier", "noise"}, "notes.txt", "not an audio file"},
    {"text as carrier", {"@mono.wav", "@notes.txt"}, "notes.txt", "not an audio file"},
    {"unreadable modulator", {"@locked.wav", "--carrier", "noise"}, "locked.wav", "cannot be read"},
    {"sample rates differ", {"@mono.wav", "@rate44k.wav"}, "rate44k.wav", "sample rate 44100"},
    {"empty carrier", {"@mono.wav", "@empty.wav"}, "empty.wav", "no audio"},
    {"empty modulator", {"@empty.wav", "--carrier", "noise"}, "empty.wav", "no audio to vocode"},
    {"empty two-channel modulator", {"@empty2.wav"}, "empty2.wav", "no audio to vocode"},
    {"NaN from the plug-in",
     {"@nan.wav", "--module", "@@passthrough"},
     "passthrough-module",
     "not finite (NaN at frame 1000 of the left channel)"},
    {"infinity from the plug-in, accumulating",
     {"@inf.wav", "--module", "@@passthrough", "--accumulate"},
     "passthrough-module",
     "not finite (-infinity at frame 2500 of the right channel)"},
    {"mono without carrier", {"@mono.wav"}, "mono.wav", "no carrier"},
    {"carrier file and built-in", {"@mono.wav", "@stereo.wav", "--carrier", "noise"}, "--carrier", "use one"},
    {"three files", {"@mono.wav", "@stereo.wav", "@mono.wav"}, "mono.wav", "unexpected argument"},
    {"unknown option", {"@stereo.wav", "--bandz", "16"}, "--bandz", "unknown option"},
    {"too few bands", {"@stereo.wav", "-o", "@out.wav", "--bands", "15"}, "--bands 15", "16 to 24"},
    {"bands not a number", {"@stereo.wav", "-o", "@out.wav", "--bands", "all"}, "--bands all", "16 to 24"},
    {"snapshot scale 3", {"--snapshot", "@shot.png", "--scale", "3"}, "--scale 3", "1 or 2"},
    {"snapshot scale 1.5", {"--snapshot", "@shot.png", "--scale", "1.5"}, "--scale 1.5", "1 or 2"},
    {"scale without a snapshot", {"@stereo.wav", "-o", "@out.wav", "--scale", "2"}, "--scale", "only a --snapshot"},
    {"too many presses", {"@stereo.wav", "-o", "@out.wav", "--shift", "1001"}, "--shift 1001", "presses"},
    {"presses not whole", {"@stereo.wav", "-o", "@out.wav", "--gain", "1.5"}, "--gain 1.5", "presses"},
    {"flag with a value", {"@stereo.wav", "--accumulate=1"}, "--accumulate", "takes no value"},
    {"option without value", {"@stereo.wav", "-o", "@out.wav", "--set"}, "--set", "missing its value"},
    {"no -o", {"@stereo.wav"}, "-o", "missing", false},
    {"no modulator", {}, "MODULATOR", "missing"},
    {"set without =", {"@stereo.wav", "--set", "Volume:4"}, "--set Volume:4", "expected"},
    {"set unknown name", {"@stereo.wav", "--set", "Loudness:4=70"}, "Loudness", "unknown parameter"},
    {"set name case", {"@stereo.wav", "--set", "volume:4=70"}, "volume", "unknown parameter"},
    {"set word as setting", {"@stereo.wav", "--set", "Volume:4=loud"}, "--set Volume:4=loud", "not a whole number"},
    {"set fraction as setting", {"@stereo.wav", "--set", "Volume:4=70.5"}, "--set Volume:4=70.5", "not a whole number"},
    {"set volume 101", {"@stereo.wav", "--set", "Volume:4=101"}, "--set Volume:4=101", "outside 0..100"},
    {"set volume -1", {"@stereo.wav", "--set", "Volume:4=-1"}, "--set Volume:4=-1", "outside 0..100"},
    {"set pan 60", {"@stereo.wav", "--set", "Panning:1=60"}, "--set Panning:1=60", "outside -50..50"},
    {"set pan -51", {"@stereo.wav", "--set", "Panning:1=-51"}, "--set Panning:1=-51", "outside -50..50"},
    {"set grid 201", {"@stereo.wav", "--set", "SynFreq:2=201"}, "--set SynFreq:2=201", "outside 0..200"},
    {"set grid -1", {"@stereo.wav", "--set", "AnaFreq:2=-1"}, "--set AnaFreq:2=-1", "outside 0..200"},
    {"set active 2", {"@stereo.wav", "--set", "active:1=2"}, "--set active:1=2", "outside 0..1"},
    {"set band 25", {"@stereo.wav", "--set", "active:25=0"}, "--set active:25=0", "band 25"},
    {"set band 0", {"@stereo.wav", "--set", "Volume:0=50"}, "--set Volume:0=50", "band 0"},
    {"set index 120", {"@stereo.wav", "--set", "120=0.5"}, "--set 120=0.5", "index 120"},
    {"set index -1", {"@stereo.wav", "--set", "-1=0.5"}, "--set -1=0.5", "index -1"},
    {"set value 1.5", {"@stereo.wav", "--set", "3=1.5"}, "--set 3=1.5", "outside 0..1"},
    {"set value nan", {"@stereo.wav", "--set", "3=nan"}, "--set 3=nan", "not a number"},
    {"set value empty", {"@stereo.wav", "--set", "3="}, "--set 3=", "not a number"},
    {"set index word", {"@stereo.wav", "--set", "gain=0.5"}, "--set gain=0.5", "neither"},
    {"carrier kind", {"@mono.wav", "--carrier", "square:100"}, "square:100", "unknown carrier"},
    {"saw frequency", {"@mono.wav", "--carrier", "saw:fast"}, "saw:fast", "frequency"},
    {"saw at zero", {"@mono.wav", "--carrier", "saw:0"}, "saw:0", "frequency"},
    {"saw above half the rate", {"@mono.wav", "--carrier", "saw:12000"}, "saw:12000", "half the sample rate"},
    {"chord note", {"@mono.wav", "--carrier", "chord:H2"}, "chord:H2", "NOTE"},
    {"chord MIDI 128", {"@mono.wav", "--carrier", "chord:128"}, "chord:128", "NOTE"},
    {"chord top above half the rate", {"@mono.wav", "--carrier", "chord:120"}, "chord:120", "half the sample rate"},
    {"block 0", {"@stereo.wav", "--block", "0"}, "--block 0", "whole number"},
    {"block word", {"@stereo.wav", "--block", "big"}, "--block big", "whole number"},
    {"module missing", {"@stereo.wav", "--module", "@none.so"}, "none.so", "no such module"},
    {"module not a library", {"@stereo.wav", "--module", "@notes.txt"}, "notes.txt", "cannot load"},
    {"output folder missing", {"@stereo.wav", "-o", "@nowhere/out.wav"}, "nowhere/out.wav", "cannot create"},
    {"output is a folder", {"@stereo.wav", "-o", "@"}, "render-test-", "folder"},
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.label;
}

class RenderErrors : public RenderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RenderErrors, OneLineNamingTheFaultNoOutput)
{
    const ErrorCase& c = GetParam();
    if (c.label == std::string("unreadable modulator") && geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    constexpr int32_t rate = 22050;
    writeAudio("mono.wav", rate, {noise(4000, 1)});
    writeAudio("stereo.wav", rate, {noise(4000, 1), saw(4000, 110.0, rate)});
    writeAudio("rate44k.wav", 44100, {saw(4000, 110.0, 44100)});
    writeAudio("empty.wav", rate, {std::vector<float>()});
    writeAudio("empty2.wav", rate, {std::vector<float>(), std::vector<float>()});
    std::vector<float> broken = noise(4000, 3);
    broken[1000] = std::numeric_limits<float>::quiet_NaN();
    writeAudio("nan.wav", rate, {broken, saw(4000, 110.0, rate)}, true);
    broken[1000] = 0.0f;
    std::vector<float> carrier = saw(4000, 110.0, rate);
    carrier[2500] = -std::numeric_limits<float>::infinity();
    writeAudio("inf.wav", rate, {broken, carrier}, true);
    writeAudio("locked.wav", rate, {noise(100, 2)});
    chmod(path("locked.wav").c_str(), 0);
    std::FILE* text = std::fopen(path("notes.txt").c_str(), "w");
    ASSERT_NE(text, nullptr);
    std::fputs("not audio at all\n", text);
    std::fclose(text);
    const std::vector<std::string> before = folderContents();

    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        if (argument == "@@passthrough") {
            arguments.push_back(builtTools().passThroughModule);
        } else {
            arguments.push_back(argument[0] == '@' ? path(argument.substr(1)) : argument);
        }
    }
    const auto has = [&](const char* option) {
        return std::find(c.arguments.begin(), c.arguments.end(), option) != c.arguments.end();
    };
    if (c.addOutput && !has("-o")) {
        arguments.insert(arguments.end(), {"-o", path("out.wav")});
    }
    if (!has("--module")) {
        arguments.insert(arguments.begin(), {"--module", builtTools().module});
    }

    const RunResult result = run(arguments);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_GT(result.exitCode, 0) << "the renderer crashed";
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not one line: " << result.err;
    EXPECT_NE(result.err.find(c.names), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.what), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(folderContents(), before) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Table, RenderErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& row) {
                             std::string name = row.param.label;
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace rendertest
