// What the renderer's tests share: a scratch folder per test, audio files
// written and read with libsndfile, and a way to run the built renderer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rendertest {

// Paths given on the test program's command line (see main.cpp).
struct BuiltTools {
    std::string renderer;
    std::string module;
    std::string passThroughModule;  // hands its inputs to its outputs unchanged
};
BuiltTools& builtTools();

// One vector of samples per channel.
using Channels = std::vector<std::vector<float>>;

struct AudioFile {
    int32_t sampleRateHz = 0;
    int32_t format = 0;  // libsndfile's SF_FORMAT_* bits
    Channels channels;
    int64_t frames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

struct RunResult {
    int exitCode;  // -1 if the renderer did not exit normally
    std::string out;
    std::string err;
};

// Test signals, the same on every run.
std::vector<float> noise(std::size_t frames, uint32_t seed, float level = 0.5f);
std::vector<float> saw(std::size_t frames, double frequencyHz, double sampleRateHz);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside this test's scratch folder.
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // Writes 16-bit PCM unless `asFloat`.
    std::string writeAudio(const std::string& name, int32_t sampleRateHz, const Channels& channels,
                           bool asFloat = false);
    static AudioFile readAudio(const std::string& file);
    // The names in the scratch folder, sorted.
    std::vector<std::string> folderContents() const;

    // Runs the renderer with exactly these arguments.
    static RunResult run(const std::vector<std::string>& arguments);
    // Runs it with --module pointing at the built module, expects success and
    // returns the output file.
    AudioFile render(std::vector<std::string> arguments, const std::string& outputName = "out.wav");

    std::string folder;
};

}  // namespace rendertest
