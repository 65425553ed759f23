// The editor at scale 2 in an X11 host: the scale taken from the desktop's
// Xft.dpi, from the user's VOCODER_SCALE and from the host's request (which
// resizes the open window and asks the host to follow), the window and the
// rectangle at 1580 x 1100 and 1582 x 1102 showing the raster's scale-2
// picture, and every kind of control, driven by real pointer input at doubled
// coordinates plus one, telling the host exactly what it tells it at scale 1.
#include "tests/editor/VirtualDisplay.h"
#include "tests/editor/X11Host.h"

#include "formats/vst2/aeffect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace editortest {
namespace {

class X11Scale : public ::testing::Test {
protected:
    void SetUp() override
    {
        const VirtualDisplay& server = VirtualDisplay::shared();
        if (!server.running()) {
            GTEST_SKIP() << "no X server for the editor tests: " << server.failure();
        }
        unsetenv("VOCODER_SCALE");
        host = std::make_unique<HostWindow>(100, 100, 2 * kWidth + 2, 2 * kHeight + 2);
        ASSERT_NE(host->display(), nullptr);
        plugin = std::make_unique<ModulePlugin>();
        ASSERT_NE(plugin->effect(), nullptr);
        ModulePlugin::clearAutomations();
    }
    void TearDown() override
    {
        plugin.reset();
        if (host != nullptr) {
            host->setResources(nullptr);
        }
        host.reset();
        unsetenv("VOCODER_SCALE");
    }

    std::pair<int, int> rect()
    {
        vst::ERect* r = nullptr;
        EXPECT_EQ(plugin->dispatch(vst::effEditGetRect, 0, 0, &r), 1);
        return r != nullptr ? std::pair<int, int>{r->right, r->bottom} : std::pair<int, int>{0, 0};
    }
    Window open()
    {
        EXPECT_TRUE(plugin->openEditor(host->window()));
        const std::vector<Window> children = host->children();
        EXPECT_EQ(children.size(), 1u);
        return children.empty() ? 0 : children[0];
    }
    bool shows(Window editor, const std::vector<uint32_t>& picture, int scale)
    {
        return pumpUntil(*plugin, *host,
                         [&] { return host->screenshot(editor, kWidth * scale, kHeight * scale) == picture; });
    }
    void askScale(float factor)
    {
        EXPECT_EQ(
            plugin->dispatch(vst::effVendorSpecific, vst::kVendorScaleIndex, vst::kVendorScaleValue, nullptr, factor),
            1);
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<ModulePlugin> plugin;
};

using Size = std::pair<int, int>;

TEST_F(X11Scale, TheDesktopsDpiAndTheUsersOverrideChooseTheScale)
{
    host->setResources("Xft.antialias:\t1\nXft.dpi:\t192\nXft.rgba:\trgb\n");
    EXPECT_EQ(rect(), Size(1582, 1102));
    const Window editor = open();
    EXPECT_EQ(host->size(editor), Size(1580, 1100));
    EXPECT_TRUE(shows(editor, referencePicture({}, kWidth, 2), 2)) << "the window never showed the 2x picture";
    plugin->closeEditor();

    // 120 dpi (1.25) is nearer 1; the user's 2 outranks the desktop.
    ModulePlugin second;
    host->setResources("Xft.dpi:\t120\n");
    vst::ERect* r = nullptr;
    second.dispatch(vst::effEditGetRect, 0, 0, &r);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->right, 791);
    setenv("VOCODER_SCALE", "2", 1);
    ModulePlugin third;
    third.dispatch(vst::effEditGetRect, 0, 0, &r);
    EXPECT_EQ(r->right, 1582);
}

TEST_F(X11Scale, TheHostsRequestResizesTheOpenWindowAndAsksTheHostToFollow)
{
    EXPECT_EQ(rect(), Size(791, 551));
    const Window editor = open();
    EXPECT_TRUE(shows(editor, referencePicture({}), 1));

    askScale(2.0f);
    EXPECT_EQ(ModulePlugin::sizeRequests(), (std::vector<Size>{{1582, 1102}}));
    EXPECT_EQ(rect(), Size(1582, 1102));
    EXPECT_TRUE(pumpUntil(*plugin, *host, [&] { return host->size(editor) == Size(1580, 1100); }))
        << "the window kept its size";
    EXPECT_TRUE(shows(editor, referencePicture({}, kWidth, 2), 2));

    askScale(1.0f);
    EXPECT_EQ(ModulePlugin::sizeRequests().back(), Size(791, 551));
    EXPECT_TRUE(pumpUntil(*plugin, *host, [&] { return host->size(editor) == Size(790, 550); }));
    EXPECT_TRUE(shows(editor, referencePicture({}), 1));
}

// One user action on the editor, in scale-1 window coordinates.
struct Action {
    enum Kind { Press, Move, Release, RightPress, RightRelease } kind;
    int x, y;
};
struct Case {
    const char* control;
    std::vector<Action> actions;
    int32_t firstParameter, lastParameter;  // what it must tell the host
};

std::vector<Action> click(int x, int y)
{
    return {{Action::Move, x, y}, {Action::Press, x, y}, {Action::Release, x, y}};
}
std::vector<Action> drag(std::vector<std::pair<int, int>> path)
{
    std::vector<Action> actions = {{Action::Move, path[0].first, path[0].second},
                                   {Action::Press, path[0].first, path[0].second}};
    for (std::size_t i = 1; i < path.size(); ++i) {
        actions.push_back({Action::Move, path[i].first, path[i].second});
    }
    actions.push_back({Action::Release, path.back().first, path.back().second});
    return actions;
}

// Every kind of control; positions as in the layout (band 2's synthesis
// handle at 95 + 176, band 23's volume handle at 400 + 20). The band-count
// reset to 24 first, so the status line shows a band at the end.
const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"band-count cell 24", click(335 + 8 * 30, 35), 0, 119},
        {"band 5's LED", click(190, 70), 5, 5},
        {"band 23's pan knob", drag({{766, 370}, {770, 370}, {781, 371}, {796, 373}, {801, 373}}), 95, 95},
        {"band 23's analysis knob", drag({{766, 340}, {761, 341}, {750, 343}, {749, 343}}), 71, 71},
        {"band 2's synthesis slider", drag({{94, 278}, {94, 270}, {95, 263}, {94, 250}, {94, 249}}), 26, 26},
        {"band 23's volume slider", drag({{766, 427}, {766, 433}, {767, 440}, {766, 441}}), 119, 119},
        {"band 23's volume slider, right click",
         {{Action::Move, 766, 460}, {Action::RightPress, 766, 460}, {Action::RightRelease, 766, 460}},
         119,
         119},
        {"Shift's minus side", click(615, 36), 24, 47},
        {"Spread's plus side", click(715, 36), 72, 95},
        {"Gain's plus side", click(775, 36), 96, 119},
    };
    return table;
}

