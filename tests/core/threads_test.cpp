// The hand-off between threads: audio runs while two threads hammer every
// parameter and a third suspends, resumes and changes the sample rate. Run
// under the thread sanitizer it must report nothing; every sample stays finite.
#include "tests/core/PluginFixture.h"
#include "tests/core/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

TEST(Threads, AudioParametersAndDispatcherRequestsRunConcurrently)
{
    vst::VocoderPlugin plugin(nullptr);
    plugin.setSampleRate(44100.0f);
    plugin.resume();
    std::atomic<bool> stop{false};

    const auto automate = [&](uint32_t seed) {
        uint32_t x = seed;
        while (!stop.load(std::memory_order_relaxed)) {
            x = x * 1664525u + 1013904223u;
            const int32_t index = static_cast<int32_t>(x % 120u);
            plugin.setParameter(index, static_cast<float>(x >> 8) / 16777216.0f);
            const float read = plugin.getParameter(static_cast<int32_t>((x >> 3) % 120u));
            ASSERT_TRUE(read >= 0.0f && read <= 1.0f);
        }
    };
    std::thread first(automate, 1u), second(automate, 2u);
    std::thread dispatcher([&] {
        const float rates[] = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 8000.0f};
        for (int i = 0; !stop.load(std::memory_order_relaxed); ++i) {
            if (i % 2 == 0) {
                plugin.suspend();
            } else {
                plugin.resume();
            }
            plugin.setSampleRate(rates[i % 5]);
        }
    });

    const auto voice = testsignals::voiceLike(256, 44100.0f);
    const auto synth = testsignals::saw(256, 44100.0f, 110.0);
    std::vector<float> left(256), right(256);
    bool finite = true;
    for (int block = 0; block < 3000 && finite; ++block) {
        float* inputs[2] = {const_cast<float*>(voice.data()), const_cast<float*>(synth.data())};
        float* outputs[2] = {left.data(), right.data()};
        if (block % 2 == 0) {
            plugin.processReplacing(inputs, outputs, 256);
        } else {
            plugin.process(inputs, outputs, 256);
        }
        for (int n = 0; n < 256; ++n) {
            finite = finite && std::isfinite(left[size_t(n)]) && std::isfinite(right[size_t(n)]);
        }
    }
    stop = true;
    first.join();
    second.join();
    dispatcher.join();
    EXPECT_TRUE(finite);
}

}  // namespace
