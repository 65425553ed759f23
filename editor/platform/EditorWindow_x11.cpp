// The editor's child window in X11 hosts.
//
// The window is created directly as a child of the window the host passes to
// effEditOpen (its XID), never reparented, on a connection of the editor's own:
// the host's connection is not ours to use, and a plug-in cannot rely on the
// host having called XInitThreads.
//
// Threads. Every Xlib call of every editor in the process runs under xlibLock,
// so a connection is used by one thread at a time and the process-wide error
// handlers are swapped by one thread at a time. The connection is served (its
// events drained and mapped to widget events, the changed widgets painted)
// by the host's GUI thread in its idle call. For VST 2 hosts that call idle
// rarely or never, the window's fallback thread serves it instead once the
// host has been silent for kHostSilenceMs, and only then; faces whose host
// serves the window (WindowOptions::hostServes) have no fallback thread.
// One serve at a time per window: a thread that finds another serving skips
// its turn instead of waiting, so the widget tree and the raster are never
// touched by two threads at once and the host's idle never waits. A serve
// drains the connection under xlibLock, then hands the pointer events to the
// widget tree with the lock released, since the tree's changes reach the host
// (automation, gestures): the host is never called while a lock of ours is
// held. On the fallback thread those host calls come from our own thread;
// that is the one place the plug-in calls a VST 2 host from a thread the host
// did not give it, and only for hosts that never serve the window themselves.
// childChanged (any thread) only sets the editor's atomic pending flag; the
// next serve paints.
//
// Errors. The default Xlib error handler exits the process, and the host's may
// too. Each locked section installs our handler, which records errors of our
// connection (a parent destroyed before effEditClose shows up as BadWindow or
// BadDrawable on our window) and passes every other connection's errors to the
// handler it replaced; the section restores that handler before it unlocks.
// A lost connection marks the window dead instead of ending the process.
//
// Scale. The window, its raster and the image are at the device size (the
// editor's size times its scale); widgets draw in scale-1 pixels and the
// raster doubles them at scale 2, so the damage list is kept in the raster's
// own pixels. A scale change made while the window is open is applied by the
// next serve: it resizes the window and repaints it whole.
//
// Input follows the Win32 message table: button 1 is the left button, 3 the
// right; a left press grabs the pointer (the capture) until the release; a
// right press keeps no grab; the system never produces double clicks; motion
// with Button1Mask held is a Drag, other motion a MouseMove.
#include "editor/platform/EditorWindow.h"

