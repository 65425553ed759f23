// The editor in a Windows host: loads vocoder.dll as a host does, opens the
// editor into a window of its own, drives the child window with mouse
// messages, checks what the host is told, reads the window back through GDI,
// and puts the window's lifecycle and the window class's count through churn;
// at scale 2 (the host's effVendorSpecific request) the window's size, the
// resize request to the host, and every kind of control driven at doubled
// coordinates plus one telling the host what it tells at scale 1.
// Usage: editor-host.exe <vocoder.dll> <screenshot.png> <state.txt> [<2x.png> <2x-state.txt>]
//        editor-host.exe <vocoder.dll> --dpi-aware   (with the system at 192 dpi)
// The screenshots and the final parameter values (the state files) are
// compared on Linux with the raster's picture of the same state. One PASS or FAIL line per
// check; the exit status is 1 if any failed.
#include "formats/vst2/AEffEditor.h"  // VstKeyCode
#include "formats/vst2/aeffect.h"
#include "gui/raster/PngWriter.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 790;
constexpr int kHeight = 550;
constexpr UINT kRedrawMessage = 0x7000;
// Band 3's pan knob (parameter 75) and band 5's LED (parameter 5), client
// coordinates of the editor window.
constexpr int kPanKnobX = 20 + 32 * 3 + 16;
constexpr int kPanKnobY = 355 + 15;
constexpr int kLedX = 180 + 16;
constexpr int kLedY = 62 + 8;

struct Automation {
    int32_t index;
    float value;
};
std::vector<Automation> told;
struct SizeRequest {
    intptr_t width, height;
};
std::vector<SizeRequest> sizeRequests;

intptr_t VST_CALL hostCallback(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float opt)
{
    if (opcode == vst::audioMasterAutomate) {
        told.push_back({index, opt});
    }
    if (opcode == vst::audioMasterSizeWindow) {
        sizeRequests.push_back({index, value});
    }
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

int passed = 0;
int failed = 0;
void check(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what);
    (ok ? passed : failed) += 1;
}

float lastTold(int32_t index)
{
    float value = -1.0f;
    for (const Automation& a : told) {
        if (a.index == index) {
            value = a.value;
        }
    }
    return value;
}

// The interface's pan value for setting v: (v + 50) * 0.01.
float panValue(int v)
{
    return static_cast<float>((v + 50) * static_cast<double>(0.01f));
}

using Entry = vst::AEffect*(VST_CALL*)(vst::HostCallback);
Entry entry = nullptr;
HMODULE module = nullptr;

struct Plugin {
    Plugin() : effect(entry(hostCallback)) {}
    ~Plugin() { closePlugin(); }
    intptr_t dispatch(int32_t opcode, intptr_t value = 0, void* ptr = nullptr)
    {
        return effect != nullptr ? effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f) : 0;
    }
    // The host's scale request: effVendorSpecific 'PreS', 'AeCs', the factor.
    intptr_t askScale(float factor)
    {
        return effect != nullptr ? effect->dispatcher(effect, vst::effVendorSpecific, vst::kVendorScaleIndex,
                                                      vst::kVendorScaleValue, nullptr, factor)
                                 : 0;
    }
    bool open(HWND parent) { return dispatch(vst::effEditOpen, 0, parent) == 1; }
    void closePlugin()
    {
        dispatch(vst::effClose);
        effect = nullptr;
    }
    vst::AEffect* effect;
};

HWND makeFrame(int scale = 1)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA frameClass{};
        frameClass.lpfnWndProc = DefWindowProcA;
        frameClass.hInstance = GetModuleHandleA(nullptr);
        frameClass.lpszClassName = "EditorTestFrame";
        RegisterClassA(&frameClass);
        registered = true;
    }
    return CreateWindowExA(0, "EditorTestFrame", "editor test", WS_POPUP | WS_VISIBLE, 0, 0, (kWidth + 1) * scale,
                           (kHeight + 1) * scale, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Dispatches every waiting message and calls idle, for ms milliseconds.
void pump(Plugin& plugin, DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        plugin.dispatch(vst::effEditIdle);
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

std::vector<HWND> editorWindows(HWND frame)
{
    std::vector<HWND> found;
    for (HWND w = FindWindowExA(frame, nullptr, "MGuiPlug", nullptr); w != nullptr;
         w = FindWindowExA(frame, w, "MGuiPlug", nullptr)) {
        found.push_back(w);
    }
    return found;
}

// Client coordinates as a mouse message carries them: two 16-bit halves.
LPARAM at(int x, int y)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// The window's pixels as 0x00RRGGBB, through a top-down 32-bit DIB section.
std::vector<uint32_t> screenshot(HWND window, int scale = 1)
{
    const int width = kWidth * scale;
    const int height = kHeight * scale;
    std::vector<uint32_t> pixels;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib != nullptr) {
        HGDIOBJ old = SelectObject(memory, dib);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            GdiFlush();
            const auto* p = static_cast<const uint32_t*>(bits);
            pixels.assign(p, p + width * height);
            for (uint32_t& v : pixels) {
                v &= 0xFFFFFF;
            }
        }
        SelectObject(memory, old);
        DeleteObject(dib);
    }
    DeleteDC(memory);
    ReleaseDC(window, source);
    return pixels;
}

