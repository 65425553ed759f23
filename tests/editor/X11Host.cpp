#include "tests/editor/X11Host.h"

#include "gui/raster/PngWriter.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace editortest {
namespace {

std::mutex automationLock;
std::vector<Automation> automationLog;
std::vector<std::pair<int, int>> sizeLog;
std::atomic<int> hostErrorCount{0};

// The editor may report from its fallback thread, so the log is locked.
intptr_t VST_CALL hostCallback(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float opt)
{
    if (opcode == vst::audioMasterAutomate) {
        const std::lock_guard<std::mutex> hold(automationLock);
        automationLog.push_back({index, opt});
    }
    if (opcode == vst::audioMasterSizeWindow) {
        const std::lock_guard<std::mutex> hold(automationLock);
        sizeLog.emplace_back(index, static_cast<int>(value));
    }
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

int countHostError(Display*, XErrorEvent*)
{
    hostErrorCount.fetch_add(1);
    return 0;
}

// Loaded once and kept for the program's life, as hosts keep their modules.
vst::AEffect* (*moduleEntry())(vst::HostCallback)
{
    static void* library = dlopen(VOCODER_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", VOCODER_MODULE, dlerror());
        std::abort();
    }
    return reinterpret_cast<vst::AEffect* (*)(vst::HostCallback)>(dlsym(library, "main"));
}

}  // namespace

ModulePlugin::ModulePlugin() : descriptor(moduleEntry()(hostCallback)) {}

ModulePlugin::~ModulePlugin()
{
    closePlugin();
}

intptr_t ModulePlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    return descriptor != nullptr ? descriptor->dispatcher(descriptor, opcode, index, value, ptr, opt) : 0;
}

bool ModulePlugin::openEditor(Window parent)
{
    return dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(parent))) == 1;
}

void ModulePlugin::closePlugin()
{
    if (descriptor != nullptr) {
        dispatch(vst::effClose);
        descriptor = nullptr;
    }
}

std::vector<Automation> ModulePlugin::automations()
{
    const std::lock_guard<std::mutex> hold(automationLock);
    return automationLog;
}

std::vector<std::pair<int, int>> ModulePlugin::sizeRequests()
{
    const std::lock_guard<std::mutex> hold(automationLock);
    return sizeLog;
}

void ModulePlugin::clearAutomations()
{
    const std::lock_guard<std::mutex> hold(automationLock);
    automationLog.clear();
    sizeLog.clear();
}

HostWindow::HostWindow(int x, int y, int width, int height)
{
    // Once, before any editor opens: the editor swaps handlers around its own calls.
    static const bool handlerSet = (XSetErrorHandler(countHostError), true);
    (void)handlerSet;
    connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        return;
    }
    frame = XCreateSimpleWindow(connection, DefaultRootWindow(connection), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, 0, 0);
    XSelectInput(connection, frame, StructureNotifyMask);
    XMapWindow(connection, frame);
    // Viewable before the editor opens into it.
    for (XEvent event; XWindowEvent(connection, frame, StructureNotifyMask, &event), event.type != MapNotify;) {
    }
}

HostWindow::~HostWindow()
{
    if (connection != nullptr) {
        destroy();
        XCloseDisplay(connection);
    }
}

std::vector<Window> HostWindow::children() const
{
    std::vector<Window> result;
    Window root = 0;
    Window parent = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    if (frame != 0 && XQueryTree(connection, frame, &root, &parent, &list, &count) != 0) {
        result.assign(list, list + count);
        XFree(list);
    }
    return result;
}

void HostWindow::destroy()
{
    if (frame != 0) {
        XDestroyWindow(connection, frame);
        XSync(connection, False);
        frame = 0;
    }
}

void HostWindow::drain()
{
    while (XPending(connection) > 0) {
        XEvent event;
        XNextEvent(connection, &event);
    }
}

void HostWindow::moveTo(Window w, int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(connection, w, DefaultRootWindow(connection), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(connection, -1, rootX, rootY, CurrentTime);
    XSync(connection, False);
}

void HostWindow::button(unsigned int number, bool down)
{
    XTestFakeButtonEvent(connection, number, down ? True : False, CurrentTime);
    XSync(connection, False);
}

void HostWindow::resize(Window w, int width, int height)
{
    XResizeWindow(connection, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(connection, False);
}

void HostWindow::killClientOf(Window w)
{
    XKillClient(connection, w);
    XSync(connection, False);
}

bool HostWindow::pointerFree()
{
    const int status = XGrabPointer(connection, DefaultRootWindow(connection), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess) {
        XUngrabPointer(connection, CurrentTime);
    }
    XSync(connection, False);
    return status == GrabSuccess;
}

std::pair<int, int> HostWindow::size(Window w)
{
    XWindowAttributes attributes{};
    const int errorsBefore = hostErrors();
    const Status ok = XGetWindowAttributes(connection, w, &attributes);
    XSync(connection, False);
    if (ok == 0 || hostErrors() != errorsBefore) {
        return {0, 0};
    }
    return {attributes.width, attributes.height};
}

void HostWindow::setResources(const char* text)
{
    const Window root = DefaultRootWindow(connection);
    const Atom property = XInternAtom(connection, "RESOURCE_MANAGER", False);
    if (text == nullptr) {
        XDeleteProperty(connection, root, property);
    } else {
        XChangeProperty(connection, root, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
    }
    XSync(connection, False);
}

std::vector<uint32_t> HostWindow::screenshot(Window w, int width, int height)
{
    XSync(connection, False);
    const int errorsBefore = hostErrors();
    XImage* image =
        XGetImage(connection, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    XSync(connection, False);
    if (image == nullptr || hostErrors() != errorsBefore) {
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

int HostWindow::hostErrors()
{
    return hostErrorCount.load();
}

bool pumpUntil(ModulePlugin& plugin, HostWindow& host, const std::function<bool()>& done, int timeoutMs, bool callIdle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (callIdle) {
            plugin.idle();
        }
        host.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string outputPath(const std::string& name)
{
    std::filesystem::create_directories(EDITOR_TEST_OUTPUT_DIR);
    return std::string(EDITOR_TEST_OUTPUT_DIR) + "/" + name;
}

bool savePicture(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height)
{
    return pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) &&
           gui::writePng(outputPath(name), width, height, pixels.data());
}

}  // namespace editortest
