#include "tools/render/ParameterSetting.h"

#include "tools/render/Errors.h"
#include "tools/render/NumberParsing.h"
#include "core/Parameters.h"

#include <cmath>
#include <cstring>

namespace render {
namespace {

// What a group's setting means, for messages; indexed by core::ParameterGroup.
constexpr const char* kSettingMeaning[core::kGroupCount] = {
    "0 (off) or 1 (on)", "a grid index", "a grid index", "a pan position", "a volume step",
};

[[noreturn]] void reject(const std::string& text, const std::string& why)
{
    throw UsageError("--set " + text + ": " + why);
}

int32_t groupByName(const std::string& text, const std::string& name)
{
    for (int32_t group = 0; group < core::kGroupCount; ++group) {
        if (name == core::groupName(group)) {
            return group;
        }
    }
    reject(text, "unknown parameter name '" + name + "' (expected active, SynFreq, AnaFreq, Panning or Volume)");
}

ParameterSetting parseReadable(const std::string& text, const std::string& key, const std::string& setting)
{
    const auto colon = key.find(':');
    const int32_t group = groupByName(text, key.substr(0, colon));
    const auto band = parseWholeNumber(key.substr(colon + 1));
    if (!band) {
        reject(text, "band '" + key.substr(colon + 1) + "' is not a whole number");
    }
    if (*band < 1 || *band > dsp::kBands) {
        reject(text, "band " + std::to_string(*band) + " is outside 1.." + std::to_string(dsp::kBands));
    }
    const auto number = parseWholeNumber(setting);
    if (!number) {
        reject(text, "setting '" + setting + "' is not a whole number");
    }
    const core::ParameterGroupInfo& range = core::groupInfo(group);
    if (*number < range.minSetting || *number > range.maxSetting) {
        reject(text, std::to_string(*number) + " is outside " + std::to_string(range.minSetting) + ".." +
                         std::to_string(range.maxSetting) + " (" + kSettingMeaning[group] + ")");
    }
    const int32_t index = core::parameterIndex(group, static_cast<int32_t>(*band) - 1);
    return {index, core::valueFromSetting(group, static_cast<int32_t>(*number)), text};
}

ParameterSetting parseRaw(const std::string& text, const std::string& key, const std::string& setting)
{
    const auto index = parseWholeNumber(key);
    if (!index) {
        reject(text, "'" + key + "' is neither a parameter index nor GROUP:BAND");
    }
    if (*index < 0 || *index >= core::kNumParams) {
        reject(text, "index " + std::to_string(*index) + " is outside 0.." + std::to_string(core::kNumParams - 1));
    }
    const auto value = parseRealNumber(setting);
    if (!value) {
        reject(text, "value '" + setting + "' is not a number");
    }
    if (!(*value >= 0.0 && *value <= 1.0)) {
        reject(text, "value " + setting + " is outside 0..1");
    }
    return {static_cast<int32_t>(*index), static_cast<float>(*value), text};
}

}  // namespace

ParameterSetting parseParameterSetting(const std::string& text)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        reject(text, "expected INDEX=VALUE or GROUP:BAND=SETTING");
    }
    const std::string key = text.substr(0, equals);
    const std::string setting = text.substr(equals + 1);
    if (key.find(':') != std::string::npos) {
        return parseReadable(text, key, setting);
    }
    return parseRaw(text, key, setting);
}

}  // namespace render