// Removes and handles the waiting messages; returns how many were the
// editor's redraw message.
int countRedraws()
{
    int redraws = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        redraws += msg.message == kRedrawMessage;
        DispatchMessageA(&msg);
    }
    return redraws;
}

bool classRegistered()
{
    WNDCLASSA info;
    return GetClassInfoA(module, "MGuiPlug", &info) != 0;
}

void roadOfOneEvent(const char* pngPath, const char* statePath)
{
    Plugin plugin;
    HWND frame = makeFrame();
    vst::ERect* rect = nullptr;
    check(plugin.dispatch(vst::effEditGetRect, 0, &rect) == 1 && rect != nullptr && rect->top == 0 && rect->left == 0 &&
              rect->bottom == 551 && rect->right == 791,
          "effEditGetRect: 0, 0, 551, 791");
    check(plugin.open(frame), "effEditOpen into the host's window");
    const std::vector<HWND> children = editorWindows(frame);
    check(children.size() == 1, "one child window of class MGuiPlug");
    if (children.size() != 1) {
        return;
    }
    HWND editor = children[0];
    RECT client{};
    GetClientRect(editor, &client);
    check(client.right == kWidth && client.bottom == kHeight, "the child window is 790 by 550");
    WNDCLASSA windowClass{};
    GetClassInfoA(module, "MGuiPlug", &windowClass);
    check(windowClass.style == 0 && windowClass.hbrBackground == nullptr,
          "class style 0 (no double clicks), no background brush");
    pump(plugin, 200);

    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, at(kPanKnobX, kPanKnobY));
    check(GetCapture() == editor, "a left press captures the mouse");
    bool eachStepTold = true;
    for (int dx = 5; dx <= 20; dx += 5) {
        SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, at(kPanKnobX + dx, kPanKnobY));
        eachStepTold = eachStepTold && lastTold(75) == panValue(dx);
    }
    SendMessageA(editor, WM_LBUTTONUP, 0, at(kPanKnobX + 20, kPanKnobY));
    check(eachStepTold, "each drag step told the host parameter 75 = (v + 50) * 0.01");
    check(GetCapture() == nullptr, "the release ends the capture");
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, at(kLedX, kLedY));
    SendMessageA(editor, WM_LBUTTONUP, 0, at(kLedX, kLedY));
    check(lastTold(5) == 0.0f, "the LED click told the host parameter 5 = 0");
    bool onlyThose = true;
    for (const Automation& a : told) {
        onlyThose = onlyThose && (a.index == 75 || a.index == 5);
    }
    check(onlyThose, "nothing else was told");

    pump(plugin, 200);
    const std::vector<uint32_t> shot = screenshot(editor);
    check(shot.size() == static_cast<std::size_t>(kWidth * kHeight) &&
              gui::writePng(pngPath, kWidth, kHeight, shot.data()),
          "screenshot through GDI written");
    if (FILE* state = std::fopen(statePath, "w")) {
        std::fprintf(state, "75 %.9g\n5 %.9g\n", static_cast<double>(lastTold(75)), static_cast<double>(lastTold(5)));
        std::fclose(state);
    }

    // Past the left edge the captured drag goes on with negative x.
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, at(kPanKnobX, kPanKnobY));
    SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, at(-68, kPanKnobY));
    SendMessageA(editor, WM_LBUTTONUP, 0, at(-68, kPanKnobY));
    check(lastTold(75) == panValue(-50), "a drag to x = -68 reaches pan -50 (signed coordinates)");

    const std::size_t toldBefore = told.size();
    SendMessageA(editor, WM_RBUTTONDOWN, MK_RBUTTON, at(kPanKnobX + 32, kPanKnobY));
    check(GetCapture() == nullptr, "a right press does not capture");
    SendMessageA(editor, WM_MOUSEMOVE, MK_RBUTTON, at(kPanKnobX + 60, kPanKnobY));
    SendMessageA(editor, WM_RBUTTONUP, 0, at(kPanKnobX + 60, kPanKnobY));
    check(told.size() == toldBefore, "moving with the right button held is no drag");

    vst::VstKeyCode key{'a', 0, 0};
    check(plugin.dispatch(vst::effEditKeyDown, 'a', &key) == -1 && plugin.dispatch(vst::effEditKeyUp, 'a', &key) == -1,
          "keys are answered with -1");

    // Host automation on this thread: the parameter path posts nothing (it
    // may be the audio thread); the next idle call posts one redraw message
    // for twenty changes.
    pump(plugin, 50);
    for (int32_t i = 0; i < 20; ++i) {
        plugin.effect->setParameter(plugin.effect, 96 + i, 0.5f);
    }
    check(countRedraws() == 0, "parameter changes post nothing themselves");
    plugin.dispatch(vst::effEditIdle);
    plugin.dispatch(vst::effEditIdle);
    check(countRedraws() == 1, "twenty parameter changes post one redraw message at the next idle");
    plugin.effect->setParameter(plugin.effect, 0, 0.0f);
    plugin.dispatch(vst::effEditIdle);
    check(countRedraws() == 1, "the change after the redraw posts again");

    SetWindowPos(editor, nullptr, 0, 0, 900, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    check(plugin.dispatch(vst::effEditGetRect, 0, &rect) == 1 && rect->right == 901 && rect->bottom == 551,
          "after WM_SIZE to 900 by 550, effEditGetRect: 0, 0, 551, 901");

    plugin.dispatch(vst::effEditClose);
    check(editorWindows(frame).empty(), "effEditClose destroys the child window");
    DestroyWindow(frame);
}

