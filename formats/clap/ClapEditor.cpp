#include "formats/clap/ClapEditor.h"

#include "editor/EditorView.h"
#include "formats/clap/ClapVocoder.h"
#include "gui/DeviceContext.h"

#include <cstring>
#include <new>

namespace clapface {
namespace {

#if defined(_WIN32)
constexpr const char* kWindowApi = clap::kWindowApiWin32;
constexpr bool kServedByHostLoop = false;  // the window's messages come through the host's own loop
#else
constexpr const char* kWindowApi = clap::kWindowApiX11;
constexpr bool kServedByHostLoop = true;
#endif

// The host's timer serves the window about 60 times a second, as often as
// the editor paints.
constexpr uint32_t kTimerPeriodMs = 16;

ClapEditor* editorOf(const clap::Plugin* p)
{
    ClapVocoder* v = ClapVocoder::from(p);
    return v != nullptr ? v->clapEditor() : nullptr;
}

bool guiIsApiSupported(const clap::Plugin* p, const char* api, bool isFloating)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->isApiSupported(api, isFloating);
}
bool guiPreferredApi(const clap::Plugin* p, const char** api, bool* isFloating)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->preferredApi(api, isFloating);
}
bool guiCreate(const clap::Plugin* p, const char* api, bool isFloating)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->create(api, isFloating);
}
void guiDestroy(const clap::Plugin* p)
{
    if (ClapEditor* e = editorOf(p)) {
        e->destroy();
    }
}
bool guiSetScale(const clap::Plugin* p, double scale)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->setScale(scale);
}
bool guiGetSize(const clap::Plugin* p, uint32_t* width, uint32_t* height)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->size(width, height);
}
bool guiCanResize(const clap::Plugin*)
{
    return false;  // the artwork has one size
}
bool guiResizeHints(const clap::Plugin*, clap::GuiResizeHints*)
{
    return false;
}
bool guiAdjustSize(const clap::Plugin* p, uint32_t* width, uint32_t* height)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->adjustSize(width, height);
}
bool guiSetSize(const clap::Plugin* p, uint32_t width, uint32_t height)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->setSize(width, height);
}
bool guiSetParent(const clap::Plugin* p, const clap::Window* window)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->setParent(window);
}
bool guiSetTransient(const clap::Plugin*, const clap::Window*)
{
    return false;  // embedded only: there is no floating window to keep above another
}
void guiSuggestTitle(const clap::Plugin*, const char*) {}
bool guiShow(const clap::Plugin* p)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->show();
}
bool guiHide(const clap::Plugin* p)
{
    ClapEditor* e = editorOf(p);
    return e != nullptr && e->hide();
}
const clap::PluginGui kGui = {guiIsApiSupported, guiPreferredApi, guiCreate,       guiDestroy,    guiSetScale,
                              guiGetSize,        guiCanResize,    guiResizeHints,  guiAdjustSize, guiSetSize,
                              guiSetParent,      guiSetTransient, guiSuggestTitle, guiShow,       guiHide};

void timerFired(const clap::Plugin* p, clap::Id timerId)
{
    if (ClapEditor* e = editorOf(p)) {
        e->onTimer(timerId);
    }
}
const clap::PluginTimerSupport kTimerSupport = {timerFired};

void fdReady(const clap::Plugin* p, int fd, uint32_t flags)
{
    if (ClapEditor* e = editorOf(p)) {
        e->onFd(fd, flags);
    }
}
const clap::PluginPosixFdSupport kPosixFdSupport = {fdReady};

}  // namespace

ClapEditor::ClapEditor(ClapVocoder& owner) : plugin(owner)
{
    editor::acquireWindowClass();
    const clap::Host* host = plugin.clapHost();
    if (kServedByHostLoop && host != nullptr && host->getExtension != nullptr) {
        timers = static_cast<const clap::HostTimerSupport*>(host->getExtension(host, clap::kExtTimerSupport));
        fds = static_cast<const clap::HostPosixFdSupport*>(host->getExtension(host, clap::kExtPosixFdSupport));
    }
}

