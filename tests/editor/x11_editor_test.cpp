// The road of one event in an X11 host: the module loaded as a host loads it,
// its editor opened into the host's window, real pointer input through the
// server, the host told of the changed parameters, and the window showing
// exactly the raster's picture of the new state.
#include "tests/editor/VirtualDisplay.h"
#include "tests/editor/X11Host.h"

#include "core/Parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace editortest {
namespace {

// Band 3's pan knob (slot 72 + 3) and band 5's LED (slot 5), window coordinates.
constexpr int kPanKnobX = 20 + 32 * 3 + 16;
constexpr int kPanKnobY = 355 + 15;
constexpr int kLedX = 180 + 16;
constexpr int kLedY = 62 + 8;
constexpr int32_t kPanParameter = 75;
constexpr int32_t kLedParameter = 5;

// (v + 50) * 0.01, as the plug-in converts it.
float panValue(int v)
{
    return core::valueFromSetting(core::GroupPanning, v);
}

class X11Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        const VirtualDisplay& server = VirtualDisplay::shared();
        if (!server.running()) {
            GTEST_SKIP() << "no X server for the editor tests: " << server.failure();
        }
        host = std::make_unique<HostWindow>();
        ASSERT_NE(host->display(), nullptr);
        plugin = std::make_unique<ModulePlugin>();
        ASSERT_NE(plugin->effect(), nullptr);
        ModulePlugin::clearAutomations();
    }
    void TearDown() override
    {
        plugin.reset();
        host.reset();
    }

    // Opens the editor and waits for its first full paint.
    Window open(bool callIdle = true)
    {
        EXPECT_TRUE(plugin->openEditor(host->window()));
        const std::vector<Window> children = host->children();
        EXPECT_EQ(children.size(), 1u);
        const Window editor = children.empty() ? 0 : children[0];
        EXPECT_TRUE(shows(editor, referencePicture({}), callIdle)) << "the first paint never came";
        return editor;
    }
    bool shows(Window editor, const std::vector<uint32_t>& picture, bool callIdle = true)
    {
        return pumpUntil(
            *plugin, *host, [&] { return host->screenshot(editor) == picture; }, 5000, callIdle);
    }
    // The last value the host was told for index, or -1.
    static float told(int32_t index)
    {
        float value = -1.0f;
        for (const Automation& a : ModulePlugin::automations()) {
            if (a.index == index) {
                value = a.value;
            }
        }
        return value;
    }
    bool toldEventually(int32_t index, float value, bool callIdle = true)
    {
        return pumpUntil(
            *plugin, *host, [&] { return told(index) == value; }, 5000, callIdle);
    }
    // Pressed at the knob's centre, moved dx in steps, each step waited for.
    void dragPanKnob(Window editor, int dx, bool callIdle = true)
    {
        host->moveTo(editor, kPanKnobX, kPanKnobY);
        host->button(1, true);
        const int step = dx > 0 ? 5 : -5;
        for (int moved = step; moved * step <= dx * step; moved += step) {
            host->moveTo(editor, kPanKnobX + moved, kPanKnobY);
            const int v = std::clamp(moved, -50, 50);
            EXPECT_TRUE(toldEventually(kPanParameter, panValue(v), callIdle)) << "after moving " << moved;
        }
    }
    void click(Window editor, int x, int y)
    {
        host->moveTo(editor, x, y);
        host->button(1, true);
        host->button(1, false);
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<ModulePlugin> plugin;
};

TEST_F(X11Editor, DraggingThePanKnobAndClickingAnLedReachTheHostAndTheScreen)
{
    vst::ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right, 791);
    EXPECT_EQ(rect->bottom, 551);

    const Window editor = open();
    const std::vector<uint32_t> before = host->screenshot(editor);

    dragPanKnob(editor, 20);
    host->button(1, false);
    click(editor, kLedX, kLedY);
    EXPECT_TRUE(toldEventually(kLedParameter, 0.0f));

    // Every report of the drag raised the pan, and nothing else was told.
    float last = panValue(0);
    for (const Automation& a : ModulePlugin::automations()) {
        ASSERT_TRUE(a.index == kPanParameter || a.index == kLedParameter) << a.index;
        if (a.index == kPanParameter) {
            EXPECT_GT(a.value, last);
            last = a.value;
        }
    }

    const std::vector<uint32_t> expected =
        referencePicture({{kPanParameter, told(kPanParameter)}, {kLedParameter, 0.0f}});
    const bool same = shows(editor, expected);
    const std::vector<uint32_t> after = host->screenshot(editor);
    ASSERT_TRUE(savePicture("editor-x11.png", after));
    if (!same) {
        savePicture("editor-x11-expected.png", expected);
        FAIL() << "the window differs from the raster's picture; see " << outputPath("editor-x11.png")
               << " and editor-x11-expected.png";
    }
    int knobPixelsChanged = 0;
    for (int y = 355; y < 385; ++y) {
        for (int x = 116; x < 148; ++x) {
            knobPixelsChanged +=
                before[static_cast<std::size_t>(y * kWidth + x)] != after[static_cast<std::size_t>(y * kWidth + x)];
        }
    }
    EXPECT_GT(knobPixelsChanged, 0) << "the knob looks as it did before the drag";
}

