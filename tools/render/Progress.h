// A progress bar on standard error, shown only when it is a terminal and the
// file is long enough for the wait to matter.
#pragma once

#include <cstdint>

namespace render {

class ProgressBar {
public:
    // Shown for more than this many seconds of audio.
    static constexpr double kMinimumSeconds = 10.0;

    ProgressBar(int64_t totalFrames, int32_t sampleRateHz);
    // Clears the bar's line.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws only when the shown percentage changes.
    void update(int64_t doneFrames);

private:
    int64_t total;
    bool shown;
    int32_t drawnPercent = -1;
};

}  // namespace render