ClapEditor::~ClapEditor()
{
    destroy();
    view.reset();
    editor::releaseWindowClass();
}

const void* ClapEditor::extension(const char* id)
{
    if (std::strcmp(id, clap::kExtGui) == 0) {
        return &kGui;
    }
    if (kServedByHostLoop && std::strcmp(id, clap::kExtTimerSupport) == 0) {
        return &kTimerSupport;
    }
    if (kServedByHostLoop && std::strcmp(id, clap::kExtPosixFdSupport) == 0) {
        return &kPosixFdSupport;
    }
    return nullptr;
}

bool ClapEditor::mainThread(const char* message) const
{
    return plugin.threadChecks().onMainThread(message);
}

bool ClapEditor::isApiSupported(const char* api, bool isFloating) const
{
    if (!mainThread("clap_plugin_gui.is_api_supported off the main thread")) {
        return false;
    }
    return api != nullptr && std::strcmp(api, kWindowApi) == 0 && !isFloating;
}

bool ClapEditor::preferredApi(const char** api, bool* isFloating) const
{
    if (!mainThread("clap_plugin_gui.get_preferred_api off the main thread")) {
        return false;
    }
    if (api == nullptr || isFloating == nullptr) {
        return false;
    }
    *api = kWindowApi;
    *isFloating = false;
    return true;
}

bool ClapEditor::create(const char* api, bool isFloating)
{
    if (!mainThread("clap_plugin_gui.create off the main thread")) {
        return false;
    }
    if (view != nullptr) {
        plugin.threadChecks().report("clap_plugin_gui.create with an editor already created");
        return false;
    }
    if (!isApiSupported(api, isFloating)) {
        return false;
    }
    // The view's widgets allocate: without memory the host gets no editor,
    // and no exception crosses into it.
    try {
        view = std::make_unique<editor::EditorView>(*this);
    } catch (...) {
        view.reset();
    }
    // Shown once it has a parent, unless the host hides it first; a new view
    // is at scale 1 (or the user's VOCODER_SCALE) until the host asks another.
    visible = true;
    return view != nullptr;
}

void ClapEditor::destroy()
{
    if (!mainThread("clap_plugin_gui.destroy off the main thread")) {
        return;
    }
    if (view == nullptr) {
        return;
    }
    // Closing ends every open gesture: the host hears its end.
    closeWindow();
    view.reset();
}

void ClapEditor::closeWindow()
{
    const clap::Host* host = plugin.clapHost();
    if (timerId != clap::kInvalidId && timers != nullptr && timers->unregisterTimer != nullptr) {
        timers->unregisterTimer(host, timerId);
    }
    timerId = clap::kInvalidId;
    if (watchedFd >= 0 && fds != nullptr && fds->unregisterFd != nullptr) {
        fds->unregisterFd(host, watchedFd);
    }
    watchedFd = -1;
    if (view != nullptr) {
        view->close();
    }
}

bool ClapEditor::setScale(double factor)
{
    if (!mainThread("clap_plugin_gui.set_scale off the main thread")) {
        return false;
    }
    if (view == nullptr) {
        return false;
    }
    // The editor draws at 1 or 2 (its two sets of artwork): a factor goes to
    // the nearer, and get_size tells the host the size that gives; only an
    // exact 1 or 2 counts as applied (and not where the user's VOCODER_SCALE
    // says otherwise). Hosts ask before the window is made, so an open window
    // keeps its scale.
    if (view->isOpen() && gui::supportedScale(factor) != view->getScale()) {
        return false;
    }
    view->setScale(factor);
    return factor == static_cast<double>(view->getScale());
}

