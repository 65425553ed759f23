// The UI module as an LV2 host drives it, on a private X server: it refuses
// to start without a parent window or for another plug-in, opens inside the
// host's window at its size and paints the editor's picture, shows what the
// host reports of the ports, and reaches the plug-in only through the host:
// clicks and drags become port writes inside touch gestures, and the
// collective actions start from the values the host has told.
#include "tests/editor/ReferencePicture.h"
#include "tests/editor/VirtualDisplay.h"
#include "tests/editor/X11Host.h"
#include "tests/lv2/Lv2Modules.h"

#include "core/Parameters.h"
#include "formats/lv2/Lv2Ports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using editortest::Automation;
using editortest::HostWindow;
using editortest::VirtualDisplay;
using lv2face::portOfParameter;

// Window coordinates: band 5's LED (slot 5), band 3's pan knob (slot 75), the
// Gain rocker's plus half (slot 130).
constexpr int kLedX = 20 + 32 * 5 + 16, kLedY = 62 + 8;
constexpr int kPanKnobX = 20 + 32 * 3 + 16, kPanKnobY = 355 + 15;
constexpr int kGainPlusX = 770, kGainPlusY = 36;
constexpr int32_t kLedParameter = 5, kPanParameter = 75;

// What the UI did to its host, in order.
struct HostEvent {
    enum Kind { Write, TouchOn, TouchOff } kind;
    uint32_t port;
    float value;
    bool operator==(const HostEvent&) const = default;
};

struct Recorder {
    std::vector<HostEvent> events;
    int resizedWidth = 0, resizedHeight = 0;
    std::vector<HostEvent> writes() const
    {
        std::vector<HostEvent> w;
        for (const HostEvent& e : events) {
            if (e.kind == HostEvent::Write) {
                w.push_back(e);
            }
        }
        return w;
    }
};

void recordWrite(lv2::UiController controller, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
{
    auto* r = static_cast<Recorder*>(controller);
    float value = -1.0f;
    if (protocol == lv2::kFloatProtocol && size == sizeof(float)) {
        std::memcpy(&value, buffer, sizeof(value));
    }
    r->events.push_back({HostEvent::Write, port, value});
}

void recordTouch(lv2::UiFeatureHandle handle, uint32_t port, bool grabbed)
{
    static_cast<Recorder*>(handle)->events.push_back({grabbed ? HostEvent::TouchOn : HostEvent::TouchOff, port, 0.0f});
}

int recordResize(lv2::UiFeatureHandle handle, int width, int height)
{
    auto* r = static_cast<Recorder*>(handle);
    r->resizedWidth = width;
    r->resizedHeight = height;
    return 0;
}

class Lv2UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const VirtualDisplay& server = VirtualDisplay::shared();
        if (!server.running()) {
            GTEST_SKIP() << "no X server for the UI tests: " << server.failure();
        }
        std::string error;
        descriptor = lv2test::uiDescriptor(&error);
        ASSERT_NE(descriptor, nullptr) << error;
        host = std::make_unique<HostWindow>();
        ASSERT_NE(host->display(), nullptr);
        resize = {&recorder, recordResize};
        touch = {&recorder, recordTouch};
        parent = {lv2::kUiParentUri, reinterpret_cast<void*>(static_cast<uintptr_t>(host->window()))};
        resizeFeature = {lv2::kUiResizeUri, &resize};
        touchFeature = {lv2::kUiTouchUri, &touch};
    }
    void TearDown() override
    {
        if (handle != nullptr) {
            descriptor->cleanup(handle);
        }
        host.reset();
    }

    lv2::UiHandle instantiate(const lv2::Feature* const* features, const char* pluginUri = lv2face::kPluginUri,
                              lv2::UiWriteFunction write = recordWrite)
    {
        return descriptor->instantiate(descriptor, pluginUri, lv2test::bundlePath().c_str(), write, &recorder, &widget,
                                       features);
    }
    // Opens the UI with every feature and waits for its first full paint.
    void open(bool withTouch = true)
    {
        const lv2::Feature* all[] = {&parent, &resizeFeature, withTouch ? &touchFeature : nullptr, nullptr};
        handle = instantiate(all);
        ASSERT_NE(handle, nullptr);
        idle = static_cast<const lv2::UiIdleInterface*>(descriptor->extensionData(lv2::kUiIdleInterfaceUri));
        ASSERT_NE(idle, nullptr);
        const std::vector<Window> children = host->children();
        ASSERT_EQ(children.size(), 1u);
        editor = children[0];
        ASSERT_TRUE(shows(editortest::referencePicture({}))) << "the first paint never came";
    }
    // Serves the UI as a host's UI thread does until done() holds.
    bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            idle->idle(handle);
            host->drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool shows(const std::vector<uint32_t>& picture)
    {
        return pumpUntil([&] { return host->screenshot(editor) == picture; });
    }
    void portEvent(int32_t index, float value, uint32_t size = sizeof(float), uint32_t format = lv2::kFloatProtocol)
    {
        descriptor->portEvent(handle, portOfParameter(index), size, format, &value);
    }
    void click(int x, int y)
    {
        host->moveTo(editor, x, y);
        host->button(1, true);
        host->button(1, false);
    }

    Recorder recorder;
    lv2::UiResize resize{};
    lv2::UiTouch touch{};
    lv2::Feature parent{}, resizeFeature{}, touchFeature{};
    const lv2::UiDescriptor* descriptor = nullptr;
    const lv2::UiIdleInterface* idle = nullptr;
    std::unique_ptr<HostWindow> host;
    lv2::UiHandle handle = nullptr;
    lv2::UiWidget widget = nullptr;
    Window editor = 0;
};

