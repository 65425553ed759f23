// The editor view's tick on Windows: a thread timer, which the host's message
// loop on its GUI thread serves. A thread timer has no window, so the views
// are found by the timer's id in a small table that only that thread touches.
#include "formats/vst3/ViewTimer.h"

#include "formats/vst3/PlugView.h"

#include <windows.h>

namespace vst3 {
namespace {

struct TimerSlot {
    UINT_PTR id;
    PlugView* view;
};
// Host's GUI thread only. More open editors than this in one process get no
// tick: their windows still work, host changes show at their next paint.
constexpr int kMaxTimers = 64;
TimerSlot slots[kMaxTimers] = {};

void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    for (const TimerSlot& slot : slots) {
        if (slot.id == id && slot.view != nullptr) {
            slot.view->tick();
            return;
        }
    }
}

}  // namespace

uintptr_t startViewTimer(PlugView& view, uint32_t intervalMs)
{
    for (TimerSlot& slot : slots) {
        if (slot.view == nullptr) {
            const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, onTimer);
            if (id == 0) {
                return 0;
            }
            slot = TimerSlot{id, &view};
            return id;
        }
    }
    return 0;
}

void stopViewTimer(uintptr_t timer)
{
    if (timer == 0) {
        return;
    }
    KillTimer(nullptr, timer);
    for (TimerSlot& slot : slots) {
        if (slot.id == timer) {
            slot = TimerSlot{0, nullptr};
        }
    }
}

}  // namespace vst3
