#include "tests/vst3/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>

namespace vst3test {
namespace {

int errorsSeen = 0;

int countError(Display*, XErrorEvent*)
{
    ++errorsSeen;
    return 0;
}

class X11HostWindow final : public HostWindow {
public:
    X11HostWindow(Display* d, Window w) : display(d), window(w) {}
    ~X11HostWindow() override
    {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    void* parent() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    const char* platformType() const override { return vst3::kPlatformTypeX11EmbedWindowId; }

    std::vector<Window> children()
    {
        XSync(display, False);
        Window root = 0, parentOut = 0;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> out;
        if (XQueryTree(display, window, &root, &parentOut, &list, &count) != 0) {
            out.assign(list, list + count);
            if (list != nullptr) {
                XFree(list);
            }
        }
        return out;
    }

    int childCount() override { return static_cast<int>(children().size()); }

    std::vector<uint32_t> childPixels(int width, int height) override
    {
        const std::vector<Window> kids = children();
        std::vector<uint32_t> pixels;
        if (kids.empty()) {
            return pixels;
        }
        XImage* image = XGetImage(display, kids.front(), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return pixels;
        }
        pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    void click(int x, int y) override
    {
        const std::vector<Window> kids = children();
        if (kids.empty()) {
            return;
        }
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent e{};
            e.xbutton.type = type;
            e.xbutton.display = display;
            e.xbutton.window = kids.front();
            e.xbutton.root = DefaultRootWindow(display);
            e.xbutton.x = x;
            e.xbutton.y = y;
            e.xbutton.button = Button1;
            e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            e.xbutton.same_screen = True;
            XSendEvent(display, kids.front(), False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
        }
        XFlush(display);
    }

    void pump(HostFrame& frame, int ms) override
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            while (XPending(display) > 0) {
                XEvent e;
                XNextEvent(display, &e);
            }
            frame.serve(5);
        } while (std::chrono::steady_clock::now() < until);
        XSync(display, False);
    }

    int hostErrors() const override { return errorsSeen; }

private:
    Display* display;
    Window window;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::create(std::string& error)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = "no X display (DISPLAY is not set or the server refuses)";
        return nullptr;
    }
    XSetErrorHandler(countError);
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 790, 550, 0,
                                              BlackPixel(display, screen), BlackPixel(display, screen));
    XSelectInput(display, window, StructureNotifyMask | SubstructureNotifyMask);
    XMapWindow(display, window);
    XSync(display, False);
    return std::make_unique<X11HostWindow>(display, window);
}

}  // namespace vst3test
