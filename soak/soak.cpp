// The soak: plug-in instances living through everything a host does at once,
// for a chosen time. Each instance has an audio thread (both processing
// entries, changing block sizes), two automation threads (any index, hostile
// values) and a dispatcher thread (suspend, resume, sample rates, block sizes,
// texts); the main thread is the host's GUI thread for all of them (the editor
// opened into a host window, idled, rescaled between 1 and 2 and closed again
// on an X display; without one, rectangle and idle requests). Instances are closed and replaced every
// few seconds, some with the editor still open. The resident memory is
// sampled throughout.
//
//   vocoder-soak <seconds> [instances, default 2]
//
// Exit 0 when no output sample was ever non-finite, every getParameter read
// within 0..1 and the memory stayed flat (the last tenth of the run within
// 16 MB of the second tenth's peak); a sanitizer report aborts before that.
#include "fuzz/HostContract.h"

#include "formats/vst2/VocoderPlugin.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint64_t> blocksProcessed{0}, parameterCalls{0}, dispatcherCalls{0}, editorOpens{0}, instancesMade{0};
std::atomic<uint64_t> faults{0};

void fault(const char* what)
{
    if (faults.fetch_add(1) < 10) {
        std::fprintf(stderr, "soak fault: %s\n", what);
    }
}

long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