// One user action on the editor, in scale-1 client coordinates.
struct Action {
    UINT message;
    WPARAM keys;
    int x, y;
};
struct ControlCase {
    const char* control;
    std::vector<Action> actions;
};

std::vector<Action> click(int x, int y)
{
    return {{WM_LBUTTONDOWN, MK_LBUTTON, x, y}, {WM_LBUTTONUP, 0, x, y}};
}
std::vector<Action> drag(const std::vector<std::pair<int, int>>& path)
{
    std::vector<Action> actions = {{WM_LBUTTONDOWN, MK_LBUTTON, path[0].first, path[0].second}};
    for (std::size_t i = 1; i < path.size(); ++i) {
        actions.push_back({WM_MOUSEMOVE, MK_LBUTTON, path[i].first, path[i].second});
    }
    actions.push_back({WM_LBUTTONUP, 0, path.back().first, path.back().second});
    return actions;
}

// Every kind of control, as in the X11 editor test (positions from the
// layout); the band-count reset first, so the status line shows a band.
const std::vector<ControlCase>& controlCases()
{
    static const std::vector<ControlCase> table = {
        {"band-count cell 24", click(335 + 8 * 30, 35)},
        {"band 5's LED", click(190, 70)},
        {"band 23's pan knob", drag({{766, 370}, {770, 370}, {781, 371}, {796, 373}, {801, 373}})},
        {"band 23's analysis knob", drag({{766, 340}, {761, 341}, {750, 343}, {749, 343}})},
        {"band 2's synthesis slider", drag({{94, 278}, {94, 270}, {95, 263}, {94, 250}, {94, 249}})},
        {"band 23's volume slider", drag({{766, 427}, {766, 433}, {767, 440}, {766, 441}})},
        {"band 23's volume slider, right click", {{WM_RBUTTONDOWN, MK_RBUTTON, 766, 460}, {WM_RBUTTONUP, 0, 766, 460}}},
        {"Shift's minus side", click(615, 36)},
        {"Spread's plus side", click(715, 36)},
        {"Gain's plus side", click(775, 36)},
        {"a drag past the left edge", drag({{112, 370}, {40, 370}, {-68, 370}})},
    };
    return table;
}

