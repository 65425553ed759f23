// Guards the hand-off between a host thread moving controls and the GUI thread
// painting them: no data race (run it in the thread-sanitizer build), and once
// the host thread stops, one more redraw shows exactly its last values.
#include "tests/gui/Probe.h"
#include "gui/TopContainer.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace guitest {
namespace {

using namespace gui;

// The editor's side of the hand-off: an atomic "redraw pending" flag.
class PendingFlag : public ChildListener {
public:
    void childChanged(int32_t) override { pending.store(true, std::memory_order_release); }
    std::atomic<bool> pending{false};
};

TEST(HostThreadSetters, RaceNoPaintAndTheLastValuesAreShown)
{
    auto film = coordinateBitmap(30, 930);
    auto track = coordinateBitmap(30, 215);
    auto handle = coordinateBitmap(30, 32);
    auto led = coordinateBitmap(32, 32);
    const ChildRect rows[] = {{0, 0, 30, 30}, {40, 0, 70, 215}, {80, 0, 110, 115}, {120, 0, 152, 16}, {0, 220, 0, 240}};
    PendingFlag editor;
    TopContainer top;
    top.setOwning(true);
    top.setChildRects(5, rows);
    top.setBackgroundColor(66, 66, 74);
    auto* knob = new FilmKnob(film.get(), 31, 0, 200, 0);
    auto* syn = new FreqSlider(track.get(), handle.get());
    auto* volume = new VolumeSlider(track.get(), handle.get());
    auto* onOff = new ToggleLed(led.get());
    auto* status = new TextLine(100, nullptr);
    top.addChild(0, knob);
    top.addChild(1, syn);
    top.addChild(2, volume);
    top.addChild(3, onOff);
    top.addChild(4, status);
    top.attach(&editor, 0, 200, 240);

    RasterContext painted(200, 240);
    top.drawAll(painted);
    constexpr int kChanges = 3000;
    std::atomic<bool> done{false};
    std::thread host([&] {
        char text[32];
        for (int i = 0; i <= kChanges; ++i) {
            knob->setValue(i % 201);
            syn->setValueAndMarker(i % 201, (i / 3) % 201);
            volume->setValue(i % 101);
            onOff->setState(i % 2);
            std::snprintf(text, sizeof text, "change %d", i);
            status->setText(text);
        }
        done.store(true, std::memory_order_release);
    });
    // GUI thread: serve redraw requests as the editor does.
    while (!done.load(std::memory_order_acquire)) {
        if (editor.pending.exchange(false, std::memory_order_acq_rel)) {
            top.draw(painted);
        }
    }
    host.join();
    if (editor.pending.exchange(false, std::memory_order_acq_rel)) {
        top.draw(painted);
    }

    RasterContext fresh(200, 240);
    top.drawAll(fresh);
    int32_t differing = 0;
    for (int32_t y = 0; y < 240; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            differing += painted.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(knob->getValue(), kChanges % 201);
    EXPECT_EQ(status->getText(), "change 3000");
}

}  // namespace
}  // namespace guitest
