// Two instances of the module with their editors open in two host windows on
// a private X server: the first is deleted with its editor still open while
// the second plays audio; the second keeps working: its editor answers the
// pointer, tells the host, shows the new state exactly, and its audio runs on.
#include "fuzz/HostContract.h"
#include "tests/editor/ReferencePicture.h"
#include "tests/editor/VirtualDisplay.h"
#include "tests/editor/X11Host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace editortest {
namespace {

// Band 5's LED, window coordinates, and its parameter.
constexpr int kLedX = 180 + 16;
constexpr int kLedY = 62 + 8;
constexpr int32_t kLedParameter = 5;

TEST(IsolationX11, TwoEditorsOpenOneDeletedTheOtherKeepsWorking)
{
    const VirtualDisplay& server = VirtualDisplay::shared();
    if (!server.running()) {
        GTEST_SKIP() << "no X server for the editor tests: " << server.failure();
    }
    HostWindow firstHost(0, 0);
    auto first = std::make_unique<ModulePlugin>();
    ModulePlugin second;
    ASSERT_NE(first->effect(), nullptr);
    ASSERT_NE(second.effect(), nullptr);
    // Each painted before the next host window maps: the second, on top,
    // hides part of the first, and the server keeps no hidden pixels.
    const std::vector<uint32_t> fresh = referencePicture({});
    ASSERT_TRUE(first->openEditor(firstHost.window()));
    const Window firstEditor = firstHost.children().at(0);
    ASSERT_TRUE(pumpUntil(*first, firstHost, [&] { return firstHost.screenshot(firstEditor) == fresh; }));
    HostWindow secondHost(200, 150);
    ASSERT_TRUE(second.openEditor(secondHost.window()));
    const Window secondEditor = secondHost.children().at(0);
    ASSERT_TRUE(pumpUntil(second, secondHost, [&] { return secondHost.screenshot(secondEditor) == fresh; }));

    // The second instance plays throughout; every block finite, and not silent.
    vst::AEffect* playing = second.effect();
    playing->dispatcher(playing, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0}, badBlocks{0};
    std::thread audio([&] {
        const hostcontract::CleanInput in(512);
        std::vector<float> left(512), right(512);
        float* inputs[2] = {const_cast<float*>(in.voice.data()), const_cast<float*>(in.carrier.data())};
        float* outputs[2] = {left.data(), right.data()};
        while (!stop.load()) {
            playing->processReplacing(playing, inputs, outputs, 512);
            double energy = 0.0;
            bool finite = true;
            for (std::size_t n = 0; n < left.size(); ++n) {
                finite = finite && std::isfinite(left[n]) && std::isfinite(right[n]);
                energy += double(left[n]) * left[n];
            }
            if (!finite || (blocks.load() > 20 && energy == 0.0)) {
                badBlocks.fetch_add(1);
            }
            blocks.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    first->closePlugin();
    EXPECT_TRUE(firstHost.children().empty()) << "the deleted instance left its window";
    first.reset();

    ModulePlugin::clearAutomations();
    secondHost.moveTo(secondEditor, kLedX, kLedY);
    secondHost.button(1, true);
    secondHost.button(1, false);
    EXPECT_TRUE(pumpUntil(second, secondHost, [&] {
        const std::vector<Automation> told = ModulePlugin::automations();
        return !told.empty() && told.back().index == kLedParameter && told.back().value == 0.0f;
    })) << "the LED click never reached the host";
    EXPECT_EQ(playing->getParameter(playing, kLedParameter), 0.0f);
    const std::vector<uint32_t> expected = referencePicture({{kLedParameter, 0.0f}});
    const bool same = pumpUntil(second, secondHost, [&] { return secondHost.screenshot(secondEditor) == expected; });
    if (!same) {
        savePicture("two-editors-second.png", secondHost.screenshot(secondEditor));
        savePicture("two-editors-expected.png", expected);
        ADD_FAILURE() << "the second editor differs from the raster's picture; see "
                      << outputPath("two-editors-second.png");
    }
    const int before = blocks.load();
    ASSERT_TRUE(pumpUntil(second, secondHost, [&] { return blocks.load() > before + 20; }));
    stop.store(true);
    audio.join();
    EXPECT_EQ(badBlocks.load(), 0);
    second.closeEditor();
}

}  // namespace
}  // namespace editortest
