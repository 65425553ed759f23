#include "tools/render/OutputCheck.h"

#include <cmath>
#include <cstdio>

namespace render {

void OutputCheck::take(const float* left, const float* right, int32_t frames)
{
    for (int32_t n = 0; n < frames; ++n) {
        const float samples[2] = {left[n], right[n]};
        for (int32_t channel = 0; channel < 2; ++channel) {
            const float s = samples[channel];
            if (!std::isfinite(s)) {
                if (firstBadFrame < 0) {
                    firstBadFrame = framesSeen + n;
                    firstBadChannel = channel;
                    firstBadValue = s;
                }
            } else if (std::fabs(s) > peakMagnitude) {
                peakMagnitude = std::fabs(s);
            }
        }
    }
    framesSeen += frames;
}

std::string decibelsFullScale(float peak)
{
    if (!(peak > 0.0f)) {
        return "-inf dBFS";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f dBFS", 20.0 * std::log10(static_cast<double>(peak)));
    return text;
}

}  // namespace render
