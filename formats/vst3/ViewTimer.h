// A periodic tick on the host's GUI thread for the editor view where the host
// offers no run loop of its own (Windows: a thread timer served by the host's
// message loop). The only file behind it that includes windows.h is
// ViewTimer_win32.cpp; elsewhere there is no such timer.
#pragma once

#include <cstdint>

namespace vst3 {

class PlugView;

// Host's GUI thread: calls view.tick() every intervalMs until stopped; 0 if
// no timer could be made (or the platform has none).
uintptr_t startViewTimer(PlugView& view, uint32_t intervalMs);
// Host's GUI thread, the thread that started it.
void stopViewTimer(uintptr_t timer);

}  // namespace vst3
