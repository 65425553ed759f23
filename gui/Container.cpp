#include "gui/Container.h"

#include "gui/Bitmap.h"
#include "gui/SolidBrush.h"

#include <algorithm>

namespace gui {
namespace {

// v - origin, saturated: a drag far outside the window (any int a host or a
// window system sends) stays far outside the child instead of overflowing.
int32_t relativeTo(int32_t v, int32_t origin)
{
    const int64_t d = static_cast<int64_t>(v) - origin;
    return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace

Container::Container() = default;

Container::~Container()
{
    if (owning) {
        for (int32_t i = 0; i < childCount; ++i) {
            delete slots[i].child;
        }
    }
}

void Container::setChildCount(int32_t n)
{
    // The new table first: an allocation that fails leaves the old one whole.
    const int32_t count = n > 0 ? n : 0;
    std::unique_ptr<Slot[]> table;
    if (count != 0) {
        table = std::make_unique<Slot[]>(static_cast<std::size_t>(count));
    }
    slots = std::move(table);
    childCount = count;
    captured = -1;
    hovered = -1;
}

void Container::addChild(int32_t slot, Widget* widget)
{
    if (validSlot(slot)) {
        slots[slot].child = widget;
    }
}

Widget* Container::getChild(int32_t slot) const
{
    return validSlot(slot) ? slots[slot].child : nullptr;
}

Rect Container::getPlacement(int32_t slot) const
{
    return validSlot(slot) ? slots[slot].placement : Rect{0, 0, 0, 0};
}

int32_t Container::getChildWidth(int32_t slot) const
{
    return validSlot(slot) ? slots[slot].childWidth : 0;
}

int32_t Container::getChildHeight(int32_t slot) const
{
    return validSlot(slot) ? slots[slot].childHeight : 0;
}

bool Container::isVisible(int32_t slot) const
{
    return validSlot(slot) && slots[slot].visible;
}

bool Container::isStretched(int32_t slot) const
{
    return validSlot(slot) && slots[slot].stretch;
}

bool Container::isDirty(int32_t slot) const
{
    return validSlot(slot) && slots[slot].dirty.load(std::memory_order_acquire);
}

void Container::attach(ChildListener* parentIn, int32_t indexIn, int32_t widthIn, int32_t heightIn)
{
    Widget::attach(parentIn, indexIn, widthIn, heightIn);
    layout();
    for (int32_t i = 0; i < childCount; ++i) {
        Slot& s = slots[i];
        if (s.child != nullptr) {
            s.child->attach(this, i, s.childWidth, s.childHeight);
            s.dragMode = s.child->dragMode();
        }
    }
    captured = -1;
    hovered = -1;
    dragsOff = false;
}

void Container::setSize(int32_t widthIn, int32_t heightIn)
{
    Widget::setSize(widthIn, heightIn);
    layout();
    for (int32_t i = 0; i < childCount; ++i) {
        const Slot& s = slots[i];
        if (s.stretch && s.child != nullptr) {
            s.child->setSize(s.childWidth, s.childHeight);
        }
    }
}

// The dirty mark is taken before the child draws, so a host thread's change
// made while the child paints marks it again and is drawn by the next redraw.
void Container::drawAll(DeviceContext& dc)
{
    const Rect whole{0, 0, width, height};
    if (backgroundBitmap != nullptr) {
        backgroundBitmap->copyTo(dc, 0, 0, width, height, 0, 0);
    } else if (backgroundBrush) {
        dc.fillRect(whole, *backgroundBrush);
    }
    for (int32_t i = 0; i < childCount; ++i) {
        Slot& s = slots[i];
        if (!s.visible) {
            continue;
        }
        dc.setViewportOrigin(s.placement.left, s.placement.top);
        s.dirty.store(false, std::memory_order_release);
        if (s.child != nullptr) {
            s.child->drawAll(dc);
        }
    }
    dc.setViewportOrigin(0, 0);
}

void Container::draw(DeviceContext& dc)
{
    for (int32_t i = 0; i < childCount; ++i) {
        Slot& s = slots[i];
        if (!s.visible || !s.dirty.load(std::memory_order_acquire)) {
            continue;
        }
        dc.setViewportOrigin(s.placement.left, s.placement.top);
        s.dirty.store(false, std::memory_order_release);
        if (s.child != nullptr) {
            s.child->draw(dc);
        }
    }
    dc.setViewportOrigin(0, 0);
}

void Container::childChanged(int32_t slot)
{
    if (!validSlot(slot)) {
        return;
    }
    slots[slot].dirty.store(true, std::memory_order_release);
    requestRepaint();
}

void Container::setBackgroundColor(int32_t r, int32_t g, int32_t b)
{
    backgroundBitmap = nullptr;
    backgroundBrush = std::make_unique<SolidBrush>(rgbColour(r, g, b));
}

void Container::setBackgroundBitmap(Bitmap* bitmap)
{
    backgroundBitmap = bitmap;
    backgroundBrush.reset();
}

int32_t Container::hitTest(int32_t x, int32_t y) const
{
    for (int32_t i = 0; i < childCount; ++i) {
        const Rect& r = slots[i].placement;
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) {
            return i;
        }
    }
    return -1;
}

void Container::send(int32_t slot, int32_t type, int32_t x, int32_t y)
{
    if (validSlot(slot) && slots[slot].child != nullptr) {
        slots[slot].child->onEvent(type, x, y);
    }
}

void Container::onEvent(int32_t type, int32_t x, int32_t y)
{
    if (type == Drag) {
        if (!dragsOff && validSlot(captured)) {
            const Rect& r = slots[captured].placement;
            send(captured, Drag, relativeTo(x, r.left), relativeTo(y, r.top));
        }
        return;
    }

    const int32_t hit = hitTest(x, y);
    if (hit >= 0) {
        x -= slots[hit].placement.left;
        y -= slots[hit].placement.top;
    }

    switch (type) {
    case LeftUp:
        if (dragsOff) {
            dragsOff = false;
            send(captured, LeftUp, x, y);
        } else {
            send(hit, LeftUp, x, y);
        }
        break;
    case LeftDown:
        captured = hit;
        dragsOff = hit < 0 || slots[hit].dragMode == 0;
        send(hit, LeftDown, x, y);
        break;
    case LeftDoubleClick:
    case RightUp:
    case RightDown:
    case RightDoubleClick: send(hit, type, x, y); break;
    case MouseMove:
    case Enter:
        if (hit >= 0 && hit == hovered) {
            send(hit, MouseMove, x, y);
        } else {
            send(hovered, Leave, 0, 0);
            hovered = hit;
            send(hit, Enter, x, y);
        }
        break;
    case Leave:
        if (hovered >= 0) {
            send(hovered, Leave, 0, 0);
            hovered = -1;
        }
        break;
    default: break;
    }
}

}  // namespace gui
