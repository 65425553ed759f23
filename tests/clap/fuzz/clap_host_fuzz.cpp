// Fuzzes the CLAP face through its entry as a host that keeps no rule: each
// input is a program of calls on one instance (activations at any rate and
// block range, processing in any state with any buffers and any event bytes,
// flushes, port configurations, parameter values and texts of any id and
// bits, state loads of any bytes, editor calls without a window) in any order.
// Nothing may crash or trip a sanitizer, every rendered sample is finite and
// every setting stays a step inside its range.
#include "formats/clap/ClapInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" const clap::PluginEntry clap_entry;

namespace {

// Reads the input front to back; past its end every read is 0.
struct Bytes {
    const uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t u8() { return at < size ? data[at++] : 0; }
    uint32_t u32()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(u8()) << (8 * i);
        }
        return v;
    }
    double f64()
    {
        uint64_t bits = static_cast<uint64_t>(u32()) | (static_cast<uint64_t>(u32()) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof(d));
        return d;
    }
};

const void* noExtension(const clap::Host*, const char*)
{
    return nullptr;
}
void nothing(const clap::Host*) {}
const clap::Host kHost = {clap::kVersion, nullptr, "fuzz", "", "", "1", noExtension, nothing, nothing, nothing};

// Input events from fuzz bytes: each event's bytes as the host stores them.
struct Events {
    std::vector<std::vector<uint8_t>> events;
    clap::InputEvents list{this, size, get};
    static uint32_t size(const clap::InputEvents* l)
    {
        return static_cast<uint32_t>(static_cast<const Events*>(l->ctx)->events.size());
    }
    static const clap::EventHeader* get(const clap::InputEvents* l, uint32_t i)
    {
        const auto& e = static_cast<const Events*>(l->ctx)->events;
        return i < e.size() ? reinterpret_cast<const clap::EventHeader*>(e[i].data()) : nullptr;
    }
    void read(Bytes& in)
    {
        events.clear();
        const uint32_t count = in.u8() % 16;
        for (uint32_t k = 0; k < count; ++k) {
            clap::ParamValueEvent e{};
            e.header.size = in.u8() % 2 == 0 ? sizeof(e) : in.u8();
            e.header.time = in.u8() % 4 == 0 ? in.u32() : in.u8();
            e.header.spaceId = in.u8() % 8 == 0 ? in.u8() : 0;
            e.header.type = in.u8() % 12;
            e.paramId = in.u8() % 4 == 0 ? in.u32() : in.u8() % 128;
            e.value = in.u8() % 2 == 0 ? static_cast<double>(static_cast<int8_t>(in.u8())) : in.f64();
            std::vector<uint8_t> bytes(std::max<std::size_t>(sizeof(e), e.header.size));
            std::memcpy(bytes.data(), &e, sizeof(e));
            events.push_back(std::move(bytes));
        }
    }
};

bool pushNothing(const clap::OutputEvents*, const clap::EventHeader*)
{
    return false;
}
bool pushAny(const clap::OutputEvents*, const clap::EventHeader* e)
{
    return e != nullptr && e->size >= sizeof(clap::EventHeader);
}

struct Stream {
    std::vector<uint8_t> bytes;
    std::size_t at = 0;
    std::size_t chunk = 1;
    clap::InputStream in{this, read};
    static int64_t read(const clap::InputStream* s, void* buffer, uint64_t size)
    {
        auto& self = *static_cast<Stream*>(s->ctx);
        const std::size_t n =
            std::min<std::size_t>({static_cast<std::size_t>(size), self.chunk, self.bytes.size() - self.at});
        if (n > 0) {
            std::memcpy(buffer, self.bytes.data() + self.at, n);
        }
        self.at += n;
        return static_cast<int64_t>(n);
    }
};

