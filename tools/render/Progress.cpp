#include "tools/render/Progress.h"

#include <cstdio>
#include <unistd.h>

namespace render {
namespace {

constexpr int32_t kBarWidth = 40;  // characters between the brackets

}  // namespace

ProgressBar::ProgressBar(int64_t totalFrames, int32_t sampleRateHz)
    : total(totalFrames),
      shown(isatty(STDERR_FILENO) == 1 && static_cast<double>(totalFrames) > kMinimumSeconds * sampleRateHz)
{
}

ProgressBar::~ProgressBar()
{
    if (shown && drawnPercent >= 0) {
        std::fprintf(stderr, "\r%*s\r", kBarWidth + 8, "");
        std::fflush(stderr);
    }
}

void ProgressBar::update(int64_t doneFrames)
{
    if (!shown || total <= 0) {
        return;
    }
    const auto percent = static_cast<int32_t>(doneFrames * 100 / total);
    if (percent == drawnPercent) {
        return;
    }
    drawnPercent = percent;
    char bar[kBarWidth + 1];
    const int32_t filled = percent * kBarWidth / 100;
    for (int32_t i = 0; i < kBarWidth; ++i) {
        bar[i] = i < filled ? '#' : '.';
    }
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}

}  // namespace render
