#include "editor/ScaleFactor.h"

#include <cstdlib>
#include <cstring>

namespace editor {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// 96 dpi is what both desktops call scale 1.
constexpr double kBaseDpi = 96.0;

}  // namespace

double parseDecimal(const char* text, const char* end)
{
    if (text == nullptr) {
        return 0.0;
    }
    if (end == nullptr) {
        end = text + std::strlen(text);
    }
    const char* p = text;
    while (p < end && isBlank(*p)) {
        ++p;
    }
    double value = 0.0;
    int digits = 0;
    // Digits beyond these cannot matter to a scale and could overflow nothing
    // useful; a longer number is refused.
    constexpr int kMaxDigits = 12;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10.0 + (*p - '0');
        if (++digits > kMaxDigits) {
            return 0.0;
        }
    }
    if (p < end && *p == '.') {
        ++p;
        double place = 0.1;
        for (; p < end && *p >= '0' && *p <= '9'; ++p) {
            value += (*p - '0') * place;
            place *= 0.1;
            if (++digits > kMaxDigits) {
                return 0.0;
            }
        }
    }
    while (p < end && isBlank(*p)) {
        ++p;
    }
    return digits > 0 && p == end ? value : 0.0;
}

double userScaleOverride()
{
    return parseDecimal(std::getenv("VOCODER_SCALE"));
}

double scaleFromXResources(const char* resources)
{
    if (resources == nullptr) {
        return 0.0;
    }
    static constexpr char kName[] = "Xft.dpi:";
    const std::size_t nameLength = sizeof kName - 1;
    for (const char* line = resources; *line != '\0';) {
        const char* lineEnd = std::strchr(line, '\n');
        if (lineEnd == nullptr) {
            lineEnd = line + std::strlen(line);
        }
        if (static_cast<std::size_t>(lineEnd - line) >= nameLength && std::strncmp(line, kName, nameLength) == 0) {
            return parseDecimal(line + nameLength, lineEnd) / kBaseDpi;
        }
        line = *lineEnd == '\n' ? lineEnd + 1 : lineEnd;
    }
    return 0.0;
}

}  // namespace editor
