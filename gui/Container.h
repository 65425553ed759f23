// A widget with a table of child slots: where each child sits, whether it is
// shown and whether it must be drawn again, plus the routing of mouse events
// to the child under the pointer or to the one pressed last.
//
// Press tracking, by the two fields captured (slot of the last LeftDown's
// child, -1 for none) and dragsOff (that press hit nothing, or a child that
// does not follow drags):
//
//   state            | Drag                      | LeftUp                         | LeftDown
//   dragsOff false   | to captured, if any,      | to the child under the pointer | captured = hit;
//   (after attach    | in its coordinates,       |                                | dragsOff = no hit or
//   and every LeftUp)| wherever the pointer is   |                                | hit's drag mode 0
//   dragsOff true    | dropped                   | to captured, if any, wherever  | as above
//                    |                           | the pointer is; dragsOff=false |
//
// Hover tracking: hovered follows the child under the pointer on MouseMove and
// Enter, with one Leave (0, 0) to the old child and one Enter to the new one at
// each change; Leave sends Leave to the hovered child and forgets it.
#pragma once

#include "gui/DeviceContext.h"
#include "gui/Widget.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace gui {

class Bitmap;
class SolidBrush;

class Container : public Widget, public ChildListener {
public:
    Container();
    // Destroys every child if owning; never the background bitmap.
    ~Container() override;

    void onEvent(int32_t type, int32_t x, int32_t y) override;
    // Lays the children out again; stretched children get their new size.
    void setSize(int32_t widthIn, int32_t heightIn) override;
    // Draws the dirty, visible children, no background.
    void draw(DeviceContext& dc) override;
    // Background, then every visible child.
    void drawAll(DeviceContext& dc) override;
    // Lays out, attaches every child to this container and resets tracking.
    void attach(ChildListener* parentIn, int32_t indexIn, int32_t widthIn, int32_t heightIn) override;

    // Each component is used as its low 8 bits.
    virtual void setBackgroundColor(int32_t r, int32_t g, int32_t b);
    // Not owned.
    virtual void setBackgroundBitmap(Bitmap* bitmap);
    virtual void layout() = 0;
    // Discards the per-child tables (not the children) and makes n cleared slots.
    virtual void setChildCount(int32_t n);

    // Any other slot is ignored; a previous occupant is neither destroyed nor told.
    void addChild(int32_t slot, Widget* widget);
    // Lowest slot whose placement holds the point, visible or not; -1 for none.
    int32_t hitTest(int32_t x, int32_t y) const;
    // Any thread: marks the slot dirty and passes the request up.
    void childChanged(int32_t slot) override;

    int32_t getChildCount() const { return childCount; }
    Widget* getChild(int32_t slot) const;
    Rect getPlacement(int32_t slot) const;
    int32_t getChildWidth(int32_t slot) const;
    int32_t getChildHeight(int32_t slot) const;
    bool isVisible(int32_t slot) const;
    bool isStretched(int32_t slot) const;
    bool isDirty(int32_t slot) const;
    int32_t getCaptured() const { return captured; }
    int32_t getHovered() const { return hovered; }
    bool getDragsOff() const { return dragsOff; }

protected:
    struct Slot {
        bool stretch = false;
        Rect placement{0, 0, 0, 0};
        Widget* child = nullptr;
        // Set by repaint requests from any thread, cleared by the GUI thread.
        std::atomic<bool> dirty{false};
        bool visible = false;
        int32_t childWidth = 0;
        int32_t childHeight = 0;
        int32_t dragMode = 0;
    };

    bool validSlot(int32_t slot) const { return slot >= 0 && slot < childCount; }
    Slot& slotAt(int32_t slot) { return slots[slot]; }
    const Slot& slotAt(int32_t slot) const { return slots[slot]; }

private:
    void send(int32_t slot, int32_t type, int32_t x, int32_t y);

    int32_t childCount = 0;
    int32_t captured = -1;
    int32_t hovered = -1;
    bool dragsOff = false;
    std::unique_ptr<Slot[]> slots;
    Bitmap* backgroundBitmap = nullptr;
    std::unique_ptr<SolidBrush> backgroundBrush;
};

}  // namespace gui