// Works through the table at scale (1 or 2: device pixel 2x + 1 for x), and
// returns what the host was told for each case.
std::vector<std::vector<Automation>> workControls(ModulePlugin& plugin, HostWindow& host, Window editor, int scale)
{
    std::vector<std::vector<Automation>> told;
    const auto device = [scale](int v) { return scale == 1 ? v : 2 * v + 1; };
    for (const Case& c : cases()) {
        ModulePlugin::clearAutomations();
        for (const Action& a : c.actions) {
            switch (a.kind) {
            case Action::Move: host.moveTo(editor, device(a.x), device(a.y)); break;
            case Action::Press: host.button(1, true); break;
            case Action::Release: host.button(1, false); break;
            case Action::RightPress: host.button(3, true); break;
            case Action::RightRelease: host.button(3, false); break;
            }
        }
        // Served once the log has stood still a while and the grab is gone.
        std::size_t seen = 0;
        auto stillSince = std::chrono::steady_clock::now();
        pumpUntil(plugin, host, [&] {
            const std::size_t now = ModulePlugin::automations().size();
            if (now != seen || now == 0) {
                seen = now;
                stillSince = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - stillSince > std::chrono::milliseconds(250) && host.pointerFree();
        });
        told.push_back(ModulePlugin::automations());
    }
    return told;
}

TEST_F(X11Scale, EveryKindOfControlTellsTheHostAtScaleTwoWhatItTellsAtScaleOne)
{
    const Window atOne = open();
    ASSERT_TRUE(shows(atOne, referencePicture({}), 1));
    const std::vector<std::vector<Automation>> one = workControls(*plugin, *host, atOne, 1);
    plugin.reset();

    plugin = std::make_unique<ModulePlugin>();
    askScale(2.0f);
    const Window atTwo = open();
    ASSERT_TRUE(shows(atTwo, referencePicture({}, kWidth, 2), 2));
    ModulePlugin::clearAutomations();
    const std::vector<std::vector<Automation>> two = workControls(*plugin, *host, atTwo, 2);

    std::vector<Automation> all;
    for (std::size_t i = 0; i < cases().size(); ++i) {
        const Case& c = cases()[i];
        ASSERT_FALSE(one[i].empty()) << c.control << " told the host nothing at scale 1";
        for (const Automation& a : one[i]) {
            EXPECT_GE(a.index, c.firstParameter) << c.control;
            EXPECT_LE(a.index, c.lastParameter) << c.control;
        }
        ASSERT_EQ(two[i].size(), one[i].size()) << c.control;
        for (std::size_t n = 0; n < one[i].size(); ++n) {
            EXPECT_EQ(two[i][n].index, one[i][n].index) << c.control << ", report " << n;
            EXPECT_EQ(two[i][n].value, one[i][n].value) << c.control << ", report " << n;
        }
        all.insert(all.end(), two[i].begin(), two[i].end());
    }

    const std::vector<uint32_t> expected = referencePicture(all, kWidth, 2);
    const bool same = shows(atTwo, expected, 2);
    if (!same) {
        savePicture("editor-x11-2x.png", host->screenshot(atTwo, 2 * kWidth, 2 * kHeight), 2 * kWidth, 2 * kHeight);
        savePicture("editor-x11-2x-expected.png", expected, 2 * kWidth, 2 * kHeight);
        FAIL() << "the window differs from the raster's 2x picture; see " << outputPath("editor-x11-2x.png")
               << " and editor-x11-2x-expected.png";
    }
}

}  // namespace
}  // namespace editortest
