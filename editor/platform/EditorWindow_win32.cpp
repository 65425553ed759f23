// The editor's child window on Windows: the window class "MGuiPlug", its
// window procedure and the message table, and the posted redraw message.
//
// Scale. The window is at the device size (the editor's size times its
// scale); every paint draws through a GdiContext of the editor's scale, WM_SIZE
// reports device pixels, and pointer coordinates go to the editor as they
// come (it maps them to scale-1 pixels). The DPI functions of Windows 10 1607
// and later are looked up at run time, so the module still loads on systems
// without them (the scale is 1 there).
#include "editor/platform/EditorWindow.h"

#include "gui/ModuleInstance.h"
#include "editor/EditorSurface.h"
#include "gui/Widget.h"
#include "gui/platform/GdiContext.h"

#include <windows.h>

namespace editor {
namespace {

constexpr const char* kClassName = "MGuiPlug";
// Private to windows of our class; always posted with wParam and lParam 0.
constexpr UINT kRedrawMessage = 0x7000;

HINSTANCE moduleHandle()
{
    return static_cast<HINSTANCE>(gui::moduleInstance);
}

// Client coordinates as signed 16-bit halves: while the mouse is captured the
// pointer can be left of or above the window (-5, not 65531).
int32_t pointerX(LPARAM lParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
}
int32_t pointerY(LPARAM lParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
}

// GUI thread: one message for the editor the window belongs to.
//
//   message            | action                                   | capture
//   WM_SIZE            | resized(low, high half of lParam)        |
//                      |   (device pixels)                        |
//   WM_PAINT           | BeginPaint, paintAll, EndPaint           |
//   WM_MOUSEMOVE       | Drag if MK_LBUTTON, else MouseMove       |
//   WM_LBUTTONDOWN     | LeftDown                                 | SetCapture first
//   WM_LBUTTONUP       | LeftUp                                   | ReleaseCapture first
//   WM_LBUTTONDBLCLK   | LeftDoubleClick (the class never asks    |
//   WM_RBUTTONDBLCLK   | RightDoubleClick  for double clicks)     |
//   WM_RBUTTONDOWN/UP  | RightDown / RightUp                      | none
//   kRedrawMessage     | GetDC, paintChanged, ReleaseDC           |
//   anything else      | DefWindowProcA                           |
LRESULT handleMessage(EditorSurface& editor, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (editor.getTop() == nullptr) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Device pixels: the editor maps them to its own.
    const int32_t x = pointerX(lParam);
    const int32_t y = pointerY(lParam);
    switch (message) {
    case WM_SIZE: editor.resized(x, y); return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(hwnd, &paint)) {
            gui::GdiContext context(dc, editor.getScale());
            editor.paintAll(context);
            EndPaint(hwnd, &paint);
        }
        return 0;
    }
    case WM_MOUSEMOVE: editor.pointerEvent((wParam & MK_LBUTTON) != 0 ? gui::Drag : gui::MouseMove, x, y); return 0;
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        editor.pointerEvent(gui::LeftDown, x, y);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        editor.pointerEvent(gui::LeftUp, x, y);
        return 0;
    case WM_LBUTTONDBLCLK: editor.pointerEvent(gui::LeftDoubleClick, x, y); return 0;
    case WM_RBUTTONDOWN: editor.pointerEvent(gui::RightDown, x, y); return 0;
    case WM_RBUTTONUP: editor.pointerEvent(gui::RightUp, x, y); return 0;
    case WM_RBUTTONDBLCLK: editor.pointerEvent(gui::RightDoubleClick, x, y); return 0;
    case kRedrawMessage:
        // Without a device context the request stays pending, so no further
        // one is posted until a system paint succeeds.
        if (HDC dc = GetDC(hwnd)) {
            gui::GdiContext context(dc, editor.getScale());
            editor.paintChanged(context);
            ReleaseDC(hwnd, dc);
        }
        return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// The window's user data names its editor; messages that arrive before open
// stores it (the WM_SIZE of creation among them), or after the window is
// detached, get default handling.
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* editor = reinterpret_cast<EditorSurface*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (editor != nullptr) {
        return handleMessage(*editor, hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Win32Window final : public EditorWindow {
public:
    Win32Window(EditorSurface& editorIn, HWND hwndIn) : editor(editorIn), hwnd(hwndIn)
    {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&editor));
    }

    // The handle is checked before it is used: the host may have destroyed the
    // window with its parent, and the number may since name another window.
    ~Win32Window() override
    {
        if (!IsWindow(hwnd) || GetWindowLongPtrA(hwnd, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(&editor)) {
            return;
        }
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) {
            DestroyWindow(hwnd);
        } else {
            // Only the window's own thread may destroy it; detached, its default
            // handling of WM_CLOSE does.
            PostMessageA(hwnd, WM_CLOSE, 0, 0);
        }
    }

    void* handle() const override { return hwnd; }
    void idle() override {}
    void setVisible(bool visible) override { ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE); }
    void update() override { PostMessageA(hwnd, kRedrawMessage, 0, 0); }
    // The WM_SIZE that SetWindowPos sends gives the editor its size back in
    // scale-1 pixels; the whole window is painted anew at the new scale.
    void scaleChanged() override
    {
        SetWindowPos(hwnd, nullptr, 0, 0, editor.getDeviceWidth(), editor.getDeviceHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(hwnd, nullptr, FALSE);
    }

private:
    EditorSurface& editor;
    HWND hwnd;
};

std::unique_ptr<EditorWindow> createWindow(EditorSurface& editor, void* parent, const WindowOptions&)
{
    HWND hwnd = CreateWindowExA(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, editor.getDeviceWidth(),
                                editor.getDeviceHeight(), static_cast<HWND>(parent), nullptr, moduleHandle(), nullptr);
    if (hwnd == nullptr) {
        return nullptr;
    }
    return std::make_unique<Win32Window>(editor, hwnd);
}

// Any thread: PostMessageA is the system's own hand-off to the window's thread.
void postRedraw(void* handle)
{
    PostMessageA(static_cast<HWND>(handle), kRedrawMessage, 0, 0);
}

// DPI_AWARENESS_UNAWARE: the system stretches such a thread's windows itself.
constexpr int kDpiUnaware = 0;
constexpr double kBaseDpi = 96.0;

template <typename Function>
Function user32Function(const char* name)
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

}  // namespace

// A per-monitor aware thread gets the DPI of the monitor the parent is on, a
// system-aware one the system's; an unaware thread, or a system without the
// functions, 1.0.
double nativeScaleFactor(void* parent)
{
    using ThreadContextFn = HANDLE(WINAPI*)();
    using AwarenessFn = int(WINAPI*)(HANDLE);
    using WindowDpiFn = UINT(WINAPI*)(HWND);
    using SystemDpiFn = UINT(WINAPI*)();
    static const auto threadContext = user32Function<ThreadContextFn>("GetThreadDpiAwarenessContext");
    static const auto awareness = user32Function<AwarenessFn>("GetAwarenessFromDpiAwarenessContext");
    static const auto windowDpi = user32Function<WindowDpiFn>("GetDpiForWindow");
    static const auto systemDpi = user32Function<SystemDpiFn>("GetDpiForSystem");
    if (threadContext == nullptr || awareness == nullptr || windowDpi == nullptr || systemDpi == nullptr ||
        awareness(threadContext()) <= kDpiUnaware) {
        return 1.0;
    }
    const UINT dpi = parent != nullptr ? windowDpi(static_cast<HWND>(parent)) : systemDpi();
    return dpi > 0 ? dpi / kBaseDpi : 1.0;
}

const WindowSystem& nativeWindowSystem()
{
    static const WindowSystem system{createWindow, postRedraw, nativeScaleFactor};
    return system;
}

// No class styles: in particular no CS_DBLCLKS, so a quick second click is
// another button-down. No background brush: the widget tree covers every pixel.
void registerWindowClass()
{
    WNDCLASSA windowClass{};
    windowClass.style = 0;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = moduleHandle();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
}

// Fails harmlessly while a window of the class still exists: the class stays
// and serves the next instance.
void unregisterWindowClass()
{
    UnregisterClassA(kClassName, moduleHandle());
}

}  // namespace editor
