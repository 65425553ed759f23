#include "gui/TopContainer.h"

namespace gui {
namespace {

struct Span {
    int32_t start;
    int32_t end;
};

// One axis of a row: start < 0 and end <= 0 count back from the far edge at
// extent; a span pulled past the near edge starts (or ends) at 0.
Span resolve(int32_t start, int32_t end, int32_t extent)
{
    if (start < 0) {
        start += extent;
        if (start < 0) {
            start = 0;
        }
    }
    if (end <= 0) {
        end += extent;
        if (end < 0) {
            end = 0;
        }
    }
    return {start, end};
}

}  // namespace

void TopContainer::setChildRects(int32_t count, const ChildRect* table)
{
    if (count < 1 || table == nullptr) {
        return;
    }
    setChildCount(count);
    childRects.assign(table, table + count);
    for (int32_t i = 0; i < count; ++i) {
        const ChildRect& row = childRects[static_cast<std::size_t>(i)];
        slotAt(i).stretch = (row.left >= 0 && row.right <= 0) || (row.top >= 0 && row.bottom <= 0);
    }
}

void TopContainer::layout()
{
    const int32_t rows = static_cast<int32_t>(childRects.size());
    for (int32_t i = 0; i < getChildCount() && i < rows; ++i) {
        const ChildRect& row = childRects[static_cast<std::size_t>(i)];
        Slot& s = slotAt(i);
        const Span h = resolve(row.left, row.right, width);
        const Span v = resolve(row.top, row.bottom, height);
        s.placement = {h.start, v.start, h.end, v.end};
        s.childWidth = h.end - h.start;
        s.childHeight = v.end - v.start;
        s.visible = !(s.childWidth == 0 || h.start >= width || s.childHeight == 0 || v.start >= height);
    }
}

}  // namespace gui
