#include "editor/StatusLine.h"

#include "core/Parameters.h"

#include <algorithm>

namespace editor {
namespace {

// Appends to a fixed buffer and never passes its end. The line is built by
// hand rather than with printf, so no locale changes its characters.
class LineWriter {
public:
    LineWriter(char* outIn, std::size_t sizeIn) : out(outIn), size(sizeIn) {}
    ~LineWriter()
    {
        if (size > 0) {
            out[std::min(length, size - 1)] = '\0';
        }
    }

    void text(const char* s)
    {
        while (*s != '\0') {
            put(*s++);
        }
    }
    // "%<width>d" for a value of at most five digits.
    void number(int32_t value, int32_t width)
    {
        char digits[8];
        int32_t count = 0;
        const bool negative = value < 0;
        int32_t rest = negative ? -value : value;
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest > 0 && count < 6);
        if (negative) {
            digits[count++] = '-';
        }
        for (int32_t pad = count; pad < width; ++pad) {
            put(' ');
        }
        while (count > 0) {
            put(digits[--count]);
        }
    }

private:
    void put(char c)
    {
        if (length + 1 < size) {
            out[length] = c;
        }
        ++length;
    }

    char* out;
    std::size_t size;
    std::size_t length = 0;
};

}  // namespace

void formatStatusLine(const BandView& view, char* out, std::size_t size)
{
    // Every field is formatted from a setting held within its range, so none
    // can grow past its width.
    const int32_t band = std::clamp(view.band, 0, dsp::kBands - 1);
    const int32_t pan = core::clampSetting(core::GroupPanning, view.pan);
    const int32_t volume = core::clampSetting(core::GroupVolume, view.volume);

    LineWriter line(out, size);
    line.text("Band ");
    line.number(band + 1, 2);
    line.text(" | SynFreq ");
    line.number(core::hertzOfSetting(view.synIndex), 5);
    line.text("Hz | AnaFreq ");
    line.number(core::hertzOfSetting(view.anaIndex), 5);
    line.text("Hz | Pan ");
    if (pan == 0) {
        line.text("Ctr");
    } else {
        line.number(pan > 0 ? pan : -pan, 2);
        line.text(pan > 0 ? "R" : "L");
    }
    line.text(" | Gain ");
    if (volume == 0) {
        line.text(" -oo ");
    } else {
        // (volume - 80) * 0.5 dB as "%5.1f": whole or half decibels only.
        const int32_t halfDecibels = core::halfDecibelsOfVolume(volume);
        const int32_t magnitude = halfDecibels < 0 ? -halfDecibels : halfDecibels;
        const int32_t whole = magnitude / 2;
        const bool negative = halfDecibels < 0;
        const int32_t wholeWidth = (whole >= 10 ? 2 : 1) + (negative ? 1 : 0);
        for (int32_t pad = wholeWidth + 2; pad < 5; ++pad) {
            line.text(" ");
        }
        if (negative) {
            line.text("-");
        }
        line.number(whole, 1);
        line.text(magnitude % 2 != 0 ? ".5" : ".0");
    }
    line.text("dB");
}

}  // namespace editor
