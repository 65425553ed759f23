// The host's window that the editor view opens into, one implementation per
// window system (HostWindow_x11.cpp on the host's own X connection,
// HostWindow_win32.cpp): the parent handle, the editor's child window seen
// from the host's side, its pixels, a left click on it, and the host's loop.
#pragma once

#include "tests/vst3/HostObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vst3test {

class HostWindow {
public:
    // A mapped top-level window of the editor's size; null and a reason if
    // the window system cannot be reached.
    static std::unique_ptr<HostWindow> create(std::string& error);
    virtual ~HostWindow() = default;

    virtual void* parent() const = 0;
    virtual const char* platformType() const = 0;
    // Child windows of the parent (the editor's, once attached).
    virtual int childCount() = 0;
    // The first child's pixels, 0x00RRGGBB, top row first; empty if none.
    virtual std::vector<uint32_t> childPixels(int width, int height) = 0;
    // A left press and release at (x, y) of the first child.
    virtual void click(int x, int y) = 0;
    // The host's loop for about ms: its window's events, the frame's timers
    // and descriptors (Linux), the message queue (Windows).
    virtual void pump(HostFrame& frame, int ms) = 0;
    // X errors (or none) the host's own connection received.
    virtual int hostErrors() const { return 0; }
};

}  // namespace vst3test
