// libFuzzer target: whatever an LV2 host can do to the DSP module through its
// descriptor, in any order. The input is a program of operations: instantiate
// at any rate (any double bits, null or odd feature arrays), connect any port
// index to a buffer of exactly the block's size, to a control slot, to the
// same buffer as another port or to nothing, store any float bits in control
// slots and samples, run any number of frames up to the buffers' size,
// activate, deactivate. After each run every connected output sample is
// finite; the sanitizers watch every access.
#include "formats/lv2/Lv2Ports.h"
#include "formats/lv2/lv2_abi.h"

#include "core/Parameters.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" const lv2::Descriptor* lv2_descriptor(uint32_t index);

namespace {

[[noreturn]] void broken(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

class Program {
public:
    Program(const uint8_t* d, size_t n) : data(d), size(n) {}
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w = w << 8 | byte();
        }
        return w;
    }
    float anyFloat()
    {
        const uint32_t w = word();
        float f;
        std::memcpy(&f, &w, sizeof(f));
        return f;
    }
    double anyDouble()
    {
        const uint64_t w = static_cast<uint64_t>(word()) << 32 | word();
        double x;
        std::memcpy(&x, &w, sizeof(x));
        return x;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr uint32_t kMostFrames = 2048;

struct Host {
    const lv2::Descriptor* d = lv2_descriptor(0);
    lv2::Handle h = nullptr;
    // Each audio port's own buffer, exactly kMostFrames long.
    std::vector<float> audio[lv2face::kFirstControlPort];
    std::vector<float> controls = std::vector<float>(core::kNumParams);
    // Where each audio port points now (null: unconnected).
    float* connected[lv2face::kFirstControlPort] = {};

    Host()
    {
        for (auto& a : audio) {
            a.assign(kMostFrames, 0.0f);
        }
    }
    ~Host() { drop(); }
    void drop()
    {
        if (h != nullptr) {
            d->cleanup(h);
            h = nullptr;
        }
    }
    void instantiate(double rateHz, uint8_t featureKind)
    {
        drop();
        static lv2::Feature noUri{nullptr, nullptr};
        static lv2::Feature unknown{"urn:unknown", nullptr};
        static const lv2::Feature* const odd[] = {&noUri, &unknown, nullptr};
        static const lv2::Feature* const none[] = {nullptr};
        const lv2::Feature* const* features = featureKind % 3 == 0 ? nullptr : featureKind % 3 == 1 ? none : odd;
        h = d->instantiate(d, rateHz, "/nowhere/", features);
        if (h == nullptr) {
            broken("instantiate refused");
        }
        for (auto*& c : connected) {
            c = nullptr;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Program p(data, size);
    Host host;
    if (host.d == nullptr || lv2_descriptor(1) != nullptr) {
        broken("descriptor");
    }
    host.instantiate(p.byte() % 2 == 0 ? 44100.0 : p.anyDouble(), p.byte());
    for (int op = 0; op < 256 && !p.done(); ++op) {
        switch (p.byte() % 8) {
        case 0: host.controls[p.byte() % core::kNumParams] = p.anyFloat(); break;
        case 1: {
            // Any port index; the buffer the host chooses for it.
            const uint32_t port = p.byte() % 2 == 0 ? p.byte() % (lv2face::kPortCount + 1) : p.word();
            const uint8_t choice = p.byte() % 4;
            void* where = nullptr;
            if (port < lv2face::kFirstControlPort) {
                float* own = host.audio[port].data();
                float* shared = host.audio[p.byte() % lv2face::kFirstControlPort].data();
                where = choice == 0 ? nullptr : choice == 1 ? shared : own;
                host.connected[port] = static_cast<float*>(where);
            } else if (lv2face::isControlPort(port)) {
                where = choice == 0 ? nullptr : &host.controls[static_cast<size_t>(lv2face::parameterOfPort(port))];
            } else {
                where = choice == 0 ? nullptr : host.audio[0].data();
            }
            host.d->connectPort(host.h, port, where);
            break;
        }
        case 2:
            for (int k = p.byte() % 16; k >= 0; --k) {
                host.audio[p.byte() % 2][p.word() % kMostFrames] = p.anyFloat();
            }
            break;
        case 3: host.d->activate(host.h); break;
        case 4: host.d->deactivate(host.h); break;
        case 5: host.instantiate(p.anyDouble(), p.byte()); break;
        default: {
            const uint32_t frames = (static_cast<uint32_t>(p.byte()) << 8 | p.byte()) % (kMostFrames + 1);
            // Outputs start clean, so what is read below was written by this run.
            for (uint32_t port : {lv2face::kLeftPort, lv2face::kRightPort}) {
                if (host.connected[port] != nullptr && host.connected[port] == host.audio[port].data()) {
                    std::fill(host.audio[port].begin(), host.audio[port].end(), 0.0f);
                }
            }
            host.d->run(host.h, frames);
            for (uint32_t port : {lv2face::kLeftPort, lv2face::kRightPort}) {
                const float* out = host.connected[port];
                for (uint32_t n = 0; out != nullptr && n < frames; ++n) {
                    if (!std::isfinite(out[n])) {
                        broken("output " + std::to_string(port) + " frame " + std::to_string(n) + " not finite");
                    }
                }
            }
            break;
        }
        }
    }
    return 0;
}
