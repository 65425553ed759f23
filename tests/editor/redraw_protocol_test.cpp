// The editor's redraw hand-off and window lifecycle, on a fake window system
// that counts what the editor asks of it: one posted request per burst of
// changes from any thread, only the changed widgets painted, nothing posted
// while no window is open, and no window outliving a reopen, a close or the
// editor itself.
#include "editor/EditorSurface.h"
#include "formats/vst2/GuiPlugBase.h"
#include "formats/vst2/PluginEditor.h"
#include "formats/vst2/VocoderPlugin.h"
#include "gui/raster/RasterContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSlots = 30;

struct FakeCounts {
    std::atomic<int> posts{0};
    int created = 0;
    int live = 0;
    int updates = 0;
    int idles = 0;
    bool refuse = false;
};
FakeCounts fake;

class FakeWindow final : public editor::EditorWindow {
public:
    FakeWindow() { ++fake.live; }
    ~FakeWindow() override { --fake.live; }
    void* handle() const override { return const_cast<FakeCounts*>(&fake); }
    void idle() override { ++fake.idles; }
    void update() override { ++fake.updates; }
};

std::unique_ptr<editor::EditorWindow> createFake(editor::EditorSurface&, void*, const editor::WindowOptions&)
{
    if (fake.refuse) {
        return nullptr;
    }
    ++fake.created;
    return std::make_unique<FakeWindow>();
}

void postFake(void* handle)
{
    ASSERT_EQ(handle, &fake);
    fake.posts.fetch_add(1);
}

const editor::WindowSystem fakeSystem{createFake, postFake};

class CountingWidget : public gui::Widget {
public:
    void draw(gui::DeviceContext&) override { draws.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> draws{0};
};

class RedrawProtocol : public ::testing::Test {
protected:
    RedrawProtocol()
    {
        fake.posts = 0;
        fake.created = fake.live = fake.updates = fake.idles = 0;
        fake.refuse = false;
        std::vector<gui::ChildRect> rects;
        for (int32_t i = 0; i < kSlots; ++i) {
            rects.push_back({10 * i, 0, 10 * i + 10, 10});
        }
        top.setChildRects(kSlots, rects.data());
        for (int32_t i = 0; i < kSlots; ++i) {
            widgets.push_back(std::make_unique<CountingWidget>());
            top.addChild(i, widgets.back().get());
        }
        editor = std::make_unique<editor::EditorSurface>(&top, 790, 550, fakeSystem);
    }