uint32_t nextRandom(uint32_t& x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

const float kValues[] = {
    0.0f,  1.0f, 0.5f,     0.25f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
    -1.0f, 2.0f, 1.0e-45f, 0.999f};
const float kRates[] = {44100.0f, 48000.0f, 8000.0f, 11025.0f, 22050.0f, 96000.0f, 192000.0f, 384000.0f, 44123.45f};

class Session {
public:
    explicit Session(uint32_t seedIn)
        : seed(seedIn), effect((new vst::VocoderPlugin(hostcontract::testHost))->getAeffect())
    {
        instancesMade.fetch_add(1);
        effect->dispatcher(effect, vst::effOpen, 0, 0, nullptr, 0.0f);
        effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
        effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        threads.emplace_back([this] { audio(); });
        threads.emplace_back([this] { automate(seed * 3u + 1u); });
        threads.emplace_back([this] { automate(seed * 5u + 2u); });
        threads.emplace_back([this] { dispatch(); });
    }
    // GUI thread: stops the host's other threads, then closes the plug-in,
    // whether or not its editor is open.
    ~Session()
    {
        stop.store(true);
        for (std::thread& t : threads) {
            t.join();
        }
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
    }

    // GUI thread, as a host's idle timer runs it: opens the editor into the
    // host window, idles it, closes it again now and then.
    void editorStep(Window hostWindow, uint32_t& x)
    {
        if (hostWindow != 0 && !editorOpen && nextRandom(x) % 8u == 0) {
            vst::ERect* rect = nullptr;
            effect->dispatcher(effect, vst::effEditGetRect, 0, 0, &rect, 0.0f);
            editorOpen = effect->dispatcher(effect, vst::effEditOpen, 0, 0,
                                            reinterpret_cast<void*>(static_cast<uintptr_t>(hostWindow)), 0.0f) == 1;
            editorOpens.fetch_add(editorOpen ? 1 : 0);
        } else if (editorOpen && nextRandom(x) % 16u == 0) {
            effect->dispatcher(effect, vst::effEditClose, 0, 0, nullptr, 0.0f);
            editorOpen = false;
        } else if (editorOpen && nextRandom(x) % 16u == 0) {
            // The host's scale request while the window is open: whichever
            // thread serves the window next resizes it.
            effect->dispatcher(effect, vst::effVendorSpecific, vst::kVendorScaleIndex, vst::kVendorScaleValue, nullptr,
                               (x >> 8) % 2u == 0 ? 2.0f : 1.0f);
        } else if (hostWindow == 0) {
            vst::ERect* rect = nullptr;
            effect->dispatcher(effect, vst::effEditGetRect, 0, 0, &rect, 0.0f);
        }
        effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f);
    }

private:
    void audio()
    {
        static const hostcontract::CleanInput input(4096);
        std::vector<float> left(4096), right(4096);
        const int32_t sizes[] = {1, 7, 64, 128, 256, 512, 1000, 2048, 4096, 0, 33};
        uint32_t x = seed;
        while (!stop.load(std::memory_order_relaxed)) {
            const int32_t frames = sizes[nextRandom(x) % std::size(sizes)];
            float* inputs[2] = {const_cast<float*>(input.voice.data()), const_cast<float*>(input.carrier.data())};
            float* outputs[2] = {left.data(), right.data()};
            if (x & 256u) {
                effect->processReplacing(effect, inputs, outputs, frames);
            } else {
                std::fill(left.begin(), left.end(), 0.0f);
                std::fill(right.begin(), right.end(), 0.0f);
                effect->process(effect, inputs, outputs, frames);
            }
            for (int32_t n = 0; n < frames; ++n) {
                if (!std::isfinite(left[static_cast<std::size_t>(n)]) ||
                    !std::isfinite(right[static_cast<std::size_t>(n)])) {
                    fault("non-finite output");
                    break;
                }
            }
            blocksProcessed.fetch_add(1, std::memory_order_relaxed);
        }
    }

    void automate(uint32_t x)
    {
        for (uint32_t n = 0; !stop.load(std::memory_order_relaxed); ++n) {
            const int32_t index = static_cast<int32_t>(nextRandom(x) % 124u) - 2;
            const float value =
                (x & 1u) ? kValues[(x >> 1) % std::size(kValues)] : static_cast<float>(x >> 8) / 16777216.0f;
            effect->setParameter(effect, index, value);
            const float read = effect->getParameter(effect, index);
            if (!(read >= 0.0f && read <= 1.0f)) {
                fault("getParameter outside 0..1");
            }
            parameterCalls.fetch_add(1, std::memory_order_relaxed);
            if (n % 16 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
    }

    void dispatch()
    {
        uint32_t x = seed * 7u + 3u;
        while (!stop.load(std::memory_order_relaxed)) {
            switch (nextRandom(x) % 6u) {
            case 0: effect->dispatcher(effect, vst::effMainsChanged, 0, 0, nullptr, 0.0f); [[fallthrough]];
            case 1: effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f); break;
            case 2:
                effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr, kRates[(x >> 4) % std::size(kRates)]);
                break;
            case 3: effect->dispatcher(effect, vst::effSetBlockSize, 0, (x >> 4) % 5000u, nullptr, 0.0f); break;
            case 4: {
                char text[8];
                effect->dispatcher(effect, vst::effGetParamDisplay, static_cast<int32_t>((x >> 4) % 120u), 0, text,
                                   0.0f);
                effect->dispatcher(effect, vst::effGetParamName, static_cast<int32_t>((x >> 4) % 120u), 0, text, 0.0f);
                break;
            }
            default: {
                char name[24];
                char newName[] = "soak program";
                effect->dispatcher(effect, vst::effSetProgramName, 0, 0, newName, 0.0f);
                effect->dispatcher(effect, vst::effGetProgramName, 0, 0, name, 0.0f);
                break;
            }
            }
            dispatcherCalls.fetch_add(1, std::memory_order_relaxed);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    uint32_t seed;
    vst::AEffect* effect;
    std::atomic<bool> stop{false};
    bool editorOpen = false;  // GUI thread
    std::vector<std::thread> threads;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::atof(argv[1]) <= 0.0) {
        std::fprintf(stderr, "usage: %s <seconds> [instances]\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const int instances = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    // The host's GUI connection and two host windows the editors open into,
    // one per instance slot; this thread is the host's GUI thread.
    Display* display = std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
    std::vector<Window> hostWindows(static_cast<std::size_t>(instances), 0);
    if (display != nullptr) {
        for (Window& w : hostWindows) {
            w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 791, 551, 0, 0, 0);
            XMapWindow(display, w);
        }
        XSync(display, False);
    }
    std::printf("soak: %.0f s, %d instances, editor %s\n", seconds, instances,
                display != nullptr ? "opened and closed on the X display" : "rectangle and idle only (no X display)");

    const auto start = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    long earlyPeakKb = 0, latePeakKb = 0, firstKb = residentKb(), peakKb = 0;
    uint32_t seed = 1, gui = 12345u;
    double nextReport = 60.0, nextSample = 0.0;
    while (elapsed() < seconds && faults.load() == 0) {
        std::vector<std::unique_ptr<Session>> sessions;
        for (int i = 0; i < instances; ++i) {
            sessions.push_back(std::make_unique<Session>(seed++));
        }
        const double lifetime = 3.0 + static_cast<double>(seed % 8u);
        for (const double born = elapsed(); elapsed() < born + lifetime && elapsed() < seconds;) {
            for (std::size_t i = 0; i < sessions.size(); ++i) {
                sessions[i]->editorStep(hostWindows[i], gui);
            }
            while (display != nullptr && XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const double t = elapsed();
            if (t < nextSample) {
                continue;
            }
            nextSample = t + 0.25;
            const long kb = residentKb();
            peakKb = std::max(peakKb, kb);
            if (t >= 0.1 * seconds && t < 0.2 * seconds) {
                earlyPeakKb = std::max(earlyPeakKb, kb);
            }
            if (t >= 0.9 * seconds) {
                latePeakKb = std::max(latePeakKb, kb);
            }
            if (t >= nextReport) {
                nextReport += 60.0;
                std::printf("%6.0f s: rss %ld kB, %llu instances, %llu blocks, %llu parameter calls, %llu requests, "
                            "%llu editor opens\n",
                            t, kb, static_cast<unsigned long long>(instancesMade.load()),
                            static_cast<unsigned long long>(blocksProcessed.load()),
                            static_cast<unsigned long long>(parameterCalls.load()),
                            static_cast<unsigned long long>(dispatcherCalls.load()),
                            static_cast<unsigned long long>(editorOpens.load()));
                std::fflush(stdout);
            }
        }
    }
    if (display != nullptr) {
        XCloseDisplay(display);
    }
    const long growthKb = latePeakKb - earlyPeakKb;
    const bool flat = growthKb <= 16 * 1024;
    std::printf(
        "soak: %.0f s, %llu instances, %llu blocks, %llu parameter calls, %llu requests, %llu editor opens\n",
        elapsed(), static_cast<unsigned long long>(instancesMade.load()),
        static_cast<unsigned long long>(blocksProcessed.load()), static_cast<unsigned long long>(parameterCalls.load()),
        static_cast<unsigned long long>(dispatcherCalls.load()), static_cast<unsigned long long>(editorOpens.load()));
    std::printf("soak: rss at start %ld kB, peak %ld kB, second tenth's peak %ld kB, last tenth's peak %ld kB "
                "(growth %ld kB: %s)\n",
                firstKb, peakKb, earlyPeakKb, latePeakKb, growthKb, flat ? "flat" : "GROWING");
    std::printf("soak: %llu faults\n", static_cast<unsigned long long>(faults.load()));
    return faults.load() == 0 && flat ? 0 : 1;
}
