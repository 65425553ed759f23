// Instances share nothing: eight of them processing interleaved on four
// threads each produce, bit for bit, what they produce alone. And the host's
// threads may meet one instance at once: audio through the descriptor while
// others send hostile automation, rate changes, texts and editor requests.
// Run under the thread sanitizer, neither may report anything.
#include "fuzz/HostContract.h"

#include "formats/vst2/VocoderPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

constexpr int kInstances = 8;
constexpr int kThreads = 4;
constexpr int kBlocks = 120;

// Each instance its own rate, block sizes, settings and automation.
struct Script {
    float rateHz;
    int32_t blockFrames;
    uint32_t seed;
};
const Script kScripts[kInstances] = {
    {44100.0f, 64, 1}, {48000.0f, 256, 2},   {8000.0f, 7, 3},    {96000.0f, 500, 4},
    {22050.0f, 1, 5},  {192000.0f, 1024, 6}, {44123.45f, 33, 7}, {384000.0f, 128, 8},
};

class ScriptedRun {
public:
    explicit ScriptedRun(const Script& s)
        : script(s), input(s.blockFrames * kBlocks, s.rateHz), left(input.voice.size()), right(input.voice.size())
    {
        plugin.setSampleRate(script.rateHz);
        plugin.resume();
    }
    // One block; between blocks the script moves a parameter, so the result
    // depends on nothing but the script.
    void step(int block)
    {
        uint32_t x = script.seed * 2654435761u + static_cast<uint32_t>(block) * 40503u;
        x ^= x >> 13;
        plugin.setParameter(static_cast<int32_t>(x % 120u), static_cast<float>(x >> 8) / 16777216.0f);
        if (block == kBlocks / 2) {
            plugin.suspend();
            plugin.resume();
        }
        const std::size_t start = static_cast<std::size_t>(block) * static_cast<std::size_t>(script.blockFrames);
        float* inputs[2] = {input.voice.data() + start, input.carrier.data() + start};
        float* outputs[2] = {left.data() + start, right.data() + start};
        if (block % 3 == 0) {
            plugin.process(inputs, outputs, script.blockFrames);
        } else {
            plugin.processReplacing(inputs, outputs, script.blockFrames);
        }
    }
    bool sameAs(const ScriptedRun& other) const
    {
        return std::memcmp(left.data(), other.left.data(), left.size() * sizeof(float)) == 0 &&
               std::memcmp(right.data(), other.right.data(), right.size() * sizeof(float)) == 0;
    }

private:
    Script script;
    vst::VocoderPlugin plugin{nullptr};
    hostcontract::CleanInput input;
    std::vector<float> left, right;
};

TEST(IsolationThreads, EightInstancesInterleavedOnFourThreadsEqualEachAlone)
{
    std::vector<std::unique_ptr<ScriptedRun>> alone, together;
    for (const Script& s : kScripts) {
        alone.push_back(std::make_unique<ScriptedRun>(s));
        for (int b = 0; b < kBlocks; ++b) {
            alone.back()->step(b);
        }
        together.push_back(std::make_unique<ScriptedRun>(s));
    }
    // Thread t plays instances t and t + 4, alternating blocks.
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) {
            }
            for (int b = 0; b < kBlocks; ++b) {
                together[static_cast<std::size_t>(t)]->step(b);
                together[static_cast<std::size_t>(t + kThreads)]->step(b);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int i = 0; i < kInstances; ++i) {
        EXPECT_TRUE(together[static_cast<std::size_t>(i)]->sameAs(*alone[static_cast<std::size_t>(i)]))
            << "instance " << i;
    }
}

TEST(HostileThreads, AudioMeetsHostileAutomationRatesTextsAndEditorRequests)
{
    vst::AEffect* effect = (new vst::VocoderPlugin(hostcontract::testHost))->getAeffect();
    effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    std::atomic<bool> stop{false};
    const float kHostile[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -1.0f,
                              2.0f,
                              1.0e-45f,
                              0.3f,
                              0.7f,
                              1.0f,
                              0.0f};

    std::thread automation([&] {
        for (uint32_t x = 7; !stop.load(std::memory_order_relaxed);) {
            x = x * 1664525u + 1013904223u;
            const int32_t index = static_cast<int32_t>(x % 124u) - 2;
            effect->setParameter(effect, index, kHostile[(x >> 9) % std::size(kHostile)]);
            const float v = effect->getParameter(effect, index);
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
        }
    });
    std::thread dispatcher([&] {
        const float rates[] = {44100.0f, 8000.0f, 384000.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 48000.0f};
        for (int n = 0; !stop.load(std::memory_order_relaxed); ++n) {
            effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr, rates[n % 6]);
            effect->dispatcher(effect, vst::effMainsChanged, 0, n % 2, nullptr, 0.0f);
            char text[8];
            effect->dispatcher(effect, vst::effGetParamDisplay, n % 120, 0, text, 0.0f);
            char name[24];
            effect->dispatcher(effect, vst::effGetProgramName, 0, 0, name, 0.0f);
        }
    });
    std::thread gui([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            vst::ERect* rect = nullptr;
            effect->dispatcher(effect, vst::effEditGetRect, 0, 0, &rect, 0.0f);
            effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f);
        }
    });

    const hostcontract::CleanInput in(256);
    std::vector<float> left(256), right(256);
    bool finite = true;
    for (int block = 0; block < 2000 && finite; ++block) {
        float* inputs[2] = {const_cast<float*>(in.voice.data()), const_cast<float*>(in.carrier.data())};
        float* outputs[2] = {left.data(), right.data()};
        effect->processReplacing(effect, inputs, outputs, 256);
        for (std::size_t n = 0; n < left.size(); ++n) {
            finite = finite && std::isfinite(left[n]) && std::isfinite(right[n]);
        }
    }
    stop.store(true);
    automation.join();
    dispatcher.join();
    gui.join();
    EXPECT_TRUE(finite);
    EXPECT_EQ(hostcontract::healthProblem(effect), "");
    effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
