// Deterministic test inputs: a voice-like modulator (harmonics of a gliding
// pitch under a syllable envelope, with noise bursts) and a sawtooth carrier.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace testsignals {

inline std::vector<float> voiceLike(int frames, float sampleRateHz, uint32_t seed = 1)
{
    std::vector<float> out(static_cast<size_t>(frames));
    uint32_t noise = seed * 2654435761u + 1u;
    double phase = 0.0;
    for (int n = 0; n < frames; ++n) {
        const double t = n / static_cast<double>(sampleRateHz);
        const double pitchHz = 140.0 + 40.0 * std::sin(2.0 * M_PI * 0.7 * t);
        phase += pitchHz / sampleRateHz;
        const double syllable = 0.5 - 0.5 * std::cos(2.0 * M_PI * 3.0 * t);
        double voiced = 0.0;
        for (int h = 1; h <= 12; ++h) {
            voiced += std::sin(2.0 * M_PI * h * phase) / h;
        }
        noise = noise * 1664525u + 1013904223u;
        const double hiss =
            (static_cast<double>(noise >> 8) / 8388608.0 - 1.0) * (std::fmod(t, 0.5) < 0.08 ? 0.3 : 0.01);
        out[static_cast<size_t>(n)] = static_cast<float>(0.4 * syllable * voiced + hiss);
    }
    return out;
}

inline std::vector<float> saw(int frames, float sampleRateHz, double frequencyHz)
{
    std::vector<float> out(static_cast<size_t>(frames));
    double phase = 0.0;
    for (int n = 0; n < frames; ++n) {
        out[static_cast<size_t>(n)] = static_cast<float>(0.5 * (2.0 * phase - 1.0));
        phase += frequencyHz / sampleRateHz;
        phase -= std::floor(phase);
    }
    return out;
}

inline std::vector<float> sine(int frames, float sampleRateHz, double frequencyHz, double amplitude)
{
    std::vector<float> out(static_cast<size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        out[static_cast<size_t>(n)] =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequencyHz * n / sampleRateHz));
    }
    return out;
}

}  // namespace testsignals