#include "editor/EditorSurface.h"
#include "editor/ScaleFactor.h"
#include "gui/Widget.h"
#include "gui/raster/RasterContext.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace editor {
namespace {

// A host that has not called effEditIdle for this long is served by the
// fallback thread, which then wakes at least once a frame (about 60 Hz).
constexpr int64_t kHostSilenceMs = 250;
constexpr int kFallbackFrameMs = 16;
constexpr int kWatchIntervalMs = 50;
// _XEMBED_INFO: protocol version 0, flag XEMBED_MAPPED.
constexpr long kXembedVersion = 0;
constexpr long kXembedMapped = 1;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex xlibLock;

// The connection whose errors the current locked section records, and the
// handlers it replaced. Atomic: another thread's connection may report an
// error while a section is open and read them.
std::atomic<Display*> trappedDisplay{nullptr};
std::atomic<XErrorHandler> outerErrorHandler{nullptr};
std::atomic<XIOErrorHandler> outerIoErrorHandler{nullptr};

// Written by our handler on the thread holding xlibLock.
struct TrappedError {
    bool seen = false;
    XID resource = 0;
    unsigned char code = 0;
};
TrappedError trappedError;

int onXError(Display* display, XErrorEvent* error)
{
    if (display == trappedDisplay.load(std::memory_order_acquire)) {
        trappedError = {true, error->resourceid, error->error_code};
        return 0;
    }
    XErrorHandler outer = outerErrorHandler.load(std::memory_order_acquire);
    return outer != nullptr ? outer(display, error) : 0;
}

// Ours: the connection's exit handler (below) keeps the process alive.
int onXIoError(Display* display)
{
    if (display == trappedDisplay.load(std::memory_order_acquire)) {
        return 0;
    }
    XIOErrorHandler outer = outerIoErrorHandler.load(std::memory_order_acquire);
    return outer != nullptr ? outer(display) : 0;
}

// Holder of xlibLock: our handlers for the section's lifetime.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display)
    {
        trappedError = {};
        trappedDisplay.store(display, std::memory_order_release);
        XErrorHandler previous = XSetErrorHandler(onXError);
        if (previous != onXError) {
            outerErrorHandler.store(previous, std::memory_order_release);
        }
        XIOErrorHandler previousIo = XSetIOErrorHandler(onXIoError);
        if (previousIo != onXIoError) {
            outerIoErrorHandler.store(previousIo, std::memory_order_release);
        }
    }
    ~ErrorTrap()
    {
        XSetIOErrorHandler(outerIoErrorHandler.load(std::memory_order_acquire));
        XSetErrorHandler(outerErrorHandler.load(std::memory_order_acquire));
        trappedDisplay.store(nullptr, std::memory_order_release);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    const TrappedError& error() const { return trappedError; }
};

// The raster the window is painted from, remembering where it was drawn since
// the last put, so a redraw sends only the changed widgets' pixels.
class TrackedRaster final : public gui::RasterContext {
public:
    // Device pixels, drawn at scaleIn.
    TrackedRaster(int32_t widthIn, int32_t heightIn, int32_t scaleIn) : RasterContext(widthIn, heightIn, 0, scaleIn) {}

    int32_t copyBitmap(const gui::Bitmap& source, int32_t x, int32_t y, int32_t copyWidth, int32_t copyHeight,
                       int32_t srcX, int32_t srcY) override
    {
        touch(x, y, static_cast<int64_t>(x) + copyWidth, static_cast<int64_t>(y) + copyHeight);
        return RasterContext::copyBitmap(source, x, y, copyWidth, copyHeight, srcX, srcY);
    }
    void fillRect(const gui::Rect& rect, const gui::SolidBrush& brush) override
    {
        touch(rect.left, rect.top, rect.right, rect.bottom);
        RasterContext::fillRect(rect, brush);
    }
    void drawStatusText(const gui::Rect& rect, const char* text) override
    {
        touch(rect.left, rect.top, rect.right, rect.bottom);
        RasterContext::drawStatusText(rect, text);
    }

    int32_t damageCount() const { return damaged; }
    const gui::Rect& damage(int32_t i) const { return damageRects[static_cast<std::size_t>(i)]; }
    void clearDamage() { damaged = 0; }

private:
    // Widget-relative rectangle in drawing units, as the buffer pixels a draw
    // into it lands on (scaled, moved by the origin, cut to the buffer).
    void touch(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        auto limit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        const gui::Rect r = toBuffer({limit(left), limit(top), limit(right), limit(bottom)});
        if (r.left >= r.right || r.top >= r.bottom) {
            return;
        }
        // A rectangle touching one already listed widens it (a widget's several
        // copies); beyond the list's length everything joins the last one.
        for (int32_t i = 0; i < damaged; ++i) {
            gui::Rect& d = damageRects[static_cast<std::size_t>(i)];
            if (r.left <= d.right && d.left <= r.right && r.top <= d.bottom && d.top <= r.bottom) {
                d = unite(d, r);
                return;
            }
        }
        if (damaged < static_cast<int32_t>(damageRects.size())) {
            damageRects[static_cast<std::size_t>(damaged++)] = r;
        } else {
            damageRects.back() = unite(damageRects.back(), r);
        }
    }
    static gui::Rect unite(const gui::Rect& a, const gui::Rect& b)
    {
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }

