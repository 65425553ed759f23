#include "tests/clap/ParentWindow.h"

#include <windows.h>

#include <chrono>

namespace claptest {

struct ParentWindow::State {
    HWND frame = nullptr;
};

namespace {

constexpr const char* kClassName = "VocoderClapTestParent";

LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND firstChild(HWND parent)
{
    return parent != nullptr ? GetWindow(parent, GW_CHILD) : nullptr;
}

}  // namespace

ParentWindow::ParentWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);  // a second registration fails harmlessly
    state = new State;
    state->frame = CreateWindowExA(0, kClassName, "CLAP test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 900, 650,
                                   nullptr, nullptr, wc.hInstance, nullptr);
    if (state->frame == nullptr) {
        reason = "CreateWindowEx failed with error " + std::to_string(GetLastError());
    }
}

ParentWindow::~ParentWindow()
{
    if (state != nullptr && state->frame != nullptr) {
        DestroyWindow(state->frame);
    }
    delete state;
}

clap::Window ParentWindow::window() const
{
    clap::Window w{};
    w.api = clap::kWindowApiWin32;
    w.win32 = state != nullptr ? state->frame : nullptr;
    return w;
}

void ParentWindow::serve(TestHost&, const Instance&, int ms)
{
    // The host's message loop serves the editor's window too.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(2);
    }
}

int ParentWindow::children() const
{
    int count = 0;
    for (HWND c = firstChild(state != nullptr ? state->frame : nullptr); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        ++count;
    }
    return count;
}

bool ParentWindow::childShown() const
{
    HWND child = firstChild(state != nullptr ? state->frame : nullptr);
    return child != nullptr && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool ParentWindow::childSize(int& width, int& height) const
{
    HWND child = firstChild(state != nullptr ? state->frame : nullptr);
    RECT r{};
    if (child == nullptr || !GetClientRect(child, &r)) {
        return false;
    }
    width = r.right - r.left;
    height = r.bottom - r.top;
    return true;
}

std::vector<uint32_t> ParentWindow::childPixels(int, int) const
{
    return {};
}

void ParentWindow::click(TestHost& host, const Instance& instance, int x, int y)
{
    HWND child = firstChild(state != nullptr ? state->frame : nullptr);
    if (child == nullptr) {
        return;
    }
    const LPARAM at = MAKELPARAM(x, y);
    SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, at);
    serve(host, instance, 30);
    SendMessageA(child, WM_LBUTTONUP, 0, at);
    serve(host, instance, 60);
}

}  // namespace claptest
