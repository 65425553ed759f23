#include "formats/lv2/Lv2Ports.h"

namespace lv2face {

int32_t settingFromPortValue(int32_t group, float value)
{
    const core::ParameterGroupInfo& info = core::groupInfo(group);
    if (group == core::GroupActive) {
        return value > 0.0f ? 1 : 0;
    }
    // The comparisons hold NaN and the infinities off the conversion: only a
    // value inside the range is ever turned into an integer.
    const double lowest = info.minSetting;
    const double highest = info.maxSetting;
    const double v = static_cast<double>(value);
    if (!(v > lowest)) {
        return info.minSetting;  // below the range, or NaN
    }
    if (v >= highest) {
        return info.maxSetting;
    }
    // Halves round up.
    const double shifted = v - lowest + 0.5;
    return info.minSetting + static_cast<int32_t>(shifted);
}

void portSymbol(int32_t index, char* out, std::size_t size)
{
    if (size == 0) {
        return;
    }
    out[0] = '\0';
    if (!core::isParameterIndex(index)) {
        return;
    }
    const core::ParameterAddress at = core::addressOf(index);
    const int32_t band = at.band + 1;
    char text[32] = {'b', 'a', 'n', 'd', static_cast<char>('0' + band / 10), static_cast<char>('0' + band % 10), '_'};
    std::size_t n = 7;
    for (const char* s = core::groupInfo(at.group).symbol; *s != '\0' && n + 1 < sizeof(text); ++s) {
        text[n++] = *s;
    }
    text[n] = '\0';
    std::size_t i = 0;
    for (; i + 1 < size && text[i] != '\0'; ++i) {
        out[i] = text[i];
    }
    out[i] = '\0';
}

}  // namespace lv2face
