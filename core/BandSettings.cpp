#include "core/BandSettings.h"

#include "core/Parameters.h"

namespace core {
namespace {

constexpr auto relaxed = std::memory_order_relaxed;

}  // namespace

int32_t BandSettings::get(int32_t group, int32_t band) const
{
    switch (group) {
    case GroupActive: return active[band].load(relaxed);
    case GroupSynFreq: return synIndex[band].load(relaxed);
    case GroupAnaFreq: return anaIndex[band].load(relaxed);
    case GroupPanning: return pan[band].load(relaxed);
    default: return volume[band].load(relaxed);
    }
}

void BandSettings::set(int32_t group, int32_t band, int32_t setting)
{
    switch (group) {
    // Release: a block that sees the band on also sees the clear request
    // counted before it.
    case GroupActive: active[band].store(static_cast<uint8_t>(setting), std::memory_order_release); break;
    case GroupSynFreq: synIndex[band].store(setting, relaxed); break;
    case GroupAnaFreq: anaIndex[band].store(setting, relaxed); break;
    case GroupPanning: pan[band].store(setting, relaxed); break;
    default: volume[band].store(setting, relaxed); break;
    }
}

}  // namespace core
