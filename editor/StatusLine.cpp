#include "StatusLine.h"

#include "FrequencyGrid.h"

#include <algorithm>
#include <cstdio>

namespace editor {
namespace {

// The display table is indexed only within the grid.
int32_t hertzAt(int32_t gridIndex)
{
    return dsp::gridHz[static_cast<size_t>(std::clamp(gridIndex, 0, dsp::kMaxGridIndex))];
}

}  // namespace

void formatStatusLine(const BandView& view, char* out, std::size_t size)
{
    // Every text is formatted from settings held within their ranges, so no
    // field can grow past what the buffers were sized for.
    BandView v = view;
    v.band = std::clamp(v.band, 0, 23);
    v.pan = std::clamp(v.pan, -50, 50);
    v.volume = std::clamp(v.volume, 0, 100);
    char gainText[16];
    if (v.volume == 0) {
        std::snprintf(gainText, sizeof(gainText), " -oo ");
    } else {
        std::snprintf(gainText, sizeof(gainText), "%5.1f", static_cast<double>(v.volume - 80) * 0.5);
    }
    // Room for any int, so no compiler can see a truncation; the clamped pan
    // needs at most 3 characters.
    char panText[16];
    if (v.pan == 0) {
        std::snprintf(panText, sizeof(panText), "Ctr");
    } else if (v.pan > 0) {
        std::snprintf(panText, sizeof(panText), "%2iR", static_cast<int>(v.pan));
    } else {
        std::snprintf(panText, sizeof(panText), "%2iL", static_cast<int>(-v.pan));
    }
    std::snprintf(out, size, "Band %2i | SynFreq %5iHz | AnaFreq %5iHz | Pan %s | Gain %sdB", static_cast<int>(v.band + 1),
                  static_cast<int>(hertzAt(v.synIndex)), static_cast<int>(hertzAt(v.anaIndex)), panText, gainText);
}

}  // namespace editor
