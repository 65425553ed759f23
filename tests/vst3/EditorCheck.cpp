// Guards the editor view as a host sees it: attached into the host's window,
// served by the host's loop (or its own thread), showing host changes,
// reporting gestures, and surviving attach and remove churn.
#include "tests/vst3/EditorCheck.h"

#include "tests/vst3/HostObjects.h"
#include "tests/vst3/HostWindow.h"
#include "tests/vst3/Instance.h"

#include <cstring>
#include <string>

namespace vst3test {
namespace {

constexpr int kWidth = 790;
constexpr int kHeight = 550;
// Band 6's LED (parameter 5), window coordinates.
constexpr int kLedX = 180 + 16;
constexpr int kLedY = 62 + 8;
constexpr ParamID kLedParameter = 5;

// The switch's 32 x 16 pixels at (180, 62) of the editor's picture.
std::vector<uint32_t> ledPixels(const std::vector<uint32_t>& picture)
{
    std::vector<uint32_t> out;
    if (picture.size() != static_cast<std::size_t>(kWidth) * kHeight) {
        return out;
    }
    for (int y = 62; y < 62 + 16; ++y) {
        for (int x = 180; x < 180 + 32; ++x) {
            out.push_back(picture[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)]);
        }
    }
    return out;
}

// Pumps the host's loop until the switch's pixels differ from (or, with
// equal, match) the given ones, for at most a second.
bool switchBecomes(HostWindow& host, HostFrame& frame, const std::vector<uint32_t>& than, bool equal)
{
    for (int turn = 0; turn < 50; ++turn) {
        host.pump(frame, 20);
        const std::vector<uint32_t> now = ledPixels(host.childPixels(kWidth, kHeight));
        if (!now.empty() && (now == than) == equal) {
            return true;
        }
    }
    return false;
}

}  // namespace

