#include "tools/render/AudioFiles.h"

#include "tools/render/Errors.h"

#include <sndfile.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace render {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw RenderError(path + ": " + why);
}

// The temporary output of this run, removed if the user interrupts it. Only
// one output is open at a time; written before the handlers can see it.
char interruptedTemporary[4096] = {};

extern "C" void removeTemporaryAndExit(int signalNumber)
{
    if (interruptedTemporary[0] != '\0') {
        unlink(interruptedTemporary);
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void guardAgainstInterrupts(const std::string& temporary)
{
    if (temporary.size() >= sizeof interruptedTemporary) {
        return;
    }
    std::memcpy(interruptedTemporary, temporary.c_str(), temporary.size() + 1);
    std::signal(SIGINT, removeTemporaryAndExit);
    std::signal(SIGTERM, removeTemporaryAndExit);
    std::signal(SIGHUP, removeTemporaryAndExit);
}

void releaseInterruptGuard()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    interruptedTemporary[0] = '\0';
}

}  // namespace

InputFile::InputFile(const std::string& path) : filePath(path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        fail(path, errno == ENOENT ? "no such file" : std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        fail(path, "is a folder, not an audio file");
    }
    if (access(path.c_str(), R_OK) != 0) {
        fail(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    SF_INFO info{};
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        fail(path, std::string("not an audio file that can be read (") + sf_strerror(nullptr) + ")");
    }
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        fail(path, "has no channels or no sample rate");
    }
    channelCount = info.channels;
    rateHz = info.samplerate;
    frameCount = info.frames;
}

InputFile::~InputFile()
{
    sf_close(file);
}

int32_t InputFile::read(float* interleaved, int32_t frames)
{
    const sf_count_t got = sf_readf_float(file, interleaved, frames);
    if (got < frames && sf_error(file) != SF_ERR_NO_ERROR) {
        fail(filePath, std::string("read error (") + sf_strerror(file) + ")");
    }
    return static_cast<int32_t>(got);
}

void InputFile::rewind()
{
    if (sf_seek(file, 0, SEEK_SET) != 0) {
        fail(filePath, "cannot return to its start to loop it");
    }
}

LoopingChannel::LoopingChannel(InputFile& input) : file(input) {}

void LoopingChannel::fill(float* samples, int32_t frames)
{
    const auto channels = static_cast<std::size_t>(file.channels());
    interleaved.resize(static_cast<std::size_t>(frames) * channels);
    int32_t done = 0;
    bool rewound = false;
    while (done < frames) {
        const int32_t got = file.read(interleaved.data(), frames - done);
        if (got == 0) {
            // A file that yields nothing straight after a rewind would loop forever.
            if (rewound) {
                fail(file.path(), "yields no audio to loop");
            }
            file.rewind();
            rewound = true;
            continue;
        }
        rewound = false;
        for (int32_t i = 0; i < got; ++i) {
            samples[done + i] = interleaved[static_cast<std::size_t>(i) * channels];
        }
        done += got;
    }
}

OutputFile::OutputFile(const std::string& path, int32_t channels, int32_t sampleRateHz) : targetPath(path)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        fail(path, "names a folder, not a file");
    }
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        fail(path, "is a folder, not a file");
    }
    std::string pattern = folder + "." + name + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        fail(path, std::string("cannot create the output (") + std::strerror(errno) + ")");
    }
    temporaryPath = pattern;
    guardAgainstInterrupts(temporaryPath);
    // mkstemp makes the file private; give it what any new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRateHz;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (file == nullptr) {
        close(fd);
        const std::string why = sf_strerror(nullptr);
        discard();
        fail(path, "cannot write a float WAV file (" + why + ")");
    }
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::write(const float* interleaved, int32_t frames)
{
    if (sf_writef_float(file, interleaved, frames) != frames) {
        fail(targetPath, std::string("write error (") + sf_strerror(file) + ")");
    }
}

void OutputFile::commit()
{
    const int closeError = sf_close(file);
    file = nullptr;
    if (closeError != 0) {
        discard();
        fail(targetPath, std::string("write error (") + sf_error_number(closeError) + ")");
    }
    if (std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        discard();
        fail(targetPath, "cannot replace the file (" + why + ")");
    }
    temporaryPath.clear();
    releaseInterruptGuard();
}

void OutputFile::discard()
{
    if (file != nullptr) {
        sf_close(file);
        file = nullptr;
    }
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
        releaseInterruptGuard();
    }
}

}  // namespace render
