// Hands a value of any size from writer threads to the audio thread without a
// lock or a wait on the audio side: the writer fills its own slot and swaps it
// into the middle; the reader swaps the middle into its own slot when fresh.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace core {

template <typename T>
class TripleBuffer {
public:
    // Writer side, any thread but the audio thread: fill the slot under the
    // returned lock, then publish() while still holding it.
    std::unique_lock<std::mutex> lockWriter() { return std::unique_lock<std::mutex>(writerMutex); }
    T& writeSlot() { return slots[back]; }
    void publish() { back = middle.exchange(back | kFresh, std::memory_order_acq_rel) & kIndexMask; }

    // Audio thread: takes the latest published value; true if there was one.
    bool acquire()
    {
        if ((middle.load(std::memory_order_relaxed) & kFresh) == 0) {
            return false;
        }
        front = middle.exchange(front, std::memory_order_acq_rel) & kIndexMask;
        return true;
    }
    const T& readSlot() const { return slots[front]; }

    // Before any other thread uses the buffer: the value the reader starts with.
    T& initialSlot() { return slots[front]; }

private:
    static constexpr uint32_t kFresh = 4;
    static constexpr uint32_t kIndexMask = 3;

    T slots[3];
    std::mutex writerMutex;
    uint32_t back = 1;
    std::atomic<uint32_t> middle{2};
    uint32_t front = 0;
};

}  // namespace core
