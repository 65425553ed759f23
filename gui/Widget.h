// The base of every element of the editor's surface, the event codes widgets
// receive, and the one-method interfaces through which they talk upward: a
// child asks its parent to be drawn again (ChildListener), a control tells the
// plug-in its new value (ControlListener, through its ControlBinding).
#pragma once

#include <atomic>
#include <cstdint>

namespace gui {

class DeviceContext;

// Codes of onEvent. x and y are in the receiver's own pixels and may lie
// outside it while a button is held (the window keeps the mouse captured).
enum EventType : int32_t {
    LeftUp = 0,
    LeftDown = 1,
    LeftDoubleClick = 2,
    RightUp = 3,
    RightDown = 4,
    RightDoubleClick = 5,
    MouseMove = 6,  // moved with the left button up
    Drag = 7,       // moved with the left button held
    Enter = 8,      // sent by a container only
    Leave = 9,      // sent by a container only; x and y are 0
};

class ChildListener {
public:
    // Any thread: the child in this slot changed its look and must be drawn
    // again. Only records the request; painting happens on the GUI thread.
    virtual void childChanged(int32_t index) = 0;

protected:
    ~ChildListener() = default;
};

class ControlListener {
public:
    // GUI thread: the user moved the control with this id to value.
    virtual void valueChanged(int32_t id, int32_t value) = 0;
    // GUI thread: the user took hold of the control (a press on a handle) and
    // let go of it again; the values reported in between are one gesture.
    virtual void gestureStarted(int32_t) {}
    virtual void gestureEnded(int32_t) {}

protected:
    ~ControlListener() = default;
};

// Ties a control to its listener and the id it reports under.
class ControlBinding {
public:
    void bind(ControlListener* listenerIn, int32_t idIn)
    {
        listener = listenerIn;
        id = idIn;
    }
    // GUI thread: tells the listener, if one is bound.
    void report(int32_t value) const
    {
        if (listener != nullptr) {
            listener->valueChanged(id, value);
        }
    }
    void beginGesture() const
    {
        if (listener != nullptr) {
            listener->gestureStarted(id);
        }
    }
    void endGesture() const
    {
        if (listener != nullptr) {
            listener->gestureEnded(id);
        }
    }
    ControlListener* getListener() const { return listener; }
    int32_t getId() const { return id; }

private:
    ControlListener* listener = nullptr;
    int32_t id = 0;
};

class Widget {
public:
    Widget() = default;
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // GUI thread, as are all operations below unless they say otherwise.
    virtual void onEvent(int32_t type, int32_t x, int32_t y);
    virtual void setSize(int32_t widthIn, int32_t heightIn);
    // Draws at the context's origin, in (0, 0)..(width, height); the container
    // has moved the origin to the widget's top-left corner.
    virtual void draw(DeviceContext& dc);
    virtual void drawAll(DeviceContext& dc);
    virtual void attach(ChildListener* parentIn, int32_t indexIn, int32_t widthIn, int32_t heightIn);
    // 0: the widget does not follow drags; any other value: it does.
    virtual int32_t dragMode() const;
    virtual void setOwning(bool flag);

    // Any thread: asks the parent, if any, to draw this widget again.
    void requestRepaint();

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    int32_t getIndex() const { return index.load(std::memory_order_relaxed); }
    bool isOwning() const { return owning; }
    ChildListener* getParent() const { return parent.load(std::memory_order_acquire); }

protected:
    int32_t width = 0;
    int32_t height = 0;
    // Read by requestRepaint on host threads, hence atomic.
    std::atomic<int32_t> index{0};
    bool owning = false;
    std::atomic<ChildListener*> parent{nullptr};
};

}  // namespace gui
