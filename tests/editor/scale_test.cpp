// The editor's scale: where the factor comes from (the user's override, the
// host's request, the desktop's resources) and in which order they count,
// what the VST 2 host is told, and that at scale 2 pointer coordinates and
// window sizes map back onto the same scale-1 layout, on a fake window system.
#include "editor/EditorSurface.h"
#include "editor/ScaleFactor.h"
#include "formats/vst2/AudioEffect.h"
#include "formats/vst2/PluginEditor.h"
#include "formats/vst2/VocoderPlugin.h"
#include "gui/TopContainer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FakeState {
    double systemFactor = 1.0;
    int live = 0;
    int scaleChanges = 0;
};
FakeState fake;

class FakeWindow final : public editor::EditorWindow {
public:
    FakeWindow() { ++fake.live; }
    ~FakeWindow() override { --fake.live; }
    void* handle() const override { return &fake; }
    void idle() override {}
    void update() override {}
    void scaleChanged() override { ++fake.scaleChanges; }
};

std::unique_ptr<editor::EditorWindow> createFake(editor::EditorSurface&, void*, const editor::WindowOptions&)
{
    return std::make_unique<FakeWindow>();
}
void postNothing(void*) {}
double fakeFactor(void*)
{
    return fake.systemFactor;
}
const editor::WindowSystem fakeSystem{createFake, postNothing, fakeFactor};

// The user's override is cleared for each test, and set only where a test says.
class Scale : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("VOCODER_SCALE");
        fake = {};
    }
    void TearDown() override { unsetenv("VOCODER_SCALE"); }
};