// A host's URID map: each URI its number from 1 in the order first asked.
lv2::Urid mapUri(void* handle, const char* uri)
{
    auto* uris = static_cast<std::vector<std::string>*>(handle);
    for (std::size_t i = 0; i < uris->size(); ++i) {
        if ((*uris)[i] == uri) {
            return static_cast<lv2::Urid>(i + 1);
        }
    }
    uris->push_back(uri);
    return static_cast<lv2::Urid>(uris->size());
}

// The host's ui:scaleFactor option (a float, as the interface has it; a
// wrong type or size is no factor): the window and the size asked for at the
// scale it rounds to, the 2x picture, and a click at the switch's doubled
// position plus one written as at scale 1.
TEST_F(Lv2UiTest, TheHostsScaleFactorOptionDoublesTheWindowAndItsInput)
{
    host = std::make_unique<HostWindow>(100, 100, 2 * 790 + 2, 2 * 550 + 2);
    parent.data = reinterpret_cast<void*>(static_cast<uintptr_t>(host->window()));
    std::vector<std::string> uris;
    lv2::UridMap map{&uris, mapUri};
    const lv2::Urid scaleKey = mapUri(&uris, lv2::kUiScaleFactorUri);
    const lv2::Urid floatType = mapUri(&uris, lv2::kAtomFloatUri);
    const lv2::Urid intType = mapUri(&uris, "http://lv2plug.in/ns/ext/atom#Int");
    const struct {
        const char* name;
        float factor;
        lv2::Urid type;
        uint32_t size;
        int width, height;
    } cases[] = {
        {"1.25, nearer 1", 1.25f, floatType, sizeof(float), 790, 550},
        {"2 as an integer atom", 2.0f, intType, sizeof(float), 790, 550},
        {"2 with a wrong size", 2.0f, floatType, 8, 790, 550},
        {"1.5, nearer 2", 1.5f, floatType, sizeof(float), 1580, 1100},
        {"2", 2.0f, floatType, sizeof(float), 1580, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lv2::OptionsOption options[] = {{0, 0, scaleKey, c.size, c.type, &c.factor}, {0, 0, 0, 0, 0, nullptr}};
        lv2::Feature mapFeature{lv2::kUridMapUri, &map};
        lv2::Feature optionsFeature{lv2::kOptionsUri, const_cast<lv2::OptionsOption*>(options)};
        const lv2::Feature* all[] = {&parent, &resizeFeature, &touchFeature, &mapFeature, &optionsFeature, nullptr};
        recorder = {};
        handle = instantiate(all);
        ASSERT_NE(handle, nullptr);
        idle = static_cast<const lv2::UiIdleInterface*>(descriptor->extensionData(lv2::kUiIdleInterfaceUri));
        const std::vector<Window> children = host->children();
        ASSERT_EQ(children.size(), 1u);
        editor = children[0];
        EXPECT_EQ(recorder.resizedWidth, c.width);
        EXPECT_EQ(recorder.resizedHeight, c.height);
        EXPECT_EQ(host->size(editor), std::make_pair(c.width, c.height));
        if (c.width == 1580 && c.factor == 2.0f) {
            const std::vector<uint32_t> picture = editortest::referencePicture({}, 790, 2);
            EXPECT_TRUE(pumpUntil([&] { return host->screenshot(editor, 1580, 1100) == picture; }))
                << "the window never showed the 2x picture";
            host->moveTo(editor, 2 * kLedX + 1, 2 * kLedY + 1);
            host->button(1, true);
            host->button(1, false);
            EXPECT_TRUE(pumpUntil([&] { return !recorder.writes().empty(); }));
            EXPECT_EQ(recorder.writes(),
                      (std::vector<HostEvent>{{HostEvent::Write, portOfParameter(kLedParameter), 0.0f}}));
        }
        descriptor->cleanup(handle);
        handle = nullptr;
        host->drain();
    }
}

TEST_F(Lv2UiTest, RefusesToStartWithoutAParentOrForAnotherPlugin)
{
    lv2::Feature nullParent{lv2::kUiParentUri, nullptr};
    lv2::Feature noUri{nullptr, nullptr};
    const lv2::Feature* none[] = {nullptr};
    const lv2::Feature* withoutParent[] = {&noUri, &resizeFeature, &touchFeature, nullptr};
    const lv2::Feature* zeroParent[] = {&nullParent, nullptr};
    const lv2::Feature* good[] = {&parent, nullptr};
    struct Case {
        const char* name;
        const lv2::Feature* const* features;
        const char* pluginUri;
    };
    const Case cases[] = {
        {"no feature array", nullptr, lv2face::kPluginUri},
        {"an empty feature array", none, lv2face::kPluginUri},
        {"no parent among other features", withoutParent, lv2face::kPluginUri},
        {"a parent of 0", zeroParent, lv2face::kPluginUri},
        {"another plug-in's URI", good, "urn:another:plugin"},
        {"no plug-in URI", good, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(instantiate(c.features, c.pluginUri), nullptr);
        host->drain();
        EXPECT_TRUE(host->children().empty()) << "a window was left behind";
    }
    EXPECT_EQ(recorder.resizedWidth, 0);
}

TEST_F(Lv2UiTest, OpensInsideTheParentAtItsSizeWithTheEditorsPicture)
{
    open();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(widget), static_cast<uintptr_t>(editor)) << "the widget is not the window";
    EXPECT_EQ(recorder.resizedWidth, 790);
    EXPECT_EQ(recorder.resizedHeight, 550);
    EXPECT_TRUE(recorder.events.empty()) << "the UI wrote before anything was touched";
    EXPECT_EQ(descriptor->extensionData("urn:no-such-extension"), nullptr);
}

TEST_F(Lv2UiTest, ShowsWhatTheHostReportsAndIgnoresWhatIsNoControlValue)
{
    open();
    // Not a float control value: an atom protocol, a double's size, an audio
    // port, a port past the last, a null buffer.
    portEvent(kLedParameter, 0.0f, sizeof(float), 7);
    portEvent(kLedParameter, 0.0f, sizeof(double));
    const float zero = 0.0f;
    descriptor->portEvent(handle, lv2face::kCarrierPort, sizeof(float), lv2::kFloatProtocol, &zero);
    descriptor->portEvent(handle, lv2face::kPortCount, sizeof(float), lv2::kFloatProtocol, &zero);
    descriptor->portEvent(handle, portOfParameter(kLedParameter), sizeof(float), lv2::kFloatProtocol, nullptr);
    ASSERT_TRUE(shows(editortest::referencePicture({})));

    portEvent(kLedParameter, 0.0f);
    portEvent(kPanParameter, -20.0f);
    const std::vector<uint32_t> expected = editortest::referencePicture(
        {{kLedParameter, 0.0f}, {kPanParameter, core::valueFromSetting(core::GroupPanning, -20)}});
    const bool same = shows(expected);
    if (!same) {
        editortest::savePicture("lv2-ui-port-events.png", host->screenshot(editor));
        editortest::savePicture("lv2-ui-port-events-expected.png", expected);
    }
    EXPECT_TRUE(same) << "see " << editortest::outputPath("lv2-ui-port-events.png");
    EXPECT_TRUE(recorder.events.empty()) << "a reported value was written back";
}

TEST_F(Lv2UiTest, AClickAndADragWriteTheirPortsInsideTouchGestures)
{
    open();
    click(kLedX, kLedY);
    const uint32_t led = portOfParameter(kLedParameter);
    ASSERT_TRUE(pumpUntil([&] { return recorder.events.size() >= 3; }));
    EXPECT_EQ(recorder.events,
              (std::vector<HostEvent>{
                  {HostEvent::TouchOn, led, 0.0f}, {HostEvent::Write, led, 0.0f}, {HostEvent::TouchOff, led, 0.0f}}));

    recorder.events.clear();
    const uint32_t pan = portOfParameter(kPanParameter);
    host->moveTo(editor, kPanKnobX, kPanKnobY);
    host->button(1, true);
    for (int dx = 5; dx <= 20; dx += 5) {
        host->moveTo(editor, kPanKnobX + dx, kPanKnobY);
        ASSERT_TRUE(pumpUntil([&] {
            const std::vector<HostEvent> w = recorder.writes();
            return !w.empty() && w.back().value == static_cast<float>(dx);
        })) << "after moving "
            << dx;
    }
    host->button(1, false);
    ASSERT_TRUE(pumpUntil([&] { return recorder.events.back().kind == HostEvent::TouchOff; }));
    // One gesture around every write of the drag, each write raising the pan.
    ASSERT_GE(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events.front(), (HostEvent{HostEvent::TouchOn, pan, 0.0f}));
    EXPECT_EQ(recorder.events.back(), (HostEvent{HostEvent::TouchOff, pan, 0.0f}));
    float last = 0.0f;
    for (size_t i = 1; i + 1 < recorder.events.size(); ++i) {
        const HostEvent& e = recorder.events[i];
        ASSERT_EQ(e.kind, HostEvent::Write) << "event " << i;
        EXPECT_EQ(e.port, pan);
        EXPECT_GT(e.value, last);
        last = e.value;
    }
    EXPECT_TRUE(shows(editortest::referencePicture(
        {{kLedParameter, 0.0f}, {kPanParameter, core::valueFromSetting(core::GroupPanning, 20)}})));
}

// A host that echoes the UI's writes back (late, as hosts do) cannot pull a
// control away from under the pointer: its reports of a held control are set
// aside (the host has the user's value from the writes); once released, what
// the host reports shows again.
TEST_F(Lv2UiTest, WhileAControlIsHeldTheHostsReportsOfItAreSetAside)
{
    open();
    host->moveTo(editor, kPanKnobX, kPanKnobY);
    host->button(1, true);
    host->moveTo(editor, kPanKnobX + 10, kPanKnobY);
    ASSERT_TRUE(pumpUntil([&] { return !recorder.writes().empty() && recorder.writes().back().value == 10.0f; }));
    const std::vector<uint32_t> held =
        editortest::referencePicture({{kPanParameter, core::valueFromSetting(core::GroupPanning, 10)}});
    ASSERT_TRUE(shows(held));
    portEvent(kPanParameter, 3.0f);  // an echo of an earlier write
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(host->screenshot(editor), held) << "the echo moved the held knob";
    host->moveTo(editor, kPanKnobX + 15, kPanKnobY);
    ASSERT_TRUE(pumpUntil([&] { return recorder.writes().back().value == 15.0f; }));
    EXPECT_TRUE(shows(editortest::referencePicture({{kPanParameter, core::valueFromSetting(core::GroupPanning, 15)}})));
    host->button(1, false);
    ASSERT_TRUE(pumpUntil([&] { return recorder.events.back().kind == HostEvent::TouchOff; }));
    portEvent(kPanParameter, -30.0f);
    EXPECT_TRUE(
        shows(editortest::referencePicture({{kPanParameter, core::valueFromSetting(core::GroupPanning, -30)}})));
}

// Gain raises every band's volume by one step from what the host told: the
// UI holds no setting of its own.
TEST_F(Lv2UiTest, CollectiveActionsStartFromTheToldValues)
{
    open(false);
    for (int32_t b = 0; b < 24; ++b) {
        portEvent(core::parameterIndex(core::GroupVolume, b), static_cast<float>(40 + b));
    }
    click(kGainPlusX, kGainPlusY);
    ASSERT_TRUE(pumpUntil([&] { return recorder.writes().size() >= 24; }));
    std::vector<HostEvent> expected;
    for (int32_t b = 0; b < 24; ++b) {
        expected.push_back({HostEvent::Write, portOfParameter(core::parameterIndex(core::GroupVolume, b)),
                            static_cast<float>(41 + b)});
    }
    EXPECT_EQ(recorder.events, expected) << "without ui:touch only writes reach the host";
}

TEST_F(Lv2UiTest, AHostWithoutAWriteFunctionIsNeverCalled)
{
    const lv2::Feature* features[] = {&parent, nullptr};
    handle = instantiate(features, lv2face::kPluginUri, nullptr);
    ASSERT_NE(handle, nullptr);
    idle = static_cast<const lv2::UiIdleInterface*>(descriptor->extensionData(lv2::kUiIdleInterfaceUri));
    editor = host->children().at(0);
    ASSERT_TRUE(shows(editortest::referencePicture({})));
    click(kLedX, kLedY);
    EXPECT_TRUE(shows(editortest::referencePicture({{kLedParameter, 0.0f}})));
}

}  // namespace
