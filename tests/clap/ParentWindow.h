// The host's side of an embedded editor, one implementation per window
// system (ParentWindow_x11.cpp on a private Xvfb server, ParentWindow_win32.cpp
// under Wine): a top-level window to parent the editor, the host's run loop
// (its own events, the plug-in's timers and file descriptors on X11), and a
// look at the editor's child window.
#pragma once

#include "tests/clap/TestHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace claptest {

class ParentWindow {
public:
    ParentWindow();
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    // Empty if the window exists; otherwise why not (no display...).
    const std::string& failure() const { return reason; }
    clap::Window window() const;

    // Main thread: the host's loop for about ms milliseconds: its own events,
    // and the plug-in's timers and readable descriptors.
    void serve(TestHost& host, const Instance& instance, int ms);

    // The editor's window inside ours: how many there are, and whether the
    // first one is shown, and its size.
    int children() const;
    bool childShown() const;
    bool childSize(int& width, int& height) const;
    // The top-left width x height pixels of the editor window, 0x00RRGGBB, top
    // row first, as far as our window shows it (900 x 600); empty where the
    // window system gives none (the Win32 host does not read them back).
    std::vector<uint32_t> childPixels(int width, int height) const;
    // A left click at editor coordinates (press, then release).
    void click(TestHost& host, const Instance& instance, int x, int y);

private:
    struct State;
    State* state = nullptr;
    std::string reason;
};

}  // namespace claptest
