// The band gain law: a band's volume (0..100, 80 = 0 dB, 0.5 dB a step, 0 is
// silence) and pan (-50 full left .. 50 full right) to its two output gains.
#pragma once

#include <cstdint>

namespace dsp {

constexpr int32_t kMinVolume = 0;
constexpr int32_t kMaxVolume = 100;
constexpr int32_t kUnityVolume = 80;
constexpr int32_t kMinPan = -50;
constexpr int32_t kMaxPan = 50;

struct BandGains {
    float left;
    float right;
};

// 10^((volume - 80) * 0.025) rounded to float, one entry per volume 0..100, so
// the audio thread computes gains without a power function. Entry 0 is unused
// (volume 0 is exact silence).
class VolumeTable {
public:
    VolumeTable();
    float linearGain(int32_t volume) const { return gains[volume]; }

private:
    float gains[kMaxVolume + 1];
};

// Any thread, no allocation. Volume and pan must lie in their ranges. The pan
// law is linear: the two gains add up to the volume's gain.
BandGains computeBandGains(const VolumeTable& table, int32_t volume, int32_t pan);

}  // namespace dsp
