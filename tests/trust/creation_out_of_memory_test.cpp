// A plug-in that cannot be built for want of memory: whichever allocation of
// its construction fails, the entry answers null instead of letting the
// exception reach the host, and everything built before is released.
#include "formats/vst2/GuiPlugBase.h"
#include "formats/vst2/aeffect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host);

namespace {

// Allocations made and not yet freed, and the one to refuse (-1: none).
std::atomic<long> live{0};
std::atomic<long> made{0};
std::atomic<long> failAt{-1};

void* allocate(std::size_t size, std::size_t alignment)
{
    const long n = made.fetch_add(1, std::memory_order_relaxed);
    if (n == failAt.load(std::memory_order_relaxed)) {
        throw std::bad_alloc();
    }
    const std::size_t bytes = size == 0 ? 1 : size;
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(bytes)
                  : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void release(void* p)
{
    if (p != nullptr) {
        live.fetch_sub(1, std::memory_order_relaxed);
        std::free(p);
    }
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocate(size, 0);
}
void* operator new[](std::size_t size)
{
    return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

namespace {

intptr_t VST_CALL quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Creates the plug-in with allocation number n refused; what the entry gave.
vst::AEffect* createFailingAt(long n)
{
    made.store(0);
    failAt.store(n);
    vst::AEffect* effect = VSTPluginMain(quietHost);
    failAt.store(-1);
    return effect;
}

TEST(CreationOutOfMemory, EveryFailingAllocationGivesNullAndLeaksNothing)
{
    // How many allocations a whole construction makes.
    const long before = live.load();
    vst::AEffect* whole = createFailingAt(-1);
    const long steps = made.load();
    ASSERT_NE(whole, nullptr);
    ASSERT_GT(steps, 10);
    whole->dispatcher(whole, vst::effClose, 0, 0, nullptr, 0.0f);
    ASSERT_EQ(live.load(), before);

    for (long n = 0; n < steps; ++n) {
        vst::AEffect* effect = createFailingAt(n);
        ASSERT_EQ(effect, nullptr) << "allocation " << n << " of " << steps << " refused";
        ASSERT_EQ(live.load(), before) << "allocation " << n << " refused: " << live.load() - before << " left";
        ASSERT_EQ(vst::GuiPlugBase::liveInstances(), 0) << "allocation " << n;
    }
    // And the next creation works.
    vst::AEffect* again = createFailingAt(-1);
    ASSERT_NE(again, nullptr);
    again->dispatcher(again, vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
