// The DSP module's run() allocates nothing, with every control port changing
// between runs: every call to the C library's allocator in this process, the
// module's own included (its C++ runtime allocates through malloc), is
// counted while runs go on.
#include "tests/core/TestSignals.h"
#include "tests/lv2/Lv2Modules.h"

#include "core/Parameters.h"
#include "formats/lv2/Lv2Ports.h"

#include "tests/support/MallocCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

TEST(Lv2RunAllocation, RunsWithEveryControlMovingAllocateNothing)
{
    std::string error;
    const lv2::Descriptor* d = lv2test::dspDescriptor(&error);
    ASSERT_NE(d, nullptr) << error;
    const lv2::Feature* const none[] = {nullptr};
    const long beforeInstance = testsupport::mallocCalls();
    lv2::Handle h = d->instantiate(d, 48000.0, lv2test::bundlePath().c_str(), none);
    ASSERT_NE(h, nullptr);
    // The module's own allocations reach the counter (instantiate may allocate).
    ASSERT_GT(testsupport::mallocCalls(), beforeInstance) << "the module's allocator calls are not counted";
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

    const long before = testsupport::mallocCalls();
    for (int k = 0; k < 16; ++k) {
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            const core::ParameterGroupInfo& g = core::groupInfo(core::addressOf(i).group);
            controls[static_cast<size_t>(i)] =
                static_cast<float>(g.minSetting + (i + k * 7) % (g.maxSetting - g.minSetting + 1));
        }
        d->run(h, static_cast<uint32_t>(256 * (k % 4)));
        d->run(h, 4096);
    }
    const long during = testsupport::mallocCalls() - before;
    d->deactivate(h);
    d->cleanup(h);
    EXPECT_EQ(during, 0) << "allocations while running";
}

}  // namespace
