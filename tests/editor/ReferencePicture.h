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

// width: the window's width; wider than 790 stretches the status line.
std::vector<uint32_t> referencePicture(const std::vector<Automation>& changes, int32_t width = 790);

}  // namespace editortest
