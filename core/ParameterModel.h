// The 120 host parameters: five groups of 24 bands, each a small integer
// setting behind a 0..1 host value.
#pragma once

#include "dsp/BandGains.h"
#include "dsp/FrequencyGrid.h"
#include "dsp/SignalState.h"

#include <atomic>
#include <cstdint>

namespace core {

constexpr int32_t kNumParams = 5 * dsp::kBands;

enum ParameterGroup : int32_t {
    GroupActive = 0,
    GroupSynFreq = 1,
    GroupAnaFreq = 2,
    GroupPanning = 3,
    GroupVolume = 4,
};

struct ParameterAddress {
    int32_t group;
    int32_t band;
};

constexpr bool isParameterIndex(int32_t index)
{
    return index >= 0 && index < kNumParams;
}

constexpr ParameterAddress addressOf(int32_t index)
{
    return {index / dsp::kBands, index % dsp::kBands};
}

constexpr int32_t parameterIndex(int32_t group, int32_t band)
{
    return group * dsp::kBands + band;
}

// The name every parameter of a group shares ("active", "SynFreq", ...).
const char* groupName(int32_t group);

// Host value to setting: single-precision constants, double arithmetic,
// truncation toward zero. Values outside 0..1 are brought into the setting's
// range (frequency 0..200, pan -50..50, volume 0..100); NaN counts as 0.
int32_t settingFromValue(int32_t group, float value);

// Setting to host value; written back it gives the same setting.
float valueFromSetting(int32_t group, int32_t setting);

// The five settings of every band. Any thread writes them through the
// parameter setter and any thread reads them: each element is its own atomic.
struct BandSettings {
    std::atomic<uint8_t> active[dsp::kBands];
    std::atomic<int32_t> anaIndex[dsp::kBands];
    std::atomic<int32_t> synIndex[dsp::kBands];
    std::atomic<int32_t> pan[dsp::kBands];
    std::atomic<int32_t> volume[dsp::kBands];

    int32_t get(int32_t group, int32_t band) const;
};

}  // namespace core