TEST_F(X11Editor, TheLeftButtonCapturesThePointerPastTheWindowEdgeUntilItIsReleased)
{
    const Window editor = open();
    // From x 132 to -68: 200 pixels left, well past the window's left edge.
    dragPanKnob(editor, -200);
    EXPECT_EQ(told(kPanParameter), panValue(-50));
    EXPECT_FALSE(host->pointerFree()) << "no capture while the button is held";
    host->button(1, false);
    EXPECT_TRUE(pumpUntil(*plugin, *host, [&] { return host->pointerFree(); })) << "the capture outlived the release";
}

TEST_F(X11Editor, TheRightButtonNeitherDragsNorCaptures)
{
    const Window editor = open();
    host->moveTo(editor, kPanKnobX, kPanKnobY);
    host->button(3, true);
    for (int dx = 5; dx <= 20; dx += 5) {
        host->moveTo(editor, kPanKnobX + dx, kPanKnobY);
    }
    // Served at least once after the last move, while the button is held.
    EXPECT_TRUE(pumpUntil(*plugin, *host, [&] { return host->pointerFree(); }));
    host->button(3, false);
    pumpUntil(
        *plugin, *host, [] { return false; }, 100);
    EXPECT_TRUE(ModulePlugin::automations().empty());
}

TEST_F(X11Editor, AQuickDoubleClickIsTwoPresses)
{
    const Window editor = open();
    click(editor, kLedX, kLedY);
    click(editor, kLedX, kLedY);
    EXPECT_TRUE(pumpUntil(*plugin, *host, [] { return ModulePlugin::automations().size() >= 2; }));
    const std::vector<Automation> seen = ModulePlugin::automations();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].index, kLedParameter);
    EXPECT_EQ(seen[0].value, 0.0f);
    EXPECT_EQ(seen[1].index, kLedParameter);
    EXPECT_EQ(seen[1].value, 1.0f);
}

// A host that never calls effEditIdle: the editor's own thread paints it and
// takes its input.
TEST_F(X11Editor, WithoutIdleCallsTheFallbackServesTheWindow)
{
    const Window editor = open(false);
    dragPanKnob(editor, 10, false);
    host->button(1, false);
    EXPECT_TRUE(shows(editor, referencePicture({{kPanParameter, told(kPanParameter)}}), false));
}

// Parameter changes from the host move the controls on the screen, painted by
// the redraw that idle serves.
TEST_F(X11Editor, HostAutomationMovesTheControlsOnTheScreen)
{
    const Window editor = open();
    const std::vector<Automation> changes = {{kPanParameter, panValue(-30)}, {24 + 7, 0.25f}, {kLedParameter, 0.0f}};
    for (const Automation& change : changes) {
        plugin->effect()->setParameter(plugin->effect(), change.index, change.value);
    }
    EXPECT_TRUE(shows(editor, referencePicture(changes)));
    EXPECT_TRUE(ModulePlugin::automations().empty()) << "host changes are not told back";
}

// The host resizes the editor's window: the widgets are laid out for the new
// size (the status line follows the right edge) and the host is told the new
// rectangle.
TEST_F(X11Editor, AResizedWindowIsLaidOutAndPaintedAtItsNewSize)
{
    const Window editor = open();
    host->resize(editor, 900, kHeight);
    const std::vector<uint32_t> expected = referencePicture({}, 900);
    EXPECT_TRUE(pumpUntil(*plugin, *host, [&] { return host->screenshot(editor, 900, kHeight) == expected; }));
    vst::ERect* rect = nullptr;
    ASSERT_EQ(plugin->dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 901);
}

}  // namespace
}  // namespace editortest
