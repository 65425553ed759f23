// Text between the engine's ASCII and the interface's UTF-16 fields: bounded
// both ways, always terminated, no allocation (the parameter texts may be
// asked for on any thread).
#pragma once

#include "formats/vst3/vst3_interfaces.h"

#include <cstddef>

namespace vst3 {

// Writes text into out (capacity units, terminator included); a longer text
// is cut. Bytes above 0x7F become '?': every text of ours is ASCII.
inline void toUtf16(const char* text, TChar* out, std::size_t capacity)
{
    if (out == nullptr || capacity == 0) {
        return;
    }
    std::size_t n = 0;
    if (text != nullptr) {
        for (; n + 1 < capacity && text[n] != '\0'; ++n) {
            const auto c = static_cast<unsigned char>(text[n]);
            out[n] = c < 0x80 ? static_cast<TChar>(c) : u'?';
        }
    }
    out[n] = 0;
}

// Reads at most capacity - 1 units of a host's text into out. False when the
// text holds a unit outside ASCII or does not end within the limit.
inline bool fromUtf16(const TChar* text, char* out, std::size_t capacity)
{
    if (text == nullptr || out == nullptr || capacity == 0) {
        return false;
    }
    for (std::size_t n = 0; n < capacity; ++n) {
        if (text[n] == 0) {
            out[n] = '\0';
            return true;
        }
        if (text[n] >= 0x80 || n + 1 == capacity) {
            return false;
        }
        out[n] = static_cast<char>(text[n]);
    }
    return false;
}

// A bounded, terminated copy between fixed char fields.
inline void copyText(const char* text, char* out, std::size_t capacity)
{
    if (out == nullptr || capacity == 0) {
        return;
    }
    std::size_t n = 0;
    if (text != nullptr) {
        for (; n + 1 < capacity && text[n] != '\0'; ++n) {
            out[n] = text[n];
        }
    }
    out[n] = '\0';
}

}  // namespace vst3
