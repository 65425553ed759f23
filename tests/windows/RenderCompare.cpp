#include "tests/windows/RenderCompare.h"

#include <cstdio>
#include <cstring>

namespace render {
namespace {

uint32_t bitsAt(const Record& r, std::size_t i)
{
    uint32_t u;
    std::memcpy(&u, r.bytes.data() + i * sizeof(float), sizeof(u));
    return u;
}

double sampleAt(const Record& r, std::size_t i)
{
    float f;
    std::memcpy(&f, r.bytes.data() + i * sizeof(float), sizeof(f));
    return static_cast<double>(f);
}

std::string lineAt(const Record& r, std::size_t start)
{
    std::size_t end = start;
    while (end < r.bytes.size() && r.bytes[end] != '\n') {
        ++end;
    }
    return std::string(reinterpret_cast<const char*>(r.bytes.data() + start), end - start);
}

std::string recordDifference(std::size_t index, const Record& a, const Record& b)
{
    char text[512];
    if (a.name != b.name || a.kind != b.kind || a.frames != b.frames || a.bytes.size() != b.bytes.size()) {
        std::snprintf(text, sizeof(text),
                      "record %zu differs in shape: \"%s\" (%u frames, %zu bytes) vs \"%s\" (%u frames, %zu bytes)",
                      index, a.name.c_str(), a.frames, a.bytes.size(), b.name.c_str(), b.frames, b.bytes.size());
        return text;
    }
    if (a.bytes == b.bytes) {
        return {};
    }
    if (a.kind == RecordKind::Audio) {
        for (std::size_t i = 0; i < a.bytes.size() / sizeof(float); ++i) {
            if (bitsAt(a, i) != bitsAt(b, i)) {
                std::snprintf(text, sizeof(text),
                              "record %zu \"%s\": first difference at %s frame %zu: %.9g (0x%08x) vs %.9g (0x%08x)",
                              index, a.name.c_str(), i < a.frames ? "left" : "right", i % a.frames, sampleAt(a, i),
                              bitsAt(a, i), sampleAt(b, i), bitsAt(b, i));
                return text;
            }
        }
    }
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < a.bytes.size(); ++i) {
        if (a.bytes[i] != b.bytes[i]) {
            return "record " + std::to_string(index) + " \"" + a.name + "\": first difference in line " +
                   std::to_string(line) + ":\n  " + lineAt(a, start) + "\n  " + lineAt(b, start);
        }
        if (a.bytes[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return "record " + std::to_string(index) + " differs";
}

}  // namespace

std::string firstDifference(const std::vector<Record>& expected, const std::vector<Record>& actual)
{
    if (expected.size() != actual.size()) {
        return "one render holds " + std::to_string(expected.size()) + " records, the other " +
               std::to_string(actual.size());
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::string difference = recordDifference(i, expected[i], actual[i]);
        if (!difference.empty()) {
            return difference;
        }
    }
    return {};
}

}  // namespace render
