#include "tests/vst3/HostWindow.h"

#include <windows.h>

namespace vst3test {
namespace {

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcA(window, message, w, l);
}

class Win32HostWindow final : public HostWindow {
public:
    explicit Win32HostWindow(HWND w) : window(w) {}
    ~Win32HostWindow() override { DestroyWindow(window); }

    void* parent() const override { return window; }
    const char* platformType() const override { return vst3::kPlatformTypeHwnd; }

    HWND firstChild() const { return GetWindow(window, GW_CHILD); }

    int childCount() override
    {
        int count = 0;
        for (HWND c = GetWindow(window, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            ++count;
        }
        return count;
    }

    std::vector<uint32_t> childPixels(int width, int height) override
    {
        std::vector<uint32_t> pixels;
        HWND child = firstChild();
        if (child == nullptr) {
            return pixels;
        }
        HDC source = GetDC(child);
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
                pixels.assign(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
                for (uint32_t& v : pixels) {
                    v &= 0xFFFFFF;
                }
            }
            SelectObject(memory, old);
            DeleteObject(dib);
        }
        DeleteDC(memory);
        ReleaseDC(child, source);
        return pixels;
    }

    void click(int x, int y) override
    {
        HWND child = firstChild();
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(child, WM_LBUTTONUP, 0, at);
    }

    void pump(HostFrame&, int ms) override
    {
        const DWORD until = GetTickCount() + static_cast<DWORD>(ms);
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(5);
        } while (static_cast<LONG>(GetTickCount() - until) < 0);
    }

private:
    HWND window;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::create(std::string& error)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = frameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "Vst3TestHostFrame";
    RegisterClassA(&wc);
    RECT r{0, 0, 790, 550};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "VST 3 test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (window == nullptr) {
        error = "no host window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return std::make_unique<Win32HostWindow>(window);
}

}  // namespace vst3test
