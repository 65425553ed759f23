#include "tests/clap/ParentWindow.h"

#include "tests/editor/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace claptest {

struct ParentWindow::State {
    Display* display = nullptr;
    Window frame = 0;
};

namespace {

// The host's own X errors are counted rather than ending the process (the
// default handler exits); the editor's connection has its own handling.
std::atomic<int> hostErrors{0};
int countError(Display*, XErrorEvent*)
{
    hostErrors.fetch_add(1);
    return 0;
}

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<Window> childrenOf(Display* display, Window w)
{
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, w, &root, &parent, &list, &count) != 0) {
        result.assign(list, list + count);
        if (list != nullptr) {
            XFree(list);
        }
    }
    return result;
}

}  // namespace

ParentWindow::ParentWindow()
{
    editortest::VirtualDisplay& server = editortest::VirtualDisplay::shared();
    if (!server.running()) {
        reason = "no X server: " + server.failure();
        return;
    }
    state = new State;
    XSetErrorHandler(countError);
    state->display = XOpenDisplay(server.displayName().c_str());
    if (state->display == nullptr) {
        reason = "cannot connect to " + server.displayName();
        return;
    }
    Display* d = state->display;
    state->frame = XCreateSimpleWindow(d, DefaultRootWindow(d), 50, 50, 900, 600, 0, 0, 0);
    XMapWindow(d, state->frame);
    XSync(d, False);
}

ParentWindow::~ParentWindow()
{
    if (state != nullptr && state->display != nullptr) {
        XDestroyWindow(state->display, state->frame);
        XCloseDisplay(state->display);
    }
    delete state;
}

clap::Window ParentWindow::window() const
{
    clap::Window w{};
    w.api = clap::kWindowApiX11;
    w.x11 = state != nullptr ? state->frame : 0;
    return w;
}

void ParentWindow::serve(TestHost& host, const Instance& instance, int ms)
{
    const int64_t until = nowMs() + ms;
    std::map<clap::Id, int64_t> due;
    for (;;) {
        if (state != nullptr && state->display != nullptr) {
            while (XPending(state->display) > 0) {
                XEvent event;
                XNextEvent(state->display, &event);
            }
        }
        const int64_t now = nowMs();
        // Every registered timer at its period, each call on this (the main) thread.
        for (const auto& [id, period] : host.timers) {
            auto found = due.find(id);
            if (found == due.end()) {
                due[id] = now + period;
            } else if (now >= found->second && instance.timer != nullptr) {
                found->second = now + period;
                instance.timer->onTimer(instance.plugin, id);
            }
        }
        std::vector<pollfd> fds;
        for (const auto& [fd, flags] : host.fds) {
            fds.push_back({fd, static_cast<short>((flags & clap::PosixFdRead) != 0 ? POLLIN : 0), 0});
        }
        if (now >= until) {
            break;
        }
        poll(fds.data(), fds.size(), 4);
        for (const pollfd& p : fds) {
            if ((p.revents & POLLIN) != 0 && instance.posixFd != nullptr && host.fds.count(p.fd) != 0) {
                instance.posixFd->onFd(instance.plugin, p.fd, clap::PosixFdRead);
            }
        }
    }
}

int ParentWindow::children() const
{
    return state != nullptr && state->display != nullptr
               ? static_cast<int>(childrenOf(state->display, state->frame).size())
               : 0;
}

bool ParentWindow::childShown() const
{
    if (children() == 0) {
        return false;
    }
    XWindowAttributes attributes{};
    const Window child = childrenOf(state->display, state->frame).front();
    return XGetWindowAttributes(state->display, child, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

bool ParentWindow::childSize(int& width, int& height) const
{
    if (children() == 0) {
        return false;
    }
    XWindowAttributes attributes{};
    const Window child = childrenOf(state->display, state->frame).front();
    if (XGetWindowAttributes(state->display, child, &attributes) == 0) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::vector<uint32_t> ParentWindow::childPixels(int width, int height) const
{
    if (children() == 0) {
        return {};
    }
    const Window child = childrenOf(state->display, state->frame).front();
    XSync(state->display, False);
    const int errors = hostErrors.load();
    XImage* image = XGetImage(state->display, child, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    XSync(state->display, False);
    if (image == nullptr || hostErrors.load() != errors) {
        return {};
    }
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return pixels;
}

void ParentWindow::click(TestHost& host, const Instance& instance, int x, int y)
{
    if (children() == 0) {
        return;
    }
    Display* d = state->display;
    const Window child = childrenOf(d, state->frame).front();
    int rootX = 0, rootY = 0;
    Window unused = 0;
    XTranslateCoordinates(d, child, DefaultRootWindow(d), x, y, &rootX, &rootY, &unused);
    XTestFakeMotionEvent(d, -1, rootX, rootY, CurrentTime);
    XSync(d, False);
    serve(host, instance, 60);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    serve(host, instance, 60);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    serve(host, instance, 100);
}

}  // namespace claptest
