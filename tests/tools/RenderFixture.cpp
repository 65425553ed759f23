#include "tests/tools/RenderFixture.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace rendertest {

BuiltTools& builtTools()
{
    static BuiltTools tools;
    return tools;
}

std::vector<float> noise(std::size_t frames, uint32_t seed, float level)
{
    std::vector<float> samples(frames);
    uint32_t state = seed * 2654435761u + 1u;
    for (float& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = level * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
    return samples;
}

std::vector<float> saw(std::size_t frames, double frequencyHz, double sampleRateHz)
{
    std::vector<float> samples(frames);
    double phase = 0.0;
    for (float& sample : samples) {
        sample = static_cast<float>(0.5 * (2.0 * phase - 1.0));
        phase += frequencyHz / sampleRateHz;
        phase -= phase >= 1.0 ? 1.0 : 0.0;
    }
    return samples;
}

void RenderTest::SetUp()
{
    ASSERT_FALSE(builtTools().renderer.empty()) << "run with --renderer=PATH --module=PATH";
    std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
}

void RenderTest::TearDown()
{
    // A failing test keeps its files as evidence.
    if (!folder.empty() && !HasFailure()) {
        std::filesystem::remove_all(folder);
    } else if (!folder.empty()) {
        std::printf("files kept in %s\n", folder.c_str());
    }
}

std::string RenderTest::writeAudio(const std::string& name, int32_t sampleRateHz, const Channels& channels,
                                   bool asFloat)
{
    const std::string file = path(name);
    SF_INFO info{};
    info.samplerate = sampleRateHz;
    info.channels = static_cast<int>(channels.size());
    info.format = SF_FORMAT_WAV | (asFloat ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    EXPECT_NE(sf, nullptr) << sf_strerror(nullptr);
    if (sf == nullptr) {
        return file;
    }
    const std::size_t frames = channels.empty() ? 0 : channels[0].size();
    std::vector<float> interleaved(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            interleaved[i * channels.size() + c] = channels[c][i];
        }
    }
    EXPECT_EQ(sf_writef_float(sf, interleaved.data(), static_cast<sf_count_t>(frames)),
              static_cast<sf_count_t>(frames));
    sf_close(sf);
    return file;
}

AudioFile RenderTest::readAudio(const std::string& file)
{
    AudioFile audio;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    EXPECT_NE(sf, nullptr) << file << ": " << sf_strerror(nullptr);
    if (sf == nullptr) {
        return audio;
    }
    audio.sampleRateHz = info.samplerate;
    audio.format = info.format;
    const auto frames = static_cast<std::size_t>(info.frames);
    const auto count = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(frames * count);
    EXPECT_EQ(sf_readf_float(sf, interleaved.data(), info.frames), info.frames);
    sf_close(sf);
    audio.channels.assign(count, std::vector<float>(frames));
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < count; ++c) {
            audio.channels[c][i] = interleaved[i * count + c];
        }
    }
    return audio;
}

std::vector<std::string> RenderTest::folderContents() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

std::string slurp(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunResult RenderTest::run(const std::vector<std::string>& arguments)
{
    // The captured streams go to files outside the scratch folder, so a test
    // can compare the folder's contents before and after.
    char outName[] = "/tmp/render-out-XXXXXX";
    char errName[] = "/tmp/render-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    std::vector<char*> argv;
    std::string program = builtTools().renderer;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(outFd);
    close(errFd);
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outName), slurp(errName)};
    unlink(outName);
    unlink(errName);
    return result;
}

AudioFile RenderTest::render(std::vector<std::string> arguments, const std::string& outputName)
{
    arguments.insert(arguments.end(), {"--module", builtTools().module, "-o", path(outputName)});
    const RunResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    if (result.exitCode != 0) {
        return {};
    }
    return readAudio(path(outputName));
}

}  // namespace rendertest