// The table sent to the editor's window at scale (device pixel 2x + 1 for x
// at scale 2); what the host was told, case by case.
std::vector<std::vector<Automation>> workControls(HWND editor, int scale)
{
    std::vector<std::vector<Automation>> result;
    const auto device = [scale](int v) { return scale == 1 ? v : 2 * v + 1; };
    for (const ControlCase& c : controlCases()) {
        told.clear();
        for (const Action& a : c.actions) {
            SendMessageA(editor, a.message, a.keys, at(device(a.x), device(a.y)));
        }
        result.push_back(told);
    }
    return result;
}

bool sameTold(const std::vector<Automation>& a, const std::vector<Automation>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].index != b[i].index || a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

void scaleTwo(const char* pngPath, const char* statePath)
{
    std::vector<std::vector<Automation>> atOne;
    {
        Plugin plugin;
        HWND frame = makeFrame();
        plugin.open(frame);
        const std::vector<HWND> children = editorWindows(frame);
        if (children.size() != 1) {
            check(false, "scale 1: the editor opens for the comparison");
            return;
        }
        pump(plugin, 50);
        atOne = workControls(children[0], 1);
        plugin.closePlugin();
        DestroyWindow(frame);
    }

    Plugin plugin;
    HWND frame = makeFrame(2);
    sizeRequests.clear();
    check(plugin.askScale(2.0f) == 1, "the host's scale request (effVendorSpecific 'PreS' 'AeCs' 2.0) answers 1");
    check(sizeRequests.empty(), "before open, the request asks the host for no resize");
    vst::ERect* rect = nullptr;
    check(plugin.dispatch(vst::effEditGetRect, 0, &rect) == 1 && rect != nullptr && rect->bottom == 1102 &&
              rect->right == 1582,
          "at scale 2, effEditGetRect: 0, 0, 1102, 1582");
    check(plugin.open(frame), "effEditOpen at scale 2");
    const std::vector<HWND> children = editorWindows(frame);
    if (children.size() != 1) {
        check(false, "one child window at scale 2");
        return;
    }
    HWND editor = children[0];
    RECT client{};
    GetClientRect(editor, &client);
    check(client.right == 2 * kWidth && client.bottom == 2 * kHeight, "the child window is 1580 by 1100");
    pump(plugin, 100);

    const std::vector<std::vector<Automation>> atTwo = workControls(editor, 2);
    std::vector<Automation> last;
    for (std::size_t i = 0; i < controlCases().size(); ++i) {
        char what[160];
        std::snprintf(what, sizeof what, "%s at scale 2 tells the host what it tells at scale 1 (%u reports)",
                      controlCases()[i].control, static_cast<unsigned>(atOne[i].size()));
        check(!atOne[i].empty() && sameTold(atOne[i], atTwo[i]), what);
        last.insert(last.end(), atTwo[i].begin(), atTwo[i].end());
    }

    pump(plugin, 200);
    const std::vector<uint32_t> shot = screenshot(editor, 2);
    check(shot.size() == static_cast<std::size_t>(4 * kWidth * kHeight) &&
              gui::writePng(pngPath, 2 * kWidth, 2 * kHeight, shot.data()),
          "screenshot at scale 2 through GDI written");
    // Every report in order: applied in turn they give the final state.
    if (FILE* state = std::fopen(statePath, "w")) {
        for (const Automation& a : last) {
            std::fprintf(state, "%d %.9g\n", static_cast<int>(a.index), static_cast<double>(a.value));
        }
        std::fclose(state);
    }

    // Back to 1 with the window open: it shrinks at once, the host is asked to follow.
    plugin.askScale(1.0f);
    GetClientRect(editor, &client);
    check(client.right == kWidth && client.bottom == kHeight, "a request for 1.0 while open: the window is 790 by 550");
    check(sizeRequests.size() == 1 && sizeRequests[0].width == 791 && sizeRequests[0].height == 551,
          "and the host is asked to resize to 791 by 551 (audioMasterSizeWindow)");
    plugin.closePlugin();
    DestroyWindow(frame);
}

