// The audio path and the parameter path allocate nothing: every global
// allocation in this program is counted while they run.
#include "tests/core/PluginFixture.h"
#include "tests/core/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(Allocation, ProcessingAndParameterChangesAllocateNothing)
{
    testing_support::PluginDriver plugin;
    const auto voice = testsignals::voiceLike(4096, 44100.0f);
    const auto synth = testsignals::saw(4096, 44100.0f, 110.0);
    testing_support::Stereo out{std::vector<float>(4096), std::vector<float>(4096)};

    const long before = allocations.load();
    for (size_t start = 0; start < 4096; start += 512) {
        plugin->setParameter(static_cast<int32_t>(start / 512), 0.0f);
        plugin->setParameter(static_cast<int32_t>(start / 512), 1.0f);
        plugin->setParameter(30, 0.7f);
        plugin->setParameter(100, 0.3f);
        plugin.run(voice, synth, out, start, 512, start % 1024 == 0);
        plugin->suspend();
    }
    EXPECT_EQ(allocations.load(), before);
}

}  // namespace