bool ClapEditor::size(uint32_t* width, uint32_t* height) const
{
    if (!mainThread("clap_plugin_gui.get_size off the main thread")) {
        return false;
    }
    if (view == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    *width = static_cast<uint32_t>(view->getDeviceWidth());
    *height = static_cast<uint32_t>(view->getDeviceHeight());
    return true;
}

bool ClapEditor::adjustSize(uint32_t* width, uint32_t* height) const
{
    // Whatever the host proposes, the one size the editor has.
    return size(width, height);
}

bool ClapEditor::setSize(uint32_t width, uint32_t height)
{
    uint32_t w = 0, h = 0;
    return size(&w, &h) && width == w && height == h;
}

bool ClapEditor::setParent(const clap::Window* window)
{
    if (!mainThread("clap_plugin_gui.set_parent off the main thread")) {
        return false;
    }
    if (view == nullptr || window == nullptr || window->api == nullptr || std::strcmp(window->api, kWindowApi) != 0) {
        return false;
    }
#if defined(_WIN32)
    void* parent = window->win32;
#else
    void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(window->x11));
#endif
    if (parent == nullptr) {
        return false;
    }
    // A second parent takes the editor out of the first one's window.
    closeWindow();
    const clap::Host* host = plugin.clapHost();
    if (timers != nullptr && timers->registerTimer != nullptr) {
        clap::Id id = clap::kInvalidId;
        if (timers->registerTimer(host, kTimerPeriodMs, &id)) {
            timerId = id;
        }
    }
    // The host's timer serves an X11 window; without one the window serves
    // itself on a thread of its own while the host is silent. Win32 windows
    // are served by the host's message loop.
    editor::WindowOptions options;
    options.hostServes = !kServedByHostLoop || timerId != clap::kInvalidId;
    if (!view->open(parent, options)) {
        closeWindow();
        return false;
    }
    if (!visible) {
        view->setVisible(false);
    }
    const int fd = view->connectionFd();
    if (fd >= 0 && fds != nullptr && fds->registerFd != nullptr && fds->registerFd(host, fd, clap::PosixFdRead)) {
        watchedFd = fd;
    }
    return true;
}

bool ClapEditor::show()
{
    if (!mainThread("clap_plugin_gui.show off the main thread")) {
        return false;
    }
    if (view == nullptr) {
        return false;
    }
    visible = true;
    view->setVisible(true);
    return true;
}

bool ClapEditor::hide()
{
    if (!mainThread("clap_plugin_gui.hide off the main thread")) {
        return false;
    }
    if (view == nullptr) {
        return false;
    }
    visible = false;
    view->setVisible(false);
    return true;
}

void ClapEditor::onTimer(clap::Id id)
{
    if (!mainThread("clap_plugin_timer_support.on_timer off the main thread")) {
        return;
    }
    if (view != nullptr && id == timerId) {
        view->idle();
    }
}

void ClapEditor::onFd(int fd, uint32_t)
{
    if (!mainThread("clap_plugin_posix_fd_support.on_fd off the main thread")) {
        return;
    }
    if (view != nullptr && fd == watchedFd) {
        view->idle();
    }
}

int32_t ClapEditor::setting(int32_t index) const
{
    return plugin.vocoderEngine().setting(index);
}

void ClapEditor::beginGesture(int32_t index)
{
    plugin.editorEvent({EditorEvent::GestureBegin, index, 0});
}

void ClapEditor::setSetting(int32_t index, int32_t value)
{
    // Heard from the next block; the host hears of it with its next events.
    plugin.vocoderEngine().setSetting(index, value);
    plugin.editorEvent({EditorEvent::Value, index, plugin.vocoderEngine().setting(index)});
}

void ClapEditor::endGesture(int32_t index)
{
    plugin.editorEvent({EditorEvent::GestureEnd, index, 0});
}

uint32_t ClapEditor::changeCount() const
{
    return plugin.vocoderEngine().changeCount();
}

int32_t ClapEditor::lastChangedBand() const
{
    return plugin.vocoderEngine().lastChangedBand();
}

}  // namespace clapface
