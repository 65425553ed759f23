// The five settings of every band. Any thread writes them through the
// parameter setter and any thread reads them: each element is its own atomic.
#pragma once

#include "dsp/SignalState.h"

#include <atomic>
#include <cstdint>

namespace core {

struct BandSettings {
    std::atomic<uint8_t> active[dsp::kBands];
    std::atomic<int32_t> anaIndex[dsp::kBands];
    std::atomic<int32_t> synIndex[dsp::kBands];
    std::atomic<int32_t> pan[dsp::kBands];
    std::atomic<int32_t> volume[dsp::kBands];

    // Any thread; group 0..4, band 0..23, setting within the group's range.
    int32_t get(int32_t group, int32_t band) const;
    void set(int32_t group, int32_t band, int32_t setting);
};

}  // namespace core
