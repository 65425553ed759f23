// Audio files through libsndfile: the inputs read block by block, and the
// output written to a temporary file beside the target that takes the
// target's name only when everything has been written.
#pragma once

#include "tools/render/Carriers.h"

#include <cstdint>
#include <string>
#include <vector>

// libsndfile's handle; its header stays out of the other files.
struct sf_private_tag;

namespace render {

class InputFile {
public:
    // Throws RenderError naming the file: missing, not readable, not audio.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& path() const { return filePath; }
    int32_t channels() const { return channelCount; }
    int32_t sampleRateHz() const { return rateHz; }
    int64_t frames() const { return frameCount; }

    // Reads up to `frames` interleaved frames; returns how many, 0 at the end.
    // Throws RenderError on a read error.
    int32_t read(float* interleaved, int32_t frames);
    void rewind();

private:
    std::string filePath;
    sf_private_tag* file = nullptr;
    int32_t channelCount = 0;
    int32_t rateHz = 0;
    int64_t frameCount = 0;
};

// The first channel of a file, from its start again whenever it ends. The file
// must hold at least one frame.
class LoopingChannel final : public SignalSource {
public:
    explicit LoopingChannel(InputFile& file);
    void fill(float* samples, int32_t frames) override;

private:
    InputFile& file;
    std::vector<float> interleaved;
};

// 32-bit float WAV, written under a temporary name in the target's folder and
// renamed to the target by commit(); dropped without commit() (an error, or
// an interrupt), the temporary file is removed and the target is untouched.
class OutputFile {
public:
    // Throws RenderError naming the target when the file cannot be created.
    OutputFile(const std::string& path, int32_t channels, int32_t sampleRateHz);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws RenderError on a write error (a full disk, for instance).
    void write(const float* interleaved, int32_t frames);
    void commit();

private:
    void discard();

    std::string targetPath;
    std::string temporaryPath;
    sf_private_tag* file = nullptr;
};

}  // namespace render