    std::array<gui::Rect, 16> damageRects{};
    int32_t damaged = 0;
};

class X11Window final : public EditorWindow {
public:
    X11Window(EditorSurface& editorIn, Display* displayIn) : editor(editorIn), display(displayIn) {}
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Holder of xlibLock: the child window of parent; false (with the
    // connection closed) if the server refuses.
    bool build(Window parent);
    void startFallback();

    void* handle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
    void idle() override;
    void update() override { updateRequested.store(true, std::memory_order_release); }
    int connectionFd() const override { return displayFd; }
    void setVisible(bool visible) override;

private:
    // One serve of the connection; waitForLock: the fallback thread, which
    // may wait for other editors' Xlib calls, unlike the host's idle call.
    void serve(bool waitForLock);
    // Holder of xlibLock.
    bool drain();
    void paintPending();
    void dispatch(const XEvent& event);
    void pressed(const XButtonEvent& event);
    void released(const XButtonEvent& event);
    // x and y in device pixels: the editor maps them to its own.
    void queuePointerEvent(int32_t type, int32_t x, int32_t y)
    {
        pointerEvents[static_cast<std::size_t>(pointerEventCount++)] = {type, x, y};
    }
    // Not holding xlibLock: the drained pointer events to the widget tree.
    void deliverPointerEvents();
    void resize(int32_t newWidth, int32_t newHeight);
    // Holder of xlibLock: the window at the editor's new scale.
    void rescale();
    // A raster of the device size at scale, and the image that shows it.
    void rebuildRaster(int32_t deviceWidth, int32_t deviceHeight, int32_t scale);
    void makeImage();
    void dropImage();
    void paintAll();
    void paintChanged();
    void put(const gui::Rect& rect);
    void closeConnection();

    // Fallback thread.
    void fallbackLoop();

    static void onConnectionLost(Display*, void* self)
    {
        static_cast<X11Window*>(self)->lost.store(true, std::memory_order_release);
    }

    EditorSurface& editor;
    // Under xlibLock from build until the destructor.
    Display* display;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    std::unique_ptr<TrackedRaster> raster;
    XImage* image = nullptr;
    bool grabbed = false;
    // The server destroyed the window with its parent.
    bool gone = false;
    // The connection failed; nothing is sent any more.
    std::atomic<bool> lost{false};

    std::atomic<bool> updateRequested{false};
    // Set by the thread serving the window, for the serve's length.
    std::atomic<bool> serving{false};
    // Pointer events a serve drained, for the tree once the lock is released.
    struct PointerEvent {
        int32_t type, x, y;
    };
    std::array<PointerEvent, 64> pointerEvents{};
    int32_t pointerEventCount = 0;
    std::atomic<int64_t> hostIdleAtMs{nowMs()};
    std::atomic<bool> stopping{false};
    int displayFd = -1;
    int wakeFd = -1;
    std::thread fallback;
};

bool X11Window::build(Window parent)
{
    const int32_t scale = editor.getScale();
    const int32_t deviceWidth = editor.getWidth() * scale;
    const int32_t deviceHeight = editor.getHeight() * scale;
    XSetIOErrorExitHandler(display, onConnectionLost, this);
    bool built = false;
    {
        ErrorTrap trap(display);
        XWindowAttributes parentAttributes{};
        XVisualInfo info{};
        if (XGetWindowAttributes(display, parent, &parentAttributes) != 0 &&
            XMatchVisualInfo(display, XScreenNumberOfScreen(parentAttributes.screen), 24, TrueColor, &info) != 0 &&
            info.red_mask == 0xFF0000 && info.green_mask == 0x00FF00 && info.blue_mask == 0x0000FF) {
            visual = info.visual;
            depth = info.depth;
            XSetWindowAttributes attributes{};
            // No background: the widget tree covers every pixel.
            attributes.background_pixmap = None;
            attributes.border_pixel = 0;
            attributes.event_mask =
                ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
            unsigned long mask = CWBackPixmap | CWBorderPixel | CWEventMask;
            if (XVisualIDFromVisual(parentAttributes.visual) != info.visualid) {
                attributes.colormap = XCreateColormap(display, parentAttributes.root, visual, AllocNone);
                mask |= CWColormap;
            }
            window = XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(std::max(deviceWidth, 1)),
                                   static_cast<unsigned>(std::max(deviceHeight, 1)), 0, depth, InputOutput, visual,
                                   mask, &attributes);
            const Atom xembedInfo = XInternAtom(display, "_XEMBED_INFO", False);
            long xembed[2] = {kXembedVersion, kXembedMapped};
            XChangeProperty(display, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(xembed), 2);
            gc = XCreateGC(display, window, 0, nullptr);
            XMapWindow(display, window);
            XSync(display, False);
            built = !trap.error().seen && !lost.load(std::memory_order_acquire);
        }
    }
    if (!built) {
        closeConnection();
        return false;
    }
    rebuildRaster(deviceWidth, deviceHeight, scale);
    displayFd = ConnectionNumber(display);
    return true;
}

void X11Window::startFallback()
{
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd >= 0) {
        fallback = std::thread([this] { fallbackLoop(); });
    }
}

