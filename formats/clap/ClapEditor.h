// The CLAP gui extension: the editor embedded in the host's window (X11 on
// Linux, Win32 on Windows), served on the host's main thread by its timer
// and, on X11, by its file-descriptor watch on the editor's connection; the
// editor's changes go to the host as gesture and value events.
#pragma once

#include "editor/Controller.h"
#include "formats/clap/ClapInterface.h"

#include <memory>

namespace editor {
class EditorView;
}

namespace clapface {

class ClapVocoder;

class ClapEditor final : public editor::Controller {
public:
    // Main thread, in the plug-in's init: the host's run-loop extensions.
    explicit ClapEditor(ClapVocoder& plugin);
    ~ClapEditor();
    ClapEditor(const ClapEditor&) = delete;
    ClapEditor& operator=(const ClapEditor&) = delete;

    // The gui, timer-support and posix-fd-support tables, or null.
    static const void* extension(const char* id);

    // Main thread, every one.
    bool isApiSupported(const char* api, bool isFloating) const;
    bool preferredApi(const char** api, bool* isFloating) const;
    bool create(const char* api, bool isFloating);
    void destroy();
    bool setScale(double factor);
    bool size(uint32_t* width, uint32_t* height) const;
    bool adjustSize(uint32_t* width, uint32_t* height) const;
    bool setSize(uint32_t width, uint32_t height);
    bool setParent(const clap::Window* window);
    bool show();
    bool hide();
    void onTimer(clap::Id timerId);
    void onFd(int fd, uint32_t flags);

    // editor::Controller, on the thread that serves the editor's window.
    int32_t setting(int32_t index) const override;
    void beginGesture(int32_t index) override;
    void setSetting(int32_t index, int32_t setting) override;
    void endGesture(int32_t index) override;
    uint32_t changeCount() const override;
    int32_t lastChangedBand() const override;

private:
    // Main thread: stops the host serving the window, then closes it.
    void closeWindow();
    bool mainThread(const char* message) const;

    ClapVocoder& plugin;
    const clap::HostTimerSupport* timers = nullptr;
    const clap::HostPosixFdSupport* fds = nullptr;
    std::unique_ptr<editor::EditorView> view;
    clap::Id timerId = clap::kInvalidId;
    int watchedFd = -1;
    bool visible = false;
};

}  // namespace clapface
