// The table of settings every module renders, and the input it renders: the
// same on every build, generated with additions and multiplications only, so
// no maths library can make two builds' inputs differ.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

constexpr int32_t kBands = 24;
constexpr int32_t kNumParams = 5 * kBands;

// A host's view of the parameter layout: index = 24 * group + band.
enum Group : int32_t { Active = 0, SynFreq = 1, AnaFreq = 2, Panning = 3, Volume = 4 };
constexpr int32_t param(Group group, int32_t band)
{
    return kBands * group + band;
}

// Host values of the settings: a grid index over 200, pan + 50 and volume over 100.
constexpr float gridValue(int32_t index)
{
    return static_cast<float>(index) / 200.0f;
}
constexpr float panValue(int32_t pan)
{
    return static_cast<float>(pan + 50) / 100.0f;
}
constexpr float volumeValue(int32_t volume)
{
    return static_cast<float>(volume) / 100.0f;
}

// What a host does between two blocks.
struct HostEvent {
    enum Kind { Parameter, SampleRate, Mains };
    int32_t beforeBlock;  // 0: before the first block
    Kind kind;
    int32_t index;  // Parameter: the parameter; Mains: 0 suspend, 1 resume
    float value;    // Parameter: the host value; SampleRate: Hz
};

enum class Expect { Sound, Silence };

struct RenderCase {
    const char* name;
    float sampleRateHz;
    int32_t frames;
    std::vector<int32_t> blockSizes;  // cycled until every frame is rendered; 0 is a block too
    std::vector<HostEvent> events;    // in block order
    Expect expect;
    bool hostileInput;  // NaN, infinities and subnormals among the input samples
};

const std::vector<RenderCase>& renderCases();

// The case's two inputs: a voice-like modulator (glottal pulses through two
// fixed resonators and noise, in syllables) and a saw carrier.
struct RenderInput {
    std::vector<float> modulator;
    std::vector<float> carrier;
};
RenderInput makeInput(const RenderCase& c);

}  // namespace render
