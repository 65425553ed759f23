// What the renderer checks of the plug-in's output as it passes: that every
// sample is finite, and its peak level, reported at the end.
#pragma once

#include <cstdint>
#include <string>

namespace render {

class OutputCheck {
public:
    // Two channels of `frames` samples, the next frames of the output.
    void take(const float* left, const float* right, int32_t frames);

    bool allFinite() const { return firstBadFrame < 0; }
    // The first sample that is not finite: its frame, channel (0 left, 1 right)
    // and value.
    int64_t badFrame() const { return firstBadFrame; }
    int32_t badChannel() const { return firstBadChannel; }
    float badValue() const { return firstBadValue; }

    // The largest magnitude of any finite sample so far, 1.0 at full scale.
    float peak() const { return peakMagnitude; }

private:
    int64_t framesSeen = 0;
    int64_t firstBadFrame = -1;
    int32_t firstBadChannel = 0;
    float firstBadValue = 0.0f;
    float peakMagnitude = 0.0f;
};

// A peak magnitude in decibels relative to full scale, to two decimals, with
// its sign: "-6.02 dBFS", "+3.52 dBFS", "-inf dBFS" for silence.
std::string decibelsFullScale(float peak);

}  // namespace render