    void paintChanged() { editor->paintChanged(raster); }
    int draws(int32_t slot) const { return widgets[static_cast<std::size_t>(slot)]->draws.load(); }
    bool anyDirty() const
    {
        for (int32_t i = 0; i < kSlots; ++i) {
            if (top.isDirty(i)) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::unique_ptr<CountingWidget>> widgets;
    gui::TopContainer top;
    std::unique_ptr<editor::EditorSurface> editor;
    gui::RasterContext raster{790, 550};
};

TEST_F(RedrawProtocol, ChangesBeforeOpenPostNothingAndTheFirstPaintShowsEverything)
{
    for (int32_t i = 0; i < 20; ++i) {
        widgets[static_cast<std::size_t>(i)]->requestRepaint();
    }
    EXPECT_EQ(fake.posts, 0);
    EXPECT_FALSE(editor->isRedrawPending());

    ASSERT_TRUE(editor->open(nullptr));
    editor->paintAll(raster);
    for (int32_t i = 0; i < kSlots; ++i) {
        EXPECT_EQ(draws(i), 1) << "slot " << i;
    }
    EXPECT_FALSE(anyDirty());
}

TEST_F(RedrawProtocol, ABurstOfChangesPostsOneRequestThatPaintsEachChangedWidgetOnce)
{
    ASSERT_TRUE(editor->open(nullptr));
    for (int32_t i = 0; i < 20; ++i) {
        widgets[static_cast<std::size_t>(i)]->requestRepaint();
    }
    widgets[3]->requestRepaint();
    EXPECT_EQ(fake.posts, 1);
    EXPECT_TRUE(editor->isRedrawPending());

    paintChanged();
    for (int32_t i = 0; i < kSlots; ++i) {
        EXPECT_EQ(draws(i), i < 20 ? 1 : 0) << "slot " << i;
    }
    EXPECT_FALSE(editor->isRedrawPending());

    widgets[25]->requestRepaint();
    EXPECT_EQ(fake.posts, 2) << "the next change posts again";
}

// Four threads change widgets while this thread serves the requests: never
// more than one request waits, and once all is served nothing is left dirty.
TEST_F(RedrawProtocol, ChangesFromManyThreadsKeepOneRequestInFlight)
{
    ASSERT_TRUE(editor->open(nullptr));
    std::atomic<int> running{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < 20000; ++n) {
                widgets[static_cast<std::size_t>((t * 7 + n) % kSlots)]->requestRepaint();
            }
            running.fetch_sub(1);
        });
    }
    int served = 0;
    int worst = 0;
    while (running.load() > 0 || fake.posts.load() > served) {
        const int waiting = fake.posts.load() - served;
        worst = std::max(worst, waiting);
        if (waiting > 0) {
            ++served;
            paintChanged();
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(served, 0);
    EXPECT_FALSE(editor->isRedrawPending());
    EXPECT_FALSE(anyDirty()) << "a change was left unpainted";
}

TEST_F(RedrawProtocol, NoWindowOutlivesAReopenACloseOrTheEditor)
{
    ASSERT_TRUE(editor->open(nullptr));
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_EQ(fake.created, 2);
    EXPECT_EQ(fake.live, 1);

    editor->close();
    EXPECT_EQ(fake.live, 0);
    widgets[0]->requestRepaint();
    EXPECT_EQ(fake.posts, 0) << "posted with no window";

    ASSERT_TRUE(editor->open(nullptr));
    editor.reset();
    EXPECT_EQ(fake.live, 0);
}

TEST_F(RedrawProtocol, ARefusedWindowLeavesTheEditorClosed)
{
    fake.refuse = true;
    EXPECT_FALSE(editor->open(nullptr));
    widgets[0]->requestRepaint();
    EXPECT_EQ(fake.posts, 0);
    fake.refuse = false;
    EXPECT_TRUE(editor->open(nullptr));
}

// Settings that never change, for the VST 2 editor on the fake window system.
class StillController final : public editor::Controller {
public:
    int32_t setting(int32_t) const override { return 0; }
    void beginGesture(int32_t) override {}
    void setSetting(int32_t, int32_t) override {}
    void endGesture(int32_t) override {}
    uint32_t changeCount() const override { return 0; }
    int32_t lastChangedBand() const override { return -1; }
};

TEST_F(RedrawProtocol, IdleServesTheWindowAndRunsUpdateOncePerPostUpdate)
{
    StillController controller;
    vst::PluginEditor vstEditor(nullptr, controller, fakeSystem);
    ASSERT_TRUE(vstEditor.open(nullptr));
    vstEditor.postUpdate();
    vstEditor.idle();
    vstEditor.idle();
    EXPECT_EQ(fake.updates, 1);
    EXPECT_EQ(fake.idles, 2);
}

TEST_F(RedrawProtocol, ResizingChangesTheReportedRectangle)
{
    StillController controller;
    vst::PluginEditor vstEditor(nullptr, controller, fakeSystem);
    vst::ERect* rect = nullptr;
    ASSERT_TRUE(vstEditor.getRect(&rect));
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 551);
    EXPECT_EQ(rect->right, 791);
    vstEditor.getView().resized(600, 400);
    ASSERT_TRUE(vstEditor.getRect(&rect));
    EXPECT_EQ(rect->bottom, 401);
    EXPECT_EQ(rect->right, 601);
}

intptr_t VST_CALL silentHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// The editor requests as the host's dispatcher answers them.
TEST(EditorRequests, RectKeysAndKnobModeAnswerAsTheInterfaceSays)
{
    vst::VocoderPlugin plugin(silentHost);
    vst::ERect* rect = nullptr;
    EXPECT_EQ(plugin.dispatcher(vst::effEditGetRect, 0, 0, &rect, 0.0f), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->bottom, 551);
    EXPECT_EQ(rect->right, 791);
    vst::VstKeyCode key{'a', 0, 0};
    EXPECT_EQ(plugin.dispatcher(vst::effEditKeyDown, 0, 'a', &key, 0.0f), -1);
    EXPECT_EQ(plugin.dispatcher(vst::effEditKeyUp, 0, 'a', &key, 0.0f), -1);
    EXPECT_EQ(plugin.dispatcher(vst::effSetEditKnobMode, 0, 2, nullptr, 0.0f), 0);
}

// Instances made and deleted on several threads at once keep the count (and
// on Windows the window class) right.
TEST(GuiPlugBaseCount, InstancesOnManyThreadsAreCountedExactly)
{
    const int32_t before = vst::GuiPlugBase::liveInstances();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int n = 0; n < 10; ++n) {
                vst::VocoderPlugin plugin(silentHost);
            }
        });
    }
    {
        vst::VocoderPlugin held(silentHost);
        EXPECT_GE(vst::GuiPlugBase::liveInstances(), before + 1);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(vst::GuiPlugBase::liveInstances(), before);
}

}  // namespace