void checkEditor(IPluginFactory* factory, Report& r)
{
    std::string error;
    std::unique_ptr<HostWindow> host = HostWindow::create(error);
    r.check(host != nullptr, "editor: a host window", error);
    if (host == nullptr) {
        return;
    }
    Instance p(factory);
    ComponentHandler handler;
    p.controller->setComponentHandler(&handler);
    IPlugView* view = p.controller->createView(kViewTypeEditor);
    r.check(view != nullptr, "editor: createView(\"editor\") gives a view");
    if (view == nullptr) {
        return;
    }
    ViewRect size{};
    ViewRect asked{10, 20, 1000, 1000};
    const bool types = view->isPlatformTypeSupported(host->platformType()) == kResultTrue &&
                       view->isPlatformTypeSupported(std::strcmp(host->platformType(), kPlatformTypeHwnd) == 0
                                                         ? kPlatformTypeX11EmbedWindowId
                                                         : kPlatformTypeHwnd) != kResultTrue &&
                       view->isPlatformTypeSupported(nullptr) != kResultTrue;
    const bool sized = view->getSize(&size) == kResultOk && size.right - size.left == kWidth &&
                       size.bottom - size.top == kHeight && view->canResize() != kResultTrue &&
                       view->checkSizeConstraint(&asked) == kResultTrue && asked.right - asked.left == kWidth &&
                       asked.bottom - asked.top == kHeight && view->getSize(nullptr) != kResultOk;
    r.check(types && sized, "editor: its platform type only; 790 x 550, not resizable", host->platformType());

    HostFrame frame;
    view->setFrame(&frame);
    const bool refused = view->attached(nullptr, host->platformType()) != kResultOk &&
                         view->attached(host->parent(), "NSView") != kResultOk && host->childCount() == 0;
    const bool attached = view->attached(host->parent(), host->platformType()) == kResultOk;
    host->pump(frame, 100);
#if defined(_WIN32)
    const bool served = true;
#else
    const bool served = frame.timers.size() == 1 && frame.handlers.size() == 1;
#endif
    r.check(refused && attached && host->childCount() == 1 && served,
            "editor: attached into the host's window (a null parent or another type refused)" +
                std::string(served ? "" : "; the run loop has no timer and descriptor"));

    // The host changes band 6's switch; the editor shows it, and shows the
    // switch as it was when it is switched back.
    const std::vector<uint32_t> before = ledPixels(host->childPixels(kWidth, kHeight));
    p.controller->setParamNormalized(kLedParameter, 0.0);
    const bool changed = !before.empty() && switchBecomes(*host, frame, before, false);
    p.controller->setParamNormalized(kLedParameter, 1.0);
    const bool back = changed && switchBecomes(*host, frame, before, true);
    r.check(changed && back, "editor: a host change is shown, and undone shows the switch as it was",
            before.empty() ? "no picture"
            : changed      ? "not shown back"
                           : "not shown");

    // A click on the switch is one gesture reported to the host.
    handler.edits.clear();
    host->click(kLedX, kLedY);
    host->pump(frame, 200);
    const bool gesture = handler.edits.size() == 3 && handler.edits[0].kind == 'b' && handler.edits[1].kind == 'p' &&
                         handler.edits[2].kind == 'e' && handler.edits[0].id == kLedParameter &&
                         handler.edits[1].id == kLedParameter && handler.edits[2].id == kLedParameter &&
                         handler.edits[1].value == 0.0 && p.controller->getParamNormalized(kLedParameter) == 0.0;
    r.check(gesture, "editor: a click on band 6's switch is beginEdit, performEdit(0), endEdit",
            std::to_string(handler.edits.size()) + " calls");

    // The host's content scale: at 2.0 the view is 1580 x 1100 and asks the
    // frame for that size, a click at the switch's doubled position plus one
    // is the same gesture (the switch back on); 1.25 rounds back to 1.
    void* scalingInterface = nullptr;
    const bool offersScaling =
        view->queryInterface(kIPlugViewContentScaleSupportIid.bytes, &scalingInterface) == kResultOk &&
        scalingInterface != nullptr;
    r.check(offersScaling, "editor: the view offers IPlugViewContentScaleSupport");
    if (offersScaling) {
        auto* scaling = static_cast<IPlugViewContentScaleSupport*>(scalingInterface);
        frame.resizeRequests = 0;
        const bool doubled = scaling->setContentScaleFactor(2.0f) == kResultTrue && view->getSize(&size) == kResultOk &&
                             size.right == 2 * kWidth && size.bottom == 2 * kHeight && frame.resizeRequests == 1;
        host->pump(frame, 100);
        handler.edits.clear();
        host->click(2 * kLedX + 1, 2 * kLedY + 1);
        host->pump(frame, 200);
        const bool clicked = handler.edits.size() == 3 && handler.edits[0].kind == 'b' &&
                             handler.edits[1].kind == 'p' && handler.edits[2].kind == 'e' &&
                             handler.edits[1].id == kLedParameter && handler.edits[1].value == 1.0;
        const bool unscaled = scaling->setContentScaleFactor(1.25f) == kResultTrue &&
                              view->getSize(&size) == kResultOk && size.right == kWidth && size.bottom == kHeight &&
                              frame.resizeRequests == 2;
        // The switch off again, as the checks below expect it.
        p.controller->setParamNormalized(kLedParameter, 0.0);
        host->pump(frame, 50);
        r.check(doubled && clicked && unscaled,
                "editor: content scale 2.0 gives 1580 x 1100 and a resize request, the switch "
                "clicked at (2x + 1, 2y + 1) is one gesture, 1.25 goes back to 790 x 550",
                !doubled   ? "not doubled"
                : !clicked ? std::to_string(handler.edits.size()) + " calls"
                           : "not back");
        scaling->release();
    }

    // Churn: removed and attached again and again while the host changes
    // parameters, then attached twice in a row.
    bool churn = true;
    for (int i = 0; i < 30; ++i) {
        churn = churn && view->removed() == kResultOk;
        p.controller->setParamNormalized(static_cast<ParamID>(i * 4), (i % 3) / 2.0);
        churn = churn && view->attached(host->parent(), host->platformType()) == kResultOk;
        host->pump(frame, 10);
    }
    churn = churn && view->attached(host->parent(), host->platformType()) == kResultOk;
    host->pump(frame, 50);
#if !defined(_WIN32)
    churn = churn && frame.timers.size() == 1 && frame.handlers.size() == 1;
#endif
    r.check(churn && host->childCount() == 1, "editor: 30 removes and attaches with host changes, then attached "
                                              "twice: one window, one timer");

    view->removed();
    host->pump(frame, 100);
    r.check(host->childCount() == 0 && frame.timers.empty() && frame.handlers.empty(),
            "editor: removed leaves no window, timer or descriptor behind");

    // Without a run loop, or with one that takes no timer, the editor
    // serves its window itself.
    for (const bool offered : {false, true}) {
        HostFrame bare;
        bare.offerRunLoop = offered;
        bare.refuseTimers = true;
        view->setFrame(&bare);
        view->attached(host->parent(), host->platformType());
        host->pump(bare, 100);
        const std::vector<uint32_t> alone = ledPixels(host->childPixels(kWidth, kHeight));
        p.controller->setParamNormalized(kLedParameter, offered ? 0.0 : 1.0);
        r.check(!alone.empty() && switchBecomes(*host, bare, alone, false) && bare.handlers.empty(),
                offered ? "editor: with a run loop that refuses timers the window is served and "
                          "shows host changes"
                        : "editor: without the host's run loop the window is served and shows host "
                          "changes");
        view->removed();
    }

    // A host that asks for another size keeps the editor's.
    view->setFrame(&frame);
    view->attached(host->parent(), host->platformType());
    ViewRect bigger{0, 0, 1200, 900};
    view->onSize(&bigger);
    host->pump(frame, 50);
    r.check(view->getSize(&size) == kResultOk && size.right - size.left == kWidth &&
                size.bottom - size.top == kHeight && host->childCount() == 1 && view->onSize(nullptr) != kResultOk,
            "editor: onSize with another size keeps 790 x 550; a null size refused");
    view->removed();

    // The host lets go of the view while it is attached, then of the plug-in.
    view->setFrame(&frame);
    view->attached(host->parent(), host->platformType());
    host->pump(frame, 50);
    view->release();
    host->pump(frame, 100);
    r.check(frame.timers.empty() && frame.handlers.empty() && host->childCount() == 0 && host->hostErrors() == 0,
            "editor: a view released while attached unhooks itself; the host's connection saw no "
            "error");
    p.controller->setComponentHandler(nullptr);
}

}  // namespace vst3test