X11Window::~X11Window()
{
    if (fallback.joinable()) {
        stopping.store(true, std::memory_order_release);
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
        fallback.join();
    }
    if (wakeFd >= 0) {
        close(wakeFd);
    }
    const std::lock_guard<std::mutex> hold(xlibLock);
    closeConnection();
}

void X11Window::closeConnection()
{
    if (display == nullptr) {
        return;
    }
    dropImage();
    {
        ErrorTrap trap(display);
        if (!lost.load(std::memory_order_acquire)) {
            if (grabbed) {
                XUngrabPointer(display, CurrentTime);
            }
            // Already gone with a destroyed parent: the BadWindow is ours to ignore.
            if (window != 0 && !gone) {
                XDestroyWindow(display, window);
            }
        }
        if (gc != nullptr) {
            XFreeGC(display, gc);
        }
        // Also frees the colormap and anything else the server holds for us.
        XCloseDisplay(display);
    }
    display = nullptr;
    gc = nullptr;
}

void X11Window::idle()
{
    hostIdleAtMs.store(nowMs(), std::memory_order_release);
    serve(false);
}

void X11Window::setVisible(bool visible)
{
    const std::lock_guard<std::mutex> hold(xlibLock);
    if (display == nullptr || lost.load(std::memory_order_acquire) || gone) {
        return;
    }
    ErrorTrap trap(display);
    if (visible) {
        XMapWindow(display, window);
    } else {
        XUnmapWindow(display, window);
    }
    XSync(display, False);
}

void X11Window::serve(bool waitForLock)
{
    bool idleWindow = false;
    if (!serving.compare_exchange_strong(idleWindow, true, std::memory_order_acq_rel)) {
        return;  // another thread serves it right now
    }
    auto lockXlib = [waitForLock] {
        std::unique_lock<std::mutex> hold(xlibLock, std::defer_lock);
        if (waitForLock) {
            hold.lock();
        } else {
            hold.try_lock();
        }
        return hold;
    };
    bool more = true;
    while (more) {
        {
            auto hold = lockXlib();
            if (!hold.owns_lock()) {
                break;
            }
            more = drain();
        }
        deliverPointerEvents();
    }
    {
        auto hold = lockXlib();
        if (hold.owns_lock()) {
            paintPending();
        }
    }
    serving.store(false, std::memory_order_release);
}

// Drains the connection until it is empty or the pointer event list is full
// (then true: more may wait).
bool X11Window::drain()
{
    if (display == nullptr || lost.load(std::memory_order_acquire)) {
        return false;
    }
    ErrorTrap trap(display);
    pointerEventCount = 0;
    bool full = false;
    while (!lost.load(std::memory_order_acquire) && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        dispatch(event);
        if (pointerEventCount == static_cast<int32_t>(pointerEvents.size())) {
            full = true;
            break;
        }
    }
    return full;
}

