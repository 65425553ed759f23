// The DSP module's run() allocates nothing, with every control port changing
// between runs: every call to the C library's allocator in this process, the
// module's own included (its C++ runtime allocates through malloc), is
// counted while runs go on.
#include "tests/core/TestSignals.h"
#include "tests/lv2/Lv2Modules.h"

#include "core/Parameters.h"
#include "formats/lv2/Lv2Ports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

// glibc's own allocator under its exported names; ours count, then forward.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long> allocations{0};
}

extern "C" {
void* malloc(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    void* p = memalign(alignment, size);
    if (p == nullptr) {
        return 12;  // ENOMEM
    }
    *out = p;
    return 0;
}
void free(void* p)
{
    __libc_free(p);
}
}

namespace {

TEST(Lv2RunAllocation, RunsWithEveryControlMovingAllocateNothing)
{
    std::string error;
    const lv2::Descriptor* d = lv2test::dspDescriptor(&error);
    ASSERT_NE(d, nullptr) << error;
    const lv2::Feature* const none[] = {nullptr};
    const long beforeInstance = allocations.load();
    lv2::Handle h = d->instantiate(d, 48000.0, lv2test::bundlePath().c_str(), none);
    ASSERT_NE(h, nullptr);
    // The module's own allocations reach the counter (instantiate may allocate).
    ASSERT_GT(allocations.load(), beforeInstance) << "the module's allocator calls are not counted";
    std::vector<float> controls(core::kNumParams);
    for (int32_t i = 0; i < core::kNumParams; ++i) {
        controls[static_cast<size_t>(i)] = static_cast<float>(core::defaultSetting(i));
        d->connectPort(h, lv2face::portOfParameter(i), &controls[static_cast<size_t>(i)]);
    }
    const std::vector<float> voice = testsignals::voiceLike(4096, 48000.0f);
    const std::vector<float> carrier = testsignals::saw(4096, 48000.0f, 110.0);
    std::vector<float> left(4096), right(4096);
    d->connectPort(h, lv2face::kModulatorPort, const_cast<float*>(voice.data()));
    d->connectPort(h, lv2face::kCarrierPort, const_cast<float*>(carrier.data()));
    d->connectPort(h, lv2face::kLeftPort, left.data());
    d->connectPort(h, lv2face::kRightPort, right.data());
    d->activate(h);

    const long before = allocations.load();
    for (int k = 0; k < 16; ++k) {
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            const core::ParameterGroupInfo& g = core::groupInfo(core::addressOf(i).group);
            controls[static_cast<size_t>(i)] =
                static_cast<float>(g.minSetting + (i + k * 7) % (g.maxSetting - g.minSetting + 1));
        }
        d->run(h, static_cast<uint32_t>(256 * (k % 4)));
        d->run(h, 4096);
    }
    const long during = allocations.load() - before;
    d->deactivate(h);
    d->cleanup(h);
    EXPECT_EQ(during, 0) << "allocations while running";
}

}  // namespace