void broken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool initialised = clap_entry.init("/fuzz/vocoder.clap");
    (void)initialised;
    const auto* factory = static_cast<const clap::PluginFactory*>(clap_entry.getFactory(clap::kPluginFactoryId));
    const clap::Plugin* p = factory->createPlugin(factory, &kHost, "channel-vocoder.vocoder");
    if (p == nullptr || !p->init(p)) {
        broken("no plug-in");
    }
    const auto* params = static_cast<const clap::PluginParams*>(p->getExtension(p, clap::kExtParams));
    const auto* state = static_cast<const clap::PluginState*>(p->getExtension(p, clap::kExtState));
    const auto* ports = static_cast<const clap::PluginAudioPorts*>(p->getExtension(p, clap::kExtAudioPorts));
    const auto* configs =
        static_cast<const clap::PluginAudioPortsConfig*>(p->getExtension(p, clap::kExtAudioPortsConfig));
    const auto* gui = static_cast<const clap::PluginGui*>(p->getExtension(p, clap::kExtGui));

    Bytes in{data, size};
    Events events;
    constexpr uint32_t kMaxFrames = 512;
    std::vector<float> buffers[4];
    for (auto& b : buffers) {
        b.assign(kMaxFrames, 0.0f);
    }
    for (int step = 0; step < 64 && !in.done(); ++step) {
        switch (in.u8() % 14) {
        case 0: {
            const double rate = in.u8() % 2 == 0 ? 8000.0 + 1000.0 * in.u8() : in.f64();
            // Any range up to the buffers' length: within its activation a host
            // keeps its word on the buffers, and beyond it the plug-in must refuse.
            p->activate(p, rate, in.u8(), in.u8() % 2 == 0 ? kMaxFrames : in.u32() % (kMaxFrames + 1));
            break;
        }
        case 1: p->deactivate(p); break;
        case 2: p->startProcessing(p); break;
        case 3: p->stopProcessing(p); break;
        case 4: p->reset(p); break;
        case 5:
        case 6: {
            events.read(in);
            const uint32_t frames = in.u8() % 4 == 0 ? in.u32() : in.u8() * 2u;
            for (uint32_t i = 0; i < kMaxFrames; ++i) {
                buffers[0][i] = static_cast<float>(static_cast<int8_t>(in.u8())) / 64.0f;
                buffers[1][i] = static_cast<float>(i % 50) / 50.0f - 0.5f;
                if (i % 64 == 63) {
                    buffers[0][i] = in.u8() % 2 == 0 ? INFINITY : NAN;
                }
            }
            float* mono[2] = {buffers[0].data(), buffers[1].data()};
            float* out[2] = {buffers[2].data(), buffers[3].data()};
            clap::AudioBuffer inputs[2] = {{&mono[0], nullptr, in.u8() % 3u, 0, 0}, {&mono[1], nullptr, 1, 0, 0}};
            clap::AudioBuffer output = {out, nullptr, 2u - in.u8() % 2u, 0, 0};
            clap::OutputEvents outEvents{nullptr, in.u8() % 2 == 0 ? pushAny : pushNothing};
            clap::Process process{};
            process.framesCount = frames;
            process.audioInputs = inputs;
            process.audioInputsCount = in.u8() % 3;
            process.audioOutputs = in.u8() % 8 == 0 ? nullptr : &output;
            process.audioOutputsCount = in.u8() % 2;
            process.inEvents = in.u8() % 8 == 0 ? nullptr : &events.list;
            process.outEvents = &outEvents;
            for (auto& b : out) {
                std::fill(b, b + kMaxFrames, 0.0f);
            }
            if (p->process(p, &process) == clap::ProcessContinue && process.audioOutputs != nullptr &&
                process.audioOutputsCount == 1 && output.channelCount == 2) {
                for (uint32_t i = 0; i < std::min(frames, kMaxFrames); ++i) {
                    if (!std::isfinite(buffers[2][i]) || !std::isfinite(buffers[3][i])) {
                        broken("a rendered sample is not finite");
                    }
                }
            }
            break;
        }
        case 7: {
            events.read(in);
            clap::OutputEvents outEvents{nullptr, pushAny};
            params->flush(p, &events.list, in.u8() % 4 == 0 ? nullptr : &outEvents);
            break;
        }
        case 8: {
            Stream stream;
            stream.bytes.resize(in.u8() % 2 == 0 ? 532 : in.u8() * 3u);
            for (uint8_t& b : stream.bytes) {
                b = in.u8();
            }
            stream.chunk = 1 + in.u8();
            state->load(p, &stream.in);
            break;
        }
        case 9: {
            const clap::Id id = in.u8() % 4 == 0 ? in.u32() : in.u8() % 128;
            char text[64];
            const uint32_t capacity = in.u8() % sizeof(text);
            double value = 0.0;
            params->valueToText(p, id, in.f64(), text, capacity);
            char typed[16];
            for (char& c : typed) {
                c = static_cast<char>(in.u8() % 96 + 32);
            }
            typed[sizeof(typed) - 1] = '\0';
            params->textToValue(p, id, typed, &value);
            params->getValue(p, id, &value);
            clap::ParamInfo info;
            params->getInfo(p, id, &info);
            break;
        }
        case 10: configs->select(p, in.u8() % 4); break;
        case 11: {
            clap::AudioPortInfo info;
            ports->get(p, in.u8() % 4, in.u8() % 2 == 0, &info);
            break;
        }
        case 12: {
            uint32_t w = 0, h = 0;
            gui->getSize(p, &w, &h);
            gui->setScale(p, in.f64());
            gui->show(p);
            gui->hide(p);
            break;
        }
        default: p->onMainThread(p); break;
        }
    }
    // Every setting a step inside its range, whatever came before.
    const double lowest[5] = {0, 0, 0, -50, 0};
    const double highest[5] = {1, 200, 200, 50, 100};
    for (clap::Id id = 0; id < 120; ++id) {
        double v = 0.0;
        const int group = static_cast<int>(id / 24);
        if (!params->getValue(p, id, &v) || !(v >= lowest[group] && v <= highest[group]) || v != std::floor(v)) {
            broken("a setting outside its range");
        }
    }
    p->destroy(p);
    return 0;
}
