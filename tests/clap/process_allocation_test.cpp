// Guards the CLAP module's audio path against allocation: process with every
// parameter changing at frames inside each block, parameter flushes between
// blocks, resets and blocks with missing inputs call the C library's allocator
// not once. Every allocation in this process is counted there, so the
// module's own C++ runtime (linked into it, allocating through malloc) is seen.
#include "tests/clap/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <vector>

// glibc's allocator under its exported internal names: ours count, then forward.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<long> allocationCount{0};
}

extern "C" {
void* malloc(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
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
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}

namespace {

using claptest::EventList;
using claptest::Instance;
using claptest::OutputList;

constexpr uint32_t kBlock = 256;
constexpr int kBlocks = 300;

TEST(ClapProcess, AllocatesNothing)
{
    const claptest::Module module = claptest::Module::load(VOCODER_CLAP_MODULE);
    ASSERT_NE(module.entry, nullptr) << module.error;
    ASSERT_TRUE(module.entry->init(VOCODER_CLAP_MODULE));
    claptest::TestHost host;
    const long beforeCreate = allocationCount.load();
    Instance in = Instance::create(*module.entry, host);
    ASSERT_TRUE(in);
    // The plug-in's own new goes through the count: the counter sees the module.
    ASSERT_GT(allocationCount.load() - beforeCreate, 0);
    const clap::Plugin* p = in.plugin;
    ASSERT_TRUE(p->activate(p, 48000.0, 1, kBlock));

    // Everything the host needs, made before the count starts.
    std::vector<std::unique_ptr<EventList>> lists;
    for (int b = 0; b < kBlocks; ++b) {
        lists.push_back(std::make_unique<EventList>());
        for (uint32_t id = 0; id < 120; ++id) {
            const int32_t group = static_cast<int32_t>(id) / 24;
            const double span = group == 0 ? 2.0 : group == 3 ? 101.0 : group == 4 ? 101.0 : 201.0;
            const double low = group == 3 ? -50.0 : 0.0;
            lists.back()->value(
                (id * 2 + static_cast<uint32_t>(b)) % kBlock, id,
                low + static_cast<double>((id * 13 + static_cast<uint32_t>(b) * 7) % static_cast<uint32_t>(span)));
        }
    }
    OutputList out;
    out.sent.reserve(1024);
    std::vector<float> modulator(kBlock), carrier(kBlock), left(kBlock), right(kBlock);
    for (uint32_t i = 0; i < kBlock; ++i) {
        modulator[i] = static_cast<float>(i % 40) / 40.0f - 0.5f;
        carrier[i] = static_cast<float>(i % 29) / 29.0f - 0.5f;
    }
    float* ins[2] = {modulator.data(), carrier.data()};
    float* outs[2] = {left.data(), right.data()};
    clap::AudioBuffer inputs[2] = {{&ins[0], nullptr, 1, 0, 0}, {&ins[1], nullptr, 1, 0, 0}};
    clap::AudioBuffer output = {outs, nullptr, 2, 0, 0};
    clap::Process process{};
    process.framesCount = kBlock;
    process.audioInputs = inputs;
    process.audioInputsCount = 2;
    process.audioOutputs = &output;
    process.audioOutputsCount = 1;
    process.outEvents = out.list();

    long during = -1;
    int failures = 0;
    host.audio().run([&] {
        if (!p->startProcessing(p)) {
            ++failures;
            return;
        }
        const long before = allocationCount.load();
        for (int b = 0; b < kBlocks; ++b) {
            process.inEvents = lists[static_cast<std::size_t>(b)]->list();
            // Every third block without the carrier's port: silence stands in.
            process.audioInputsCount = b % 3 == 2 ? 1 : 2;
            failures += p->process(p, &process) == clap::ProcessContinue ? 0 : 1;
            if (b % 50 == 49) {
                in.params->flush(p, lists[static_cast<std::size_t>(b)]->list(), out.list());
                p->reset(p);
            }
        }
        during = allocationCount.load() - before;
        p->stopProcessing(p);
    });
    p->deactivate(p);
    in.destroy();
    module.entry->deinit();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(during, 0) << "allocations in " << kBlocks << " blocks of 120 changes each";
}

}  // namespace
