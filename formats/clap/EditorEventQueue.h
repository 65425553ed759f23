// The editor's changes on their way to the host: gesture begins, new settings
// and gesture ends, in the order the editor made them, from the thread that
// serves the editor's window to whichever thread next sends the host its
// events (the audio thread in process, or the thread of a parameter flush).
// One writer and one reader at a time (writers on several threads take turns
// outside the ring); a fixed ring, so the reader never allocates, locks or
// waits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace clapface {

struct EditorEvent {
    enum Kind : int32_t { GestureBegin, Value, GestureEnd };
    Kind kind;
    int32_t index;    // parameter 0..119
    int32_t setting;  // Value only
};

class EditorEventQueue {
public:
    // 4096 events: a collective action (Shift, Spread, Gain, a band-count
    // reset) makes at most 3 x 120, so many actions fit between two blocks.
    static constexpr uint32_t kCapacity = 4096;

    // Writer (the thread serving the editor): false if the ring is full, and
    // the event is not queued.
    bool push(const EditorEvent& event)
    {
        const uint32_t w = writeCount.load(std::memory_order_relaxed);
        if (w - readCount.load(std::memory_order_acquire) >= kCapacity) {
            return false;
        }
        ring[w % kCapacity] = event;
        writeCount.store(w + 1, std::memory_order_release);
        return true;
    }

    // Reader: the oldest event, left in the ring until pop (a host's event
    // list may refuse it, and it is offered again next time).
    bool peek(EditorEvent& event) const
    {
        const uint32_t r = readCount.load(std::memory_order_relaxed);
        if (r == writeCount.load(std::memory_order_acquire)) {
            return false;
        }
        event = ring[r % kCapacity];
        return true;
    }
    void pop() { readCount.store(readCount.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Any thread.
    bool empty() const
    {
        return readCount.load(std::memory_order_acquire) == writeCount.load(std::memory_order_acquire);
    }

private:
    std::array<EditorEvent, kCapacity> ring{};
    std::atomic<uint32_t> writeCount{0};
    std::atomic<uint32_t> readCount{0};
};

}  // namespace clapface