void X11Window::deliverPointerEvents()
{
    for (int32_t i = 0; i < pointerEventCount; ++i) {
        const PointerEvent& e = pointerEvents[static_cast<std::size_t>(i)];
        editor.pointerEvent(e.type, e.x, e.y);
    }
    pointerEventCount = 0;
}

void X11Window::paintPending()
{
    if (display == nullptr || lost.load(std::memory_order_acquire)) {
        return;
    }
    ErrorTrap trap(display);
    if (editor.getScale() != raster->getScale() && !gone) {
        rescale();
    }
    const bool requested = updateRequested.exchange(false, std::memory_order_acq_rel);
    if (requested || editor.isRedrawPending()) {
        paintChanged();
    }
    // Round trip: what we drew is on the screen, and every error our requests
    // cause arrives while the trap is up.
    if (!lost.load(std::memory_order_acquire)) {
        XSync(display, False);
    }
    const TrappedError& error = trap.error();
    if (error.seen && error.resource == window && (error.code == BadWindow || error.code == BadDrawable)) {
        gone = true;
    }
}

void X11Window::dispatch(const XEvent& event)
{
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0) {
            paintAll();
        }
        break;
    case ButtonPress: pressed(event.xbutton); break;
    case ButtonRelease: released(event.xbutton); break;
    case MotionNotify:
        queuePointerEvent((event.xmotion.state & Button1Mask) != 0 ? gui::Drag : gui::MouseMove, event.xmotion.x,
                          event.xmotion.y);
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == window) {
            resize(event.xconfigure.width, event.xconfigure.height);
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window) {
            gone = true;
            grabbed = false;
        }
        break;
    default: break;
    }
}

void X11Window::pressed(const XButtonEvent& event)
{
    if (event.button == Button1) {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        grabbed = XGrabPointer(display, window, False, mask, GrabModeAsync, GrabModeAsync, None, None, event.time) ==
                  GrabSuccess;
        queuePointerEvent(gui::LeftDown, event.x, event.y);
    } else if (event.button == Button3) {
        // The server grabs the pointer for any press; a right press keeps none.
        if ((event.state & Button1Mask) == 0) {
            XUngrabPointer(display, event.time);
        }
        queuePointerEvent(gui::RightDown, event.x, event.y);
    }
}

void X11Window::released(const XButtonEvent& event)
{
    if (event.button == Button1) {
        XUngrabPointer(display, event.time);
        grabbed = false;
        queuePointerEvent(gui::LeftUp, event.x, event.y);
    } else if (event.button == Button3) {
        queuePointerEvent(gui::RightUp, event.x, event.y);
    }
}

void X11Window::resize(int32_t newWidth, int32_t newHeight)
{
    if (newWidth == raster->getWidth() && newHeight == raster->getHeight()) {
        return;
    }
    rebuildRaster(newWidth, newHeight, editor.getScale());
    editor.resized(newWidth, newHeight);
    paintAll();
}

// The window's ConfigureNotify comes later with the size set here, which the
// raster then already has.
void X11Window::rescale()
{
    const int32_t scale = editor.getScale();
    const int32_t deviceWidth = editor.getWidth() * scale;
    const int32_t deviceHeight = editor.getHeight() * scale;
    XResizeWindow(display, window, static_cast<unsigned>(std::max(deviceWidth, 1)),
                  static_cast<unsigned>(std::max(deviceHeight, 1)));
    rebuildRaster(deviceWidth, deviceHeight, scale);
    paintAll();
}

void X11Window::rebuildRaster(int32_t deviceWidth, int32_t deviceHeight, int32_t scale)
{
    dropImage();
    raster = std::make_unique<TrackedRaster>(deviceWidth, deviceHeight, scale);
    makeImage();
}

