#include "core/Parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace core {
namespace {

constexpr ParameterGroupInfo kGroups[kGroupCount] = {
    {"active", "On", "on", 0, 1, ""},
    {"SynFreq", "Synthesis Frequency", "syn_freq", 0, dsp::kMaxGridIndex, "Hz"},
    {"AnaFreq", "Analysis Frequency", "ana_freq", 0, dsp::kMaxGridIndex, "Hz"},
    {"Panning", "Pan", "pan", dsp::kMinPan, dsp::kMaxPan, ""},
    {"Volume", "Volume", "volume", dsp::kMinVolume, dsp::kMaxVolume, "dB"},
};

constexpr int32_t kFirstDefaultGridIndex = 8;
constexpr int32_t kDefaultGridStep = 8;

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

// A plain decimal number, read without the C library so that no locale turns
// the point into a comma. Leading spaces and a sign are allowed; the rest of
// the text is left in rest.
bool readNumber(const char* text, double& number, const char*& rest)
{
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    int32_t digits = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10.0 + (*p - '0');
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9') {
            value += (*p - '0') * scale;
            scale *= 0.1;
            ++p;
            ++digits;
        }
    }
    if (digits == 0 || digits > 12) {
        return false;
    }
    number = negative ? -value : value;
    rest = p;
    return true;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text, without its surrounding spaces, is one of the words
// (case-insensitive); an empty word list entry ends the list.
bool isWord(const char* text, const char* word)
{
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    while (*word != '\0') {
        if (lower(*p) != *word) {
            return false;
        }
        ++p;
        ++word;
    }
    while (*p == ' ') {
        ++p;
    }
    return *p == '\0';
}

// What follows a number: spaces, then the unit (case-insensitive) or nothing.
bool onlyUnitFollows(const char* rest, const char* unit)
{
    return isWord(rest, "") || (unit[0] != '\0' && isWord(rest, unit));
}

int32_t nearestGridIndex(double hertz)
{
    int32_t best = 0;
    for (int32_t i = 1; i < dsp::kGridPoints; ++i) {
        if (std::fabs(dsp::gridHz[static_cast<size_t>(i)] - hertz) <
            std::fabs(dsp::gridHz[static_cast<size_t>(best)] - hertz)) {
            best = i;
        }
    }
    return best;
}

bool parseFrequency(const char* text, int32_t& setting)
{
    double number = 0.0;
    const char* rest = nullptr;
    if (!readNumber(text, number, rest)) {
        return false;
    }
    if (isWord(rest, "khz") || isWord(rest, "k")) {
        number *= 1000.0;
    } else if (!onlyUnitFollows(rest, "hz")) {
        return false;
    }
    setting = nearestGridIndex(number);
    return true;
}

bool parsePan(const char* text, int32_t& setting)
{
    if (isWord(text, "ctr") || isWord(text, "c") || isWord(text, "center") || isWord(text, "centre")) {
        setting = 0;
        return true;
    }
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    // "L25" or "R25": the side first.
    int32_t side = 0;
    if (lower(*p) == 'l' || lower(*p) == 'r') {
        side = lower(*p) == 'l' ? -1 : 1;
        ++p;
    }
    double number = 0.0;
    const char* rest = nullptr;
    if (!readNumber(p, number, rest)) {
        return false;
    }
    if (side == 0) {
        // "25L", "25R" or a signed number (negative to the left).
        if (isWord(rest, "l")) {
            side = -1;
        } else if (isWord(rest, "r")) {
            side = 1;
        } else if (!isWord(rest, "")) {
            return false;
        }
        if (side != 0 && number < 0.0) {
            return false;
        }
    } else if (!isWord(rest, "") || number < 0.0) {
        return false;
    }
    const double signedPan = side == 0 ? number : side * number;
    setting = static_cast<int32_t>(std::lround(std::clamp(signedPan, -50.0, 50.0)));
    return true;
}

bool parseVolume(const char* text, int32_t& setting)
{
    for (const char* silence : {"-inf", "-inf db", "-oo", "-oo db", "off"}) {
        if (isWord(text, silence)) {
            setting = dsp::kMinVolume;
            return true;
        }
    }
    double decibels = 0.0;
    const char* rest = nullptr;
    if (!readNumber(text, decibels, rest) || !onlyUnitFollows(rest, "db")) {
        return false;
    }
    // The quietest audible step is 1 (-39.5 dB); lower figures stay there
    // rather than falling silent.
    // A step is half a decibel around unity (80 = 0 dB).
    const double steps = dsp::kUnityVolume + decibels * 2.0;
    setting = static_cast<int32_t>(std::lround(std::clamp(steps, 1.0, static_cast<double>(dsp::kMaxVolume))));
    return true;
}

}  // namespace

const ParameterGroupInfo& groupInfo(int32_t group)
{
    return kGroups[group];
}

const char* groupName(int32_t group)
{
    return kGroups[group].name;
}