// Run with the system at 192 dpi (scripts/test-windows.sh sets it in the
// prefix): a DPI-unaware thread keeps scale 1, since the system stretches its
// windows; once the thread is per-monitor aware the editor opens at scale 2.
void dpiAware()
{
    using SetContextFn = HANDLE(WINAPI*)(HANDLE);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    const auto setContext =
        reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext")));
    if (setContext == nullptr) {
        check(false, "SetThreadDpiAwarenessContext exists");
        return;
    }
    vst::ERect* rect = nullptr;
    {
        // DPI_AWARENESS_CONTEXT_UNAWARE, a host without a DPI manifest on
        // Windows (Wine makes every thread per-monitor aware by default).
        setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)));
        Plugin unaware;
        check(unaware.dispatch(vst::effEditGetRect, 0, &rect) == 1 && rect->right == 791 && rect->bottom == 551,
              "a DPI-unaware host at 192 dpi: effEditGetRect 0, 0, 551, 791");
    }
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE (Wine 8 has no V2, -4).
    setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-3)));
    Plugin aware;
    check(aware.dispatch(vst::effEditGetRect, 0, &rect) == 1 && rect->right == 1582 && rect->bottom == 1102,
          "a per-monitor aware host at 192 dpi: effEditGetRect 0, 0, 1102, 1582");
    HWND frame = makeFrame(2);
    check(aware.open(frame), "and the editor opens");
    const std::vector<HWND> children = editorWindows(frame);
    RECT client{};
    if (children.size() == 1) {
        GetClientRect(children[0], &client);
    }
    check(client.right == 2 * kWidth && client.bottom == 2 * kHeight, "at 1580 by 1100");
    aware.closePlugin();
    DestroyWindow(frame);
}

void churn()
{
    HWND frame = makeFrame();
    {
        Plugin plugin;
        std::atomic<bool> stop{false};
        std::thread automation([&] {
            for (uint32_t n = 0; !stop.load(); ++n) {
                plugin.effect->setParameter(plugin.effect, static_cast<int32_t>(n % 120),
                                            static_cast<float>(n % 101) * 0.01f);
                // A host's automation rate, not a spin: under Wine on a loaded
                // machine a spinning thread starves the window churn.
                if (n % 64 == 63) {
                    Sleep(1);
                }
            }
        });
        bool opened = true;
        for (int round = 0; round < 200; ++round) {
            opened = opened && plugin.open(frame);
            if (round % 2 == 1) {
                pump(plugin, 1);
            }
            plugin.dispatch(vst::effEditClose);
        }
        check(opened && editorWindows(frame).empty(), "200 open-close rounds with automation leave no window");
        for (int round = 0; round < 5; ++round) {
            plugin.open(frame);
        }
        check(editorWindows(frame).size() == 1, "reopening without closing leaves one window");

        DestroyWindow(frame);
        pump(plugin, 20);
        plugin.dispatch(vst::effEditClose);
        frame = makeFrame();
        check(plugin.open(frame) && editorWindows(frame).size() == 1,
              "after the host destroyed its window first, the next open works");

        stop.store(true);
        automation.join();
        HWND editor = editorWindows(frame).at(0);
        plugin.closePlugin();
        check(!IsWindow(editor), "deleting the plug-in with its window open destroys the window");
    }
    DestroyWindow(frame);
}

void classCount()
{
    check(!classRegistered(), "with no instance left, MGuiPlug is unregistered");
    HWND frame = makeFrame();
    {
        Plugin first;
        check(classRegistered(), "the first new instance registers MGuiPlug again");
        check(first.open(frame), "and its editor opens");
        {
            Plugin second;
            second.open(frame);
        }
        check(classRegistered(), "deleting one of two instances keeps the class");
        pump(first, 50);
    }
    check(!classRegistered(), "deleting the last instance (window open) unregisters the class");
    DestroyWindow(frame);
}

}  // namespace

int main(int argc, char** argv)
{
    // Every line reaches the log even if the host dies half-way.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && std::string(argv[2]) == "--dpi-aware") {
        module = LoadLibraryA(argv[1]);
        entry = module != nullptr
                    ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")))
                    : nullptr;
        if (entry == nullptr) {
            std::printf("FAIL cannot load %s\n", argv[1]);
            return 1;
        }
        dpiAware();
        std::printf("%d passed, %d failed\n", passed, failed);
        return failed == 0 ? 0 : 1;
    }
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s <vocoder.dll> <screenshot.png> <state.txt> [<2x.png> <2x-state.txt>]\n",
                     argv[0]);
        return 2;
    }
    module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::printf("FAIL LoadLibraryA(%s): error %lu\n", argv[1], static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "VSTPluginMain")));
    if (entry == nullptr) {
        std::printf("FAIL no VSTPluginMain\n");
        return 1;
    }
    roadOfOneEvent(argv[2], argv[3]);
    if (argc == 6) {
        scaleTwo(argv[4], argv[5]);
    }
    churn();
    classCount();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
