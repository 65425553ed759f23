// The 120 parameters: five groups of 24 bands, each a small integer setting.
// One table holds what every face needs of a group (names, range, default,
// the conversions to host values and the display texts), so the VST 2 face,
// the other faces, the editor's bridge and the renderer share one arithmetic.
#pragma once

#include "dsp/BandGains.h"
#include "dsp/FrequencyGrid.h"
#include "dsp/SignalState.h"

#include <cstddef>
#include <cstdint>

namespace core {

enum ParameterGroup : int32_t {
    GroupActive = 0,
    GroupSynFreq = 1,
    GroupAnaFreq = 2,
    GroupPanning = 3,
    GroupVolume = 4,
};

constexpr int32_t kGroupCount = 5;
constexpr int32_t kNumParams = kGroupCount * dsp::kBands;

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

struct ParameterGroupInfo {
    const char* name;    // the name all 24 share on the VST 2 face ("active", "SynFreq", ...)
    const char* title;   // the setting's word in band-naming titles ("Band 3 Volume")
    const char* symbol;  // lower-case stem for machine names ("volume")
    int32_t minSetting;
    int32_t maxSetting;
    const char* unit;  // of the display text: "Hz", "dB" or ""
};

// Any thread. group is 0..4.
const ParameterGroupInfo& groupInfo(int32_t group);
const char* groupName(int32_t group);
constexpr int32_t kSettingSteps[kGroupCount] = {1, dsp::kMaxGridIndex, dsp::kMaxGridIndex, dsp::kMaxPan - dsp::kMinPan,
                                                dsp::kMaxVolume};
constexpr int32_t stepCount(int32_t group)
{
    return kSettingSteps[group];
}

// Both frequencies of band b start at grid point 8 + 8b, the pan centred, the
// volume at 0 dB, every band on.
int32_t defaultSetting(int32_t index);
int32_t clampSetting(int32_t group, int32_t setting);

// The VST 2 host value, 0..1. To a setting: single-precision constants, double
// arithmetic, truncation toward zero; values outside 0..1 are brought into the
// setting's range and NaN counts as 0. Back: written again it gives the same
// setting.
int32_t settingFromValue(int32_t group, float value);
float valueFromSetting(int32_t group, int32_t setting);

// Evenly stepped 0..1 for faces that normalise (VST 3): (setting - min) / steps,
// and back to the nearest step, clamped; NaN gives the lowest setting.
double normalizedFromSetting(int32_t group, int32_t setting);
int32_t settingFromNormalized(int32_t group, double normalized);

// The values texts show: the whole Hertz of a frequency setting (the grid's
// display table; settings outside the grid are held to it), and a volume
// setting's gain from unity in half decibels (setting 80 is 0 dB; setting 0
// is silence, whatever this says).
int32_t hertzOfSetting(int32_t gridIndex);
int32_t halfDecibelsOfVolume(int32_t volume);

// Texts; each writes at most size bytes, terminator included.
// "Band 3 Volume": bands count from 1.
void parameterTitle(int32_t index, char* out, std::size_t size);
// "On"/"Off", "1234 Hz", "Ctr"/"25L"/"25R", "-3.5 dB"/"-inf dB": the status
// line's values with their units.
void formatSetting(int32_t group, int32_t setting, char* out, std::size_t size);
// The inverse of formatSetting, lenient about case, spaces and units ("1.2 kHz",
// "-25", "L25", "-oo"); a number picks the nearest setting. False, with setting
// untouched, for a text that is none of these.
bool parseSetting(int32_t group, const char* text, int32_t& setting);

}  // namespace core
