// The plug-in's ports, shared by the DSP module, the UI module and the
// generator of the bundle's Turtle files: four audio ports, then one control
// port per parameter in the engine's order (group * 24 + band), holding the
// setting itself (grid index, pan, volume step, 0/1), never a 0..1 value.
#pragma once

#include "core/Parameters.h"

#include <cstddef>
#include <cstdint>

namespace lv2face {

// The URIs that name the plug-in, its UI and its presets. Stable: hosts store
// them in sessions.
constexpr const char* kPluginUri = "urn:channel-vocoder:lv2";
constexpr const char* kUiUri = "urn:channel-vocoder:lv2:ui";
constexpr const char* kPresetUriStem = "urn:channel-vocoder:lv2:preset:";

enum AudioPort : uint32_t {
    kModulatorPort = 0,  // the voice, the main input
    kCarrierPort = 1,    // the synth, on the sidechain
    kLeftPort = 2,
    kRightPort = 3,
};
constexpr uint32_t kFirstControlPort = 4;
constexpr uint32_t kPortCount = kFirstControlPort + static_cast<uint32_t>(core::kNumParams);

constexpr bool isControlPort(uint32_t port)
{
    return port >= kFirstControlPort && port < kPortCount;
}
constexpr int32_t parameterOfPort(uint32_t port)
{
    return static_cast<int32_t>(port - kFirstControlPort);
}
constexpr uint32_t portOfParameter(int32_t index)
{
    return kFirstControlPort + static_cast<uint32_t>(index);
}

// Any thread, the audio thread included (no library call, no text): the
// setting a control port's value stands for. On/off is on above 0 (LV2's
// toggle rule); the others go to the nearest whole setting, held within the
// group's range; NaN is the group's lowest setting, as a NaN host value is on
// the VST 2 face.
int32_t settingFromPortValue(int32_t group, float value);

// The value a control port holds for a setting: the setting itself.
inline float portValueFromSetting(int32_t setting)
{
    return static_cast<float>(setting);
}

// The port's symbol: "band03_syn_freq", bands counted from 1 and written with
// two digits so that symbols sort by band. Always terminated; at most size bytes.
void portSymbol(int32_t index, char* out, std::size_t size);

}  // namespace lv2face
