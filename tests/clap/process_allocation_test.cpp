// Guards the CLAP module's audio path against allocation: process with every
// parameter changing at frames inside each block, parameter flushes between
// blocks, resets and blocks with missing inputs call the C library's allocator
// not once. Every allocation in this process is counted there, so the
// module's own C++ runtime (linked into it, allocating through malloc) is seen.
#include "tests/clap/TestHost.h"

#include "tests/support/MallocCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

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
    const long beforeCreate = testsupport::mallocCalls();
    Instance in = Instance::create(*module.entry, host);
    ASSERT_TRUE(in);
    // The plug-in's own new goes through the count: the counter sees the module.
    ASSERT_GT(testsupport::mallocCalls() - beforeCreate, 0);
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
        const long before = testsupport::mallocCalls();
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
        during = testsupport::mallocCalls() - before;
        p->stopProcessing(p);
    });
    p->deactivate(p);
    in.destroy();
    module.entry->deinit();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(during, 0) << "allocations in " << kBlocks << " blocks of 120 changes each";
}

}  // namespace