TEST_F(Scale, NumbersAndResourcesAreReadWithoutTheLocale)
{
    const struct {
        const char* text;
        double value;
    } numbers[] = {
        {"2", 2.0},
        {" 1.5\t", 1.5},
        {"192", 192.0},
        {"0", 0.0},
        {"", 0.0},
        {"2x", 0.0},
        {"-2", 0.0},
        {"1,5", 0.0},
        {".", 0.0},
        {"1e3", 0.0},
        {"1234567890123", 0.0},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(editor::parseDecimal(n.text), n.value) << '"' << n.text << '"';
    }
    EXPECT_EQ(editor::parseDecimal(nullptr), 0.0);

    const struct {
        const char* resources;
        double factor;
    } resources[] = {
        {"Xft.dpi:\t192\n", 2.0},
        {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
        {"Xft.dpi:\t96", 1.0},
        {"Xft.dpi:\t120\r\n", 1.25},
        {"*.dpi:\t192\nXft.dpix:\t192\n", 0.0},
        {"Xft.dpi:\tlarge\n", 0.0},
        {"Xft.dpi:", 0.0},
        {"", 0.0},
        {nullptr, 0.0},
    };
    for (const auto& r : resources) {
        EXPECT_EQ(editor::scaleFromXResources(r.resources), r.factor) << (r.resources ? r.resources : "(null)");
    }

    EXPECT_EQ(editor::userScaleOverride(), 0.0);
    setenv("VOCODER_SCALE", "2", 1);
    EXPECT_EQ(editor::userScaleOverride(), 2.0);
    setenv("VOCODER_SCALE", "sharp", 1);
    EXPECT_EQ(editor::userScaleOverride(), 0.0);
}

// Records where the widget under the press is told the pointer is; it follows
// drags, as the sliders and knobs do.
class PointerProbe : public gui::Widget {
public:
    int32_t dragMode() const override { return 1; }
    void onEvent(int32_t type, int32_t x, int32_t y) override { seen.push_back({type, x, y}); }
    struct Event {
        int32_t type, x, y;
    };
    std::vector<Event> seen;
};

// Device pixels 2x and 2x + 1 are scale-1 pixel x, rounded down on either side
// of 0 and at the ends of int; the window's device size is the layout's size.
TEST_F(Scale, AtScaleTwoPointerCoordinatesAndSizesMapBackToScaleOnePixels)
{
    gui::TopContainer top;
    const gui::ChildRect whole{0, 0, 790, 550};
    top.setChildRects(1, &whole);
    PointerProbe probe;
    top.addChild(0, &probe);
    editor::EditorSurface surface(&top, 790, 550, fakeSystem);
    ASSERT_TRUE(surface.setScale(2.0));
    EXPECT_EQ(surface.getDeviceWidth(), 1580);
    EXPECT_EQ(surface.getDeviceHeight(), 1100);

    const struct {
        int32_t type, deviceX, deviceY, x, y;
    } events[] = {
        {gui::LeftDown, 21, 40, 10, 20},
        {gui::Drag, 1579, 1099, 789, 549},
        {gui::Drag, -1, -2, -1, -1},
        {gui::Drag, -3, 0, -2, 0},
        {gui::Drag, INT_MIN, INT_MAX, INT_MIN / 2, INT_MAX / 2},
        {gui::LeftUp, 3, 1, 1, 0},
    };
    for (const auto& e : events) {
        surface.pointerEvent(e.type, e.deviceX, e.deviceY);
    }
    ASSERT_EQ(probe.seen.size(), std::size(events));
    for (std::size_t i = 0; i < probe.seen.size(); ++i) {
        EXPECT_EQ(probe.seen[i].type, events[i].type) << i;
        EXPECT_EQ(probe.seen[i].x, events[i].x) << "event " << i << " at device x " << events[i].deviceX;
        EXPECT_EQ(probe.seen[i].y, events[i].y) << "event " << i << " at device y " << events[i].deviceY;
    }

    surface.resized(1801, 1101);
    EXPECT_EQ(surface.getWidth(), 900);
    EXPECT_EQ(surface.getHeight(), 550);
    EXPECT_EQ(top.getPlacement(0).right, 790) << "a child's rectangle is not stretched";
}

TEST_F(Scale, FactorsRoundToTheNearerScaleAndAnOpenWindowFollowsAChange)
{
    editor::EditorSurface surface(nullptr, 790, 550, fakeSystem);
    const struct {
        double factor;
        int32_t scale;
    } factors[] = {{1.0, 1}, {1.25, 1}, {1.5, 2}, {2.0, 2}, {3.0, 2}, {0.5, 1}, {NAN, 1}, {-2.0, 1}};
    for (const auto& f : factors) {
        surface.setScale(f.factor);
        EXPECT_EQ(surface.getScale(), f.scale) << f.factor;
    }
    ASSERT_TRUE(surface.open(nullptr));
    EXPECT_FALSE(surface.setScale(1.2)) << "the same scale again is no change";
    EXPECT_EQ(fake.scaleChanges, 0);
    EXPECT_TRUE(surface.setScale(2.0));
    EXPECT_EQ(fake.scaleChanges, 1);

    // The user's word outranks the caller's.
    setenv("VOCODER_SCALE", "1", 1);
    EXPECT_TRUE(surface.setScale(2.0));
    EXPECT_EQ(surface.getScale(), 1);
    EXPECT_EQ(fake.scaleChanges, 2);
}

struct SizeRequest {
    intptr_t width, height;
};
std::vector<SizeRequest> sizeRequests;

intptr_t VST_CALL recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float)
{
    if (opcode == vst::audioMasterSizeWindow) {
        sizeRequests.push_back({index, value});
    }
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class StillController final : public editor::Controller {
public:
    int32_t setting(int32_t) const override { return 0; }
    void beginGesture(int32_t) override {}
    void setSetting(int32_t, int32_t) override {}
    void endGesture(int32_t) override {}
    uint32_t changeCount() const override { return 0; }
    int32_t lastChangedBand() const override { return -1; }
};

// A VST 2 host's view of the scale, step by step: the rectangle it is given,
// and when it is asked to resize its window.
TEST_F(Scale, TheVst2RectangleFollowsTheSystemUntilTheHostSpeaksThenTheHost)
{
    StillController controller;
    vst::AudioEffect effect(recordingHost, 1, 0);
    vst::PluginEditor vstEditor(&effect, controller, fakeSystem);
    sizeRequests.clear();
    const auto rect = [&] {
        vst::ERect* r = nullptr;
        EXPECT_TRUE(vstEditor.getRect(&r));
        return std::pair<int, int>{r->right, r->bottom};
    };
    using Size = std::pair<int, int>;

    fake.systemFactor = 2.0;  // 192 dpi
    EXPECT_EQ(rect(), Size(1582, 1102));
    fake.systemFactor = 1.0;  // read once before the first open: still 2
    EXPECT_EQ(rect(), Size(1582, 1102));
    // At open the system's factor is read again; the host, told 1582 x 1102,
    // is asked to resize to what the window now is.
    ASSERT_TRUE(vstEditor.open(nullptr));
    EXPECT_EQ(rect(), Size(791, 551));
    ASSERT_EQ(sizeRequests.size(), 1u);
    EXPECT_EQ(sizeRequests[0].width, 791);
    EXPECT_EQ(sizeRequests[0].height, 551);

    // The host's request resizes the open window and asks the host to follow.
    vstEditor.setHostScale(2.0f);
    EXPECT_EQ(fake.scaleChanges, 1);
    EXPECT_EQ(rect(), Size(1582, 1102));
    ASSERT_EQ(sizeRequests.size(), 2u);
    EXPECT_EQ(sizeRequests[1].width, 1582);
    EXPECT_EQ(sizeRequests[1].height, 1102);
    vstEditor.setHostScale(1.75f);
    EXPECT_EQ(sizeRequests.size(), 2u) << "1.75 is scale 2 again: nothing to resize";

    // From now on the host's word counts, at the next open too.
    vstEditor.close();
    fake.systemFactor = 1.0;
    ASSERT_TRUE(vstEditor.open(nullptr));
    EXPECT_EQ(rect(), Size(1582, 1102));
    EXPECT_EQ(sizeRequests.size(), 2u);
    vstEditor.close();
    vstEditor.setHostScale(1.0f);
    EXPECT_EQ(rect(), Size(791, 551));
    EXPECT_EQ(sizeRequests.size(), 2u) << "a closed editor asks the host for nothing";
}

// effVendorSpecific through the plug-in's dispatcher: only the scale request
// is answered, and a request carrying no usable factor counts as 1.
TEST_F(Scale, TheScaleRequestIsAnsweredOnlyWithItsOwnCodes)
{
    vst::VocoderPlugin plugin(recordingHost);
    const auto ask = [&](int32_t index, intptr_t value, float factor) {
        return plugin.dispatcher(vst::effVendorSpecific, index, value, nullptr, factor);
    };
    const auto width = [&] {
        vst::ERect* r = nullptr;
        plugin.dispatcher(vst::effEditGetRect, 0, 0, &r, 0.0f);
        return r->right;
    };
    EXPECT_EQ(ask(vst::kVendorScaleIndex, vst::kVendorScaleValue, 2.0f), 1);
    EXPECT_EQ(width(), 1582);
    EXPECT_EQ(ask(vst::kVendorScaleIndex, 0, 1.0f), 0);
    EXPECT_EQ(ask(0, vst::kVendorScaleValue, 1.0f), 0);
    EXPECT_EQ(width(), 1582) << "a request with other codes changed the scale";
    EXPECT_EQ(ask(vst::kVendorScaleIndex, vst::kVendorScaleValue, NAN), 1);
    EXPECT_EQ(width(), 791);
    EXPECT_EQ(ask(vst::kVendorScaleIndex, vst::kVendorScaleValue, INFINITY), 1);
    EXPECT_EQ(width(), 1582);
}

}  // namespace
