#include "dsp/BandGains.h"

#include "dsp/PortableMath.h"

namespace dsp {

VolumeTable::VolumeTable()
{
    for (int32_t v = kMinVolume; v <= kMaxVolume; ++v) {
        gains[v] = static_cast<float>(portable::powerOfTen(static_cast<double>(v - kUnityVolume) * 0.025));
    }
}

BandGains computeBandGains(const VolumeTable& table, int32_t volume, int32_t pan)
{
    if (volume == 0) {
        return {0.0f, 0.0f};
    }
    const double g = table.linearGain(volume);
    const float q = static_cast<float>(static_cast<double>(pan + 50) * 0.01);
    return {static_cast<float>((1.0 - q) * g), static_cast<float>(q * g)};
}

}  // namespace dsp
