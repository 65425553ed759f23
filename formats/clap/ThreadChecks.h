// Which thread a host call arrives on, checked against the thread the CLAP
// interface names for it (main thread, audio thread), through the host's
// thread-check extension. Compiled in when VOCODER_CLAP_THREAD_CHECKS is 1
// (debug builds, and the checked module the tests build): a call on the wrong
// thread is reported through the host's log as host misbehaviour and refused,
// so a host fault shows at its first call instead of as a rare race. Compiled
// out, every check passes and costs nothing.
#pragma once

#include "formats/clap/ClapInterface.h"

#ifndef VOCODER_CLAP_THREAD_CHECKS
#ifdef NDEBUG
#define VOCODER_CLAP_THREAD_CHECKS 0
#else
#define VOCODER_CLAP_THREAD_CHECKS 1
#endif
#endif

namespace clapface {

class ThreadChecks {
public:
    static constexpr bool kEnabled = VOCODER_CLAP_THREAD_CHECKS != 0;

    // Main thread, in init: the host's extensions, if it offers them.
    void attach(const clap::Host* h)
    {
        host = h;
        if (h == nullptr || h->getExtension == nullptr) {
            return;
        }
        check = static_cast<const clap::HostThreadCheck*>(h->getExtension(h, clap::kExtThreadCheck));
        log = static_cast<const clap::HostLog*>(h->getExtension(h, clap::kExtLog));
    }

    // Any thread. The message is the caller's constant ("clap_plugin.activate
    // off the main thread"), never formatted here, so a check on the audio
    // thread does no text work.
    bool onMainThread(const char* message) const
    {
        if constexpr (kEnabled) {
            if (check != nullptr && check->isMainThread != nullptr && !check->isMainThread(host)) {
                report(message);
                return false;
            }
        }
        (void)message;
        return true;
    }
    bool onAudioThread(const char* message) const
    {
        if constexpr (kEnabled) {
            if (check != nullptr && check->isAudioThread != nullptr && !check->isAudioThread(host)) {
                report(message);
                return false;
            }
        }
        (void)message;
        return true;
    }

    // Any thread (the host's log is thread-safe): a call on the wrong thread
    // or in the wrong state (before init, while active...), in every build.
    void report(const char* message) const
    {
        if (log != nullptr && log->log != nullptr) {
            log->log(host, clap::LogHostMisbehaving, message);
        }
    }

private:
    const clap::Host* host = nullptr;
    const clap::HostThreadCheck* check = nullptr;
    const clap::HostLog* log = nullptr;
};

}  // namespace clapface
