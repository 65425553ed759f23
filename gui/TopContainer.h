// The container that fills the editor window. Each slot's placement comes from
// one row of a rectangle table, in which values can count from the far edges:
//   left, top:     >= 0 from the left/top edge; < 0 back from the right/bottom
//                  edge (W + left, H + top).
//   right, bottom: >= 1 from the left/top edge; <= 0 back from the right/bottom
//                  edge (W + right, H + bottom), so 0 is flush with it.
// A child is stretched (its size follows the container's) when one edge is
// fixed to the near side and the opposite edge follows the far side.
#pragma once

#include "gui/Container.h"

#include <vector>

namespace gui {

struct ChildRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class TopContainer : public Container {
public:
    // Thread that builds the editor. A count below 1 changes nothing;
    // otherwise the child count becomes count and the rows are copied.
    void setChildRects(int32_t count, const ChildRect* table);
    // Placement, size and visibility of every slot for the current size. A
    // child whose width or height comes out 0, or that starts at or beyond the
    // far edge, is hidden. Marks nothing dirty.
    void layout() override;

private:
    std::vector<ChildRect> childRects;
};

}  // namespace gui