void X11Window::makeImage()
{
    if (raster->getWidth() <= 0 || raster->getHeight() <= 0) {
        return;
    }
    // The raster's 0x00RRGGBB words in this machine's byte order are a 24-bit
    // TrueColor ZPixmap of 32 bits a pixel; Xlib swaps for the server if needed.
    char* data = reinterpret_cast<char*>(const_cast<uint32_t*>(raster->pixels()));
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                         static_cast<unsigned>(raster->getWidth()), static_cast<unsigned>(raster->getHeight()), 32, 0);
    if (image != nullptr) {
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        XInitImage(image);
    }
}

void X11Window::dropImage()
{
    if (image != nullptr) {
        // The pixels belong to the raster.
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }
}

void X11Window::paintAll()
{
    editor.paintAll(*raster);
    raster->clearDamage();
    put({0, 0, raster->getWidth(), raster->getHeight()});
}

void X11Window::paintChanged()
{
    editor.paintChanged(*raster);
    for (int32_t i = 0; i < raster->damageCount(); ++i) {
        put(raster->damage(i));
    }
    raster->clearDamage();
}

void X11Window::put(const gui::Rect& r)
{
    if (image == nullptr || gone || lost.load(std::memory_order_acquire)) {
        return;
    }
    XPutImage(display, window, gc, image, r.left, r.top, r.left, r.top, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top));
}

// Sleeps while the host calls idle; while it is silent, serves the connection
// whenever it has input and at least once a frame for pending redraws.
void X11Window::fallbackLoop()
{
    while (!stopping.load(std::memory_order_acquire)) {
        const bool hostSilent = nowMs() - hostIdleAtMs.load(std::memory_order_acquire) > kHostSilenceMs;
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {displayFd, POLLIN, 0}};
        poll(fds, hostSilent ? 2 : 1, hostSilent ? kFallbackFrameMs : kWatchIntervalMs);
        if (stopping.load(std::memory_order_acquire)) {
            break;
        }
        if (hostSilent) {
            serve(true);
        }
    }
}

std::unique_ptr<EditorWindow> createWindow(EditorSurface& editor, void* parent, const WindowOptions& options)
{
    const auto parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
    if (parentWindow == 0) {
        return nullptr;
    }
    std::unique_ptr<X11Window> window;
    bool built = false;
    {
        const std::lock_guard<std::mutex> hold(xlibLock);
        if (Display* display = XOpenDisplay(nullptr)) {
            window = std::make_unique<X11Window>(editor, display);
            built = window->build(parentWindow);
        }
    }
    // Destroyed, if at all, with the lock released: the destructor takes it.
    if (!built) {
        return nullptr;
    }
    if (!options.hostServes) {
        window->startFallback();
    }
    return window;
}

// The request is served by the next effEditIdle (or the fallback's next
// frame), which finds the pending flag set; there is nothing to send.
void postRedraw(void*) {}

}  // namespace

// The user's override is the editor's to apply (EditorSurface::setScale);
// here only what the desktop asks for. The resources are read from a short
// connection of their own: the host's is not ours, and a window's does not
// exist yet when the host asks for the editor's size.
double nativeScaleFactor(void*)
{
    double factor = 0.0;
    const std::lock_guard<std::mutex> hold(xlibLock);
    if (Display* display = XOpenDisplay(nullptr)) {
        ErrorTrap trap(display);
        factor = scaleFromXResources(XResourceManagerString(display));
        XCloseDisplay(display);
    }
    return factor > 0.0 ? factor : 1.0;
}

const WindowSystem& nativeWindowSystem()
{
    static const WindowSystem system{createWindow, postRedraw, nativeScaleFactor};
    return system;
}

// X11 has no window classes; each editor opens its own connection.
void registerWindowClass() {}
void unregisterWindowClass() {}

}  // namespace editor