int32_t defaultSetting(int32_t index)
{
    const ParameterAddress at = addressOf(index);
    switch (at.group) {
    case GroupActive: return 1;
    case GroupSynFreq:
    case GroupAnaFreq: return kFirstDefaultGridIndex + kDefaultGridStep * at.band;
    case GroupPanning: return 0;
    default: return dsp::kUnityVolume;
    }
}

int32_t clampSetting(int32_t group, int32_t setting)
{
    return std::clamp(setting, kGroups[group].minSetting, kGroups[group].maxSetting);
}

int32_t settingFromValue(int32_t group, float value)
{
    switch (group) {
    case GroupActive: return static_cast<double>(value) > static_cast<double>(0.5f) ? 1 : 0;
    case GroupSynFreq:
    case GroupAnaFreq: return scaledIndex(value, 200.0f, dsp::kMaxGridIndex);
    case GroupPanning: return scaledIndex(value, 100.0f, dsp::kMaxPan - dsp::kMinPan) + dsp::kMinPan;
    default: return scaledIndex(value, 100.0f, dsp::kMaxVolume);
    }
}

// In double from the start, so a setting of any int converts without overflow.
float valueFromSetting(int32_t group, int32_t setting)
{
    const double s = static_cast<double>(setting);
    switch (group) {
    case GroupActive: return setting != 0 ? 1.0f : 0.0f;
    case GroupSynFreq:
    case GroupAnaFreq: return static_cast<float>(s * static_cast<double>(0.005f));
    case GroupPanning: return static_cast<float>((s + 50.0) * static_cast<double>(0.01f));
    default: return static_cast<float>(s * static_cast<double>(0.01f));
    }
}

double normalizedFromSetting(int32_t group, int32_t setting)
{
    const int32_t s = clampSetting(group, setting);
    return static_cast<double>(s - kGroups[group].minSetting) / stepCount(group);
}

int32_t settingFromNormalized(int32_t group, double normalized)
{
    if (std::isnan(normalized)) {
        return kGroups[group].minSetting;
    }
    const double steps = std::clamp(normalized, 0.0, 1.0) * stepCount(group);
    return kGroups[group].minSetting + static_cast<int32_t>(std::lround(steps));
}

int32_t hertzOfSetting(int32_t gridIndex)
{
    return dsp::gridHz[static_cast<size_t>(std::clamp(gridIndex, 0, dsp::kMaxGridIndex))];
}

int32_t halfDecibelsOfVolume(int32_t volume)
{
    return clampSetting(GroupVolume, volume) - dsp::kUnityVolume;
}

void parameterTitle(int32_t index, char* out, std::size_t size)
{
    if (size == 0) {
        return;
    }
    if (!isParameterIndex(index)) {
        out[0] = '\0';
        return;
    }
    const ParameterAddress at = addressOf(index);
    std::snprintf(out, size, "Band %d %s", static_cast<int>(at.band + 1), kGroups[at.group].title);
}

void formatSetting(int32_t group, int32_t setting, char* out, std::size_t size)
{
    if (size == 0) {
        return;
    }
    const int32_t s = clampSetting(group, setting);
    switch (group) {
    case GroupActive: std::snprintf(out, size, "%s", s != 0 ? "On" : "Off"); break;
    case GroupSynFreq:
    case GroupAnaFreq: std::snprintf(out, size, "%d Hz", static_cast<int>(hertzOfSetting(s))); break;
    case GroupPanning:
        if (s == 0) {
            std::snprintf(out, size, "Ctr");
        } else {
            std::snprintf(out, size, "%d%s", static_cast<int>(s > 0 ? s : -s), s > 0 ? "R" : "L");
        }
        break;
    default:
        if (s == dsp::kMinVolume) {
            std::snprintf(out, size, "-inf dB");
        } else {
            // Half decibels, written without printf's locale-dependent point.
            const int32_t halves = halfDecibelsOfVolume(s);
            const int32_t magnitude = halves < 0 ? -halves : halves;
            std::snprintf(out, size, "%s%d.%d dB", halves < 0 ? "-" : "", static_cast<int>(magnitude / 2),
                          magnitude % 2 != 0 ? 5 : 0);
        }
        break;
    }
}

bool parseSetting(int32_t group, const char* text, int32_t& setting)
{
    if (text == nullptr || group < 0 || group >= kGroupCount) {
        return false;
    }
    switch (group) {
    case GroupActive:
        for (const char* on : {"on", "1", "yes", "true"}) {
            if (isWord(text, on)) {
                setting = 1;
                return true;
            }
        }
        for (const char* off : {"off", "0", "no", "false"}) {
            if (isWord(text, off)) {
                setting = 0;
                return true;
            }
        }
        return false;
    case GroupSynFreq:
    case GroupAnaFreq: return parseFrequency(text, setting);
    case GroupPanning: return parsePan(text, setting);
    default: return parseVolume(text, setting);
    }
}

}  // namespace core
