// The editor's full paint by the raster for a fresh plug-in after a list of
// parameter changes: what a window in the same state must show.
#pragma once

#include <cstdint>
#include <vector>

namespace editortest {

struct Automation {
    int32_t index;
    float value;
};

// width: the window's width in scale-1 pixels; wider than 790 stretches the
// status line. At scale 2 the picture is twice as wide and high.
std::vector<uint32_t> referencePicture(const std::vector<Automation>& changes, int32_t width = 790, int32_t scale = 1);

}  // namespace editortest
