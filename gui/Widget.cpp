#include "gui/Widget.h"

namespace gui {

void Widget::onEvent(int32_t, int32_t, int32_t) {}

void Widget::setSize(int32_t widthIn, int32_t heightIn)
{
    width = widthIn;
    height = heightIn;
}

void Widget::draw(DeviceContext&) {}

void Widget::drawAll(DeviceContext& dc)
{
    draw(dc);
}

void Widget::attach(ChildListener* parentIn, int32_t indexIn, int32_t widthIn, int32_t heightIn)
{
    index.store(indexIn, std::memory_order_relaxed);
    parent.store(parentIn, std::memory_order_release);
    width = widthIn;
    height = heightIn;
}

int32_t Widget::dragMode() const
{
    return 0;
}

void Widget::setOwning(bool flag)
{
    owning = flag;
}

void Widget::requestRepaint()
{
    ChildListener* listener = parent.load(std::memory_order_acquire);
    if (listener != nullptr) {
        listener->childChanged(index.load(std::memory_order_relaxed));
    }
}

}  // namespace gui
