// The signals and renders both test hosts use: a voice-like modulator and
// a chord carrier, the VST 2 module's render as the reference (settings before
// the first block, every change between blocks, the blocks cut at each
// change's frame), and the comparisons.
#pragma once

#include "tests/vst3/Instance.h"
#include "tests/vst3/Modules.h"

#include <cstdint>
#include <vector>

namespace vst3test {

struct Setting {
    int32_t index;
    int32_t setting;
};

struct Change {
    int32_t frame;
    int32_t index;
    int32_t setting;
};

// Settings every render case sets (band 3 off, band 1's synthesis frequency
// at 50, band 5's analysis at 100, band 2 at 40 left, band 10 at volume 95,
// band 24 at 60).
extern const std::vector<Setting> kSettings;

Signal makeSignal(double rateHz, int32_t frames);
// The parameter's normalised value for a setting.
double normalized(int32_t index, int32_t setting);
// The first frame where a and b differ in either channel (bit for bit), or -1.
int64_t firstDifference(const Stereo& a, const Stereo& b);
bool allFinite(const Stereo& s);
bool anySound(const Stereo& s);
Stereo renderVst2(const Vst2Module& module, double rateHz, const Signal& in, const std::vector<Setting>& settings,
                  const std::vector<Change>& changes, int32_t block);

}  // namespace vst3test
