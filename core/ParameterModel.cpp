#include "core/ParameterModel.h"

#include <cmath>

namespace core {
namespace {

constexpr const char* kGroupNames[] = {"active", "SynFreq", "AnaFreq", "Panning", "Volume"};

// trunc(x * scale + 0.5), held within 0..limit; the limit is applied before the
// truncation so that no out-of-range double is ever converted to an integer.
int32_t scaledIndex(float value, float scale, int32_t limit)
{
    const double x = std::isnan(value) ? 0.0 : static_cast<double>(value);
    double t = x * static_cast<double>(scale) + static_cast<double>(0.5f);
    if (!(t > 0.0)) {
        t = 0.0;
    } else if (t > limit) {
        t = limit;
    }
    return static_cast<int32_t>(t);
}

}  // namespace

const char* groupName(int32_t group)
{
    return kGroupNames[group];
}

int32_t settingFromValue(int32_t group, float value)
{
    switch (group) {
    case GroupActive:
        return static_cast<double>(value) > static_cast<double>(0.5f) ? 1 : 0;
    case GroupSynFreq:
    case GroupAnaFreq:
        return scaledIndex(value, 200.0f, dsp::kMaxGridIndex);
    case GroupPanning:
        return scaledIndex(value, 100.0f, dsp::kMaxPan - dsp::kMinPan) + dsp::kMinPan;
    default:
        return scaledIndex(value, 100.0f, dsp::kMaxVolume);
    }
}

float valueFromSetting(int32_t group, int32_t setting)
{
    switch (group) {
    case GroupActive:
        return setting != 0 ? 1.0f : 0.0f;
    case GroupSynFreq:
    case GroupAnaFreq:
        return static_cast<float>(setting * static_cast<double>(0.005f));
    case GroupPanning:
        return static_cast<float>((setting + 50) * static_cast<double>(0.01f));
    default:
        return static_cast<float>(setting * static_cast<double>(0.01f));
    }
}

int32_t BandSettings::get(int32_t group, int32_t band) const
{
    constexpr auto relaxed = std::memory_order_relaxed;
    switch (group) {
    case GroupActive:
        return active[band].load(relaxed);
    case GroupSynFreq:
        return synIndex[band].load(relaxed);
    case GroupAnaFreq:
        return anaIndex[band].load(relaxed);
    case GroupPanning:
        return pan[band].load(relaxed);
    default:
        return volume[band].load(relaxed);
    }
}

}  // namespace core
