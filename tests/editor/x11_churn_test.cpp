// The editor's window lifecycle under churn in an X11 host, with a thread
// automating parameters throughout: opening and closing again and again,
// reopening without closing, a host that destroys its window first, and a
// plug-in deleted with its window open. Nothing may crash, leak a connection
// or window, or send an X error to the host's own handler.
#include "tests/editor/VirtualDisplay.h"
#include "tests/editor/X11Host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace editortest {
namespace {

int openFiles()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Sets every parameter in turn to changing values, as host automation does.
class Automator {
public:
    explicit Automator(vst::AEffect* effectIn)
        : effect(effectIn), thread([this] {
              for (uint32_t n = 0; !stop.load(std::memory_order_relaxed); ++n) {
                  effect->setParameter(effect, static_cast<int32_t>(n % 120), static_cast<float>(n % 101) * 0.01f);
              }
          })
    {
    }
    ~Automator()
    {
        stop.store(true, std::memory_order_relaxed);
        thread.join();
    }

private:
    vst::AEffect* effect;
    std::atomic<bool> stop{false};
    std::thread thread;
};

class X11Churn : public ::testing::Test {
protected:
    void SetUp() override
    {
        const VirtualDisplay& server = VirtualDisplay::shared();
        if (!server.running()) {
            GTEST_SKIP() << "no X server for the editor tests: " << server.failure();
        }
        host = std::make_unique<HostWindow>();
        plugin = std::make_unique<ModulePlugin>();
        hostErrorsBefore = HostWindow::hostErrors();
    }
    void TearDown() override
    {
        automator.reset();
        plugin.reset();
        host.reset();
        EXPECT_EQ(HostWindow::hostErrors(), hostErrorsBefore) << "an X error reached the host's handler";
    }
    void idleFor(int ms)
    {
        pumpUntil(
            *plugin, *host, [] { return false; }, ms);
    }
    // The editor paints its window: a pixel of the background shows.
    bool painted(Window editor)
    {
        return pumpUntil(*plugin, *host, [&] {
            const std::vector<uint32_t> shot = host->screenshot(editor, 1, 1);
            return !shot.empty() && shot[0] == 0x42424A;
        });
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<ModulePlugin> plugin;
    std::unique_ptr<Automator> automator;
    int hostErrorsBefore = 0;
};

TEST_F(X11Churn, OpeningAndClosing200TimesLeavesNoWindowAndNoConnection)
{
    automator = std::make_unique<Automator>(plugin->effect());
    const int filesBefore = openFiles();
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(plugin->openEditor(host->window())) << "round " << round;
        ASSERT_EQ(host->children().size(), 1u) << "round " << round;
        // Some rounds close at once, some after the editor has been served.
        for (int i = 0; i < round % 3; ++i) {
            plugin->idle();
        }
        plugin->closeEditor();
        ASSERT_TRUE(host->children().empty()) << "round " << round;
    }
    EXPECT_EQ(openFiles(), filesBefore) << "a connection was left open";
    ASSERT_TRUE(plugin->openEditor(host->window()));
    EXPECT_TRUE(painted(host->children().at(0)));
}

TEST_F(X11Churn, ReopeningWithoutClosingReplacesTheWindow)
{
    automator = std::make_unique<Automator>(plugin->effect());
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(plugin->openEditor(host->window()));
        plugin->idle();
    }
    const std::vector<Window> children = host->children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(painted(children[0]));
}

TEST_F(X11Churn, AHostWindowDestroyedBeforeCloseTakesNothingDown)
{
    automator = std::make_unique<Automator>(plugin->effect());
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(plugin->openEditor(host->window()));
        ASSERT_TRUE(painted(host->children().at(0)));
        host->destroy();
        // Closed by a host that forgot it: half the rounds after the editor
        // has seen its window go, half before (its own destroy then fails).
        if (round % 2 == 1) {
            idleFor(20);
        }
        plugin->closeEditor();
        host = std::make_unique<HostWindow>();
    }
    ASSERT_TRUE(plugin->openEditor(host->window()));
    EXPECT_TRUE(painted(host->children().at(0)));
}

TEST_F(X11Churn, OpeningIntoAWindowThatIsGoneFails)
{
    const Window frame = host->window();
    host->destroy();
    EXPECT_FALSE(plugin->openEditor(frame));
    EXPECT_FALSE(plugin->openEditor(0));
    host = std::make_unique<HostWindow>();
    EXPECT_TRUE(plugin->openEditor(host->window()));
}

TEST_F(X11Churn, DeletingThePluginWithItsWindowOpenRemovesTheWindow)
{
    for (int round = 0; round < 20; ++round) {
        plugin = std::make_unique<ModulePlugin>();
        automator = std::make_unique<Automator>(plugin->effect());
        ASSERT_TRUE(plugin->openEditor(host->window()));
        // Half the rounds go before the first paint, half after it.
        if (round % 2 == 1) {
            ASSERT_TRUE(painted(host->children().at(0)));
        }
        automator.reset();
        plugin->closePlugin();
        EXPECT_TRUE(host->children().empty()) << "round " << round;
    }
}

// The server drops the editor's connection (as xkill does): the editor stops
// using it, and neither Xlib nor the host's handler ends the process.
TEST_F(X11Churn, ALostConnectionTakesNothingDown)
{
    automator = std::make_unique<Automator>(plugin->effect());
    ASSERT_TRUE(plugin->openEditor(host->window()));
    ASSERT_TRUE(painted(host->children().at(0)));
    host->killClientOf(host->children().at(0));
    idleFor(100);
    plugin->closeEditor();
    ASSERT_TRUE(plugin->openEditor(host->window()));
    EXPECT_TRUE(painted(host->children().at(0)));
}

// Two instances on one GUI thread and a host that never calls idle: both
// fallback threads serve their own windows, one at a time.
TEST_F(X11Churn, TwoEditorsWithoutIdleBothPaint)
{
    HostWindow secondHost(200, 150);
    ModulePlugin second;
    ASSERT_TRUE(plugin->openEditor(host->window()));
    ASSERT_TRUE(second.openEditor(secondHost.window()));
    auto shows = [](HostWindow& h) {
        const std::vector<Window> children = h.children();
        const std::vector<uint32_t> shot = children.empty() ? std::vector<uint32_t>{} : h.screenshot(children[0], 1, 1);
        return !shot.empty() && shot[0] == 0x42424A;
    };
    EXPECT_TRUE(pumpUntil(
        *plugin, *host, [&] { return shows(*host) && shows(secondHost); }, 5000, false));
}

}  // namespace
}  // namespace editortest
