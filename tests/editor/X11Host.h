// A Linux VST 2 host for the editor tests, as small as a real one can be: the
// module loaded with dlopen and entered through its exported main, a callback
// that records audioMasterAutomate, a top-level window on the host's own X
// connection that the editor opens into, real pointer input through XTest,
// and screenshots read back from the server.
#pragma once

#include "tests/editor/ReferencePicture.h"
#include "formats/vst2/aeffect.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Xlib's own names, without its macros (they clash with the test framework's).
typedef struct _XDisplay Display;
using Window = unsigned long;

namespace editortest {

constexpr int32_t kWidth = 790;
constexpr int32_t kHeight = 550;

// One plug-in instance of the module under test.
class ModulePlugin {
public:
    ModulePlugin();
    // effClose, unless closed already.
    ~ModulePlugin();
    ModulePlugin(const ModulePlugin&) = delete;
    ModulePlugin& operator=(const ModulePlugin&) = delete;

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    bool openEditor(Window parent);
    void idle() { dispatch(vst::effEditIdle); }
    void closeEditor() { dispatch(vst::effEditClose); }
    void closePlugin();
    vst::AEffect* effect() const { return descriptor; }

    // Any thread: what the callback was told, in order, for every instance.
    static std::vector<Automation> automations();
    // The audioMasterSizeWindow requests (width, height), in order.
    static std::vector<std::pair<int, int>> sizeRequests();
    static void clearAutomations();

private:
    vst::AEffect* descriptor = nullptr;
};

// The host's window and connection.
class HostWindow {
public:
    // A mapped top-level window of width x height at (x, y) of the screen.
    HostWindow(int x = 100, int y = 100, int width = 901, int height = kHeight + 1);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Display* display() const { return connection; }
    Window window() const { return frame; }
    std::vector<Window> children() const;
    // The host lets go of its frame, as it does when the user closes it.
    void destroy();
    // Reads the host's own events, as its loop would.
    void drain();

    // Pointer input at window coordinates of w, through the server.
    void moveTo(Window w, int x, int y);
    void button(unsigned int number, bool down);
    void resize(Window w, int width, int height);
    // The server closes the connection of the client that made w.
    void killClientOf(Window w);
    // True if this client can grab the pointer now (nobody else holds it).
    bool pointerFree();
    // w's size as the server has it; 0 x 0 if w cannot be read.
    std::pair<int, int> size(Window w);
    // The screen's X resources (the root window's RESOURCE_MANAGER text) as
    // connections opened from now on read them; null removes them.
    void setResources(const char* text);

    // w's pixels, 0x00RRGGBB, top row first; empty if w cannot be read.
    std::vector<uint32_t> screenshot(Window w, int width = kWidth, int height = kHeight);

    // X errors this host's connection received.
    static int hostErrors();

private:
    Display* connection = nullptr;
    Window frame = 0;
};

// Calls idle (if callIdle) and reads the host's events until done() holds or
// timeoutMs passes; returns done().
bool pumpUntil(ModulePlugin& plugin, HostWindow& host, const std::function<bool()>& done, int timeoutMs = 5000,
               bool callIdle = true);

// Where the tests leave their pictures.
std::string outputPath(const std::string& name);
bool savePicture(const std::string& name, const std::vector<uint32_t>& pixels, int width = kWidth,
                 int height = kHeight);

}  // namespace editortest
