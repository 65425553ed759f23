#include "tests/clap/ClapRender.h"

#include <algorithm>
#include <cstring>

namespace claptest {
namespace {

constexpr uint32_t kGuardFrames = 16;
constexpr uint32_t kGuardBits = 0x7fa5a5a5;  // a signalling NaN no plug-in writes by chance

float guard()
{
    float f;
    std::memcpy(&f, &kGuardBits, sizeof(f));
    return f;
}

bool guarded(const std::vector<float>& buffer, std::size_t from)
{
    for (std::size_t i = from; i < buffer.size(); ++i) {
        uint32_t bits;
        std::memcpy(&bits, &buffer[i], sizeof(bits));
        if (bits != kGuardBits) {
            return false;
        }
    }
    return true;
}

bool edgeChange(const Change& c)
{
    return c.kind != Change::Parameter || c.delivery == Change::Flush;
}

}  // namespace

Rendered renderClap(const clap::PluginEntry& entry, TestHost& host, const ClapCase& c, Layout layout)
{
    Rendered r;
    const auto frames = static_cast<std::size_t>(c.frames);
    r.left.assign(frames, 0.0f);
    r.right.assign(frames, 0.0f);
    Instance in = Instance::create(entry, host);
    if (!in) {
        r.fault = "plug-in not created";
        return r;
    }
    const clap::Plugin* p = in.plugin;
    if (!in.configs->select(p, static_cast<clap::Id>(layout))) {
        r.fault = "layout not selected";
        in.destroy();
        return r;
    }
    const uint32_t largest = largestBlock(c);
    bool ok = p->activate(p, c.sampleRateHz, 1, largest);
    host.audio().run([&] { ok = ok && p->startProcessing(p); });
    if (!ok) {
        r.fault = "not activated";
        in.destroy();
        return r;
    }

    const render::RenderInput input = inputOf(c);
    const std::size_t span = largest + kGuardFrames;
    std::vector<float> modulator(span), carrier(span), left(span), right(span);
    std::vector<float> stereoIn[2] = {std::vector<float>(span), std::vector<float>(span)};
    OutputList out;
    EventList events;

    std::size_t next = 0;
    std::size_t blockIndex = 0;
    uint32_t position = 0;
    const auto total = static_cast<uint32_t>(c.frames);
    while (position < total && r.fault.empty()) {
        // Changes that need a block edge, at or before this frame.
        while (next < c.changes.size() && c.changes[next].frame <= static_cast<int32_t>(position) &&
               edgeChange(c.changes[next])) {
            const Change& change = c.changes[next];
            if (change.kind == Change::Reset) {
                host.audio().run([&] { p->reset(p); });
                ++next;
            } else if (change.kind == Change::SampleRate) {
                host.audio().run([&] { p->stopProcessing(p); });
                p->deactivate(p);
                ok = p->activate(p, change.value, 1, largest);
                host.audio().run([&] { ok = ok && p->startProcessing(p); });
                if (!ok) {
                    r.fault = "not activated again at the new rate";
                }
                ++next;
            } else {
                // Every flushed change of this frame in one flush, processing stopped.
                events.clear();
                for (; next < c.changes.size() && c.changes[next].frame == change.frame &&
                       c.changes[next].kind == Change::Parameter && c.changes[next].delivery == Change::Flush;
                     ++next) {
                    events.value(0, c.changes[next].paramId, c.changes[next].value);
                }
                host.audio().run([&] {
                    p->stopProcessing(p);
                    in.params->flush(p, events.list(), out.list());
                    p->startProcessing(p);
                });
            }
        }
        const auto want = static_cast<uint32_t>(c.blockSizes[blockIndex++ % c.blockSizes.size()]);
        uint32_t end = std::min(position + want, total);
        events.clear();
        std::size_t scan = next;
        for (; scan < c.changes.size(); ++scan) {
            const Change& change = c.changes[scan];
            if (static_cast<uint32_t>(change.frame) >= end) {
                break;
            }
            if (edgeChange(change)) {
                if (static_cast<uint32_t>(change.frame) > position) {
                    end = static_cast<uint32_t>(change.frame);  // the block ends where it falls
                }
                break;
            }
        }
        for (; next < scan && static_cast<uint32_t>(c.changes[next].frame) < end; ++next) {
            const Change& change = c.changes[next];
            events.value(static_cast<uint32_t>(change.frame) - position, change.paramId, change.value);
        }
        const uint32_t n = end - position;
        for (std::size_t i = 0; i < span; ++i) {
            const bool inside = i < n;
            modulator[i] = inside ? input.modulator[position + i] : guard();
            carrier[i] = inside ? input.carrier[position + i] : guard();
            stereoIn[0][i] = modulator[i];
            stereoIn[1][i] = carrier[i];
            left[i] = inside ? 1.0e30f : guard();
            right[i] = inside ? -1.0e30f : guard();
        }
        const std::vector<float> modulatorBefore = modulator;
        const std::vector<float> carrierBefore = carrier;
        float* monoData[2] = {modulator.data(), carrier.data()};
        float* stereoData[2] = {stereoIn[0].data(), stereoIn[1].data()};
        float* outData[2] = {left.data(), right.data()};
        clap::AudioBuffer inputs[2] = {};
        uint32_t inputCount = 0;
        if (layout == Layout::Sidechain) {
            inputs[0] = {&monoData[0], nullptr, 1, 0, 0};
            inputs[1] = {&monoData[1], nullptr, 1, 0, 0};
            inputCount = 2;
        } else {
            inputs[0] = {stereoData, nullptr, 2, 0, 0};
            inputCount = 1;
        }
        clap::AudioBuffer output = {outData, nullptr, 2, 0, 0};
        clap::Process process{};
        process.steadyTime = position;
        process.framesCount = n;
        process.audioInputs = inputs;
        process.audioOutputs = &output;
        process.audioInputsCount = inputCount;
        process.audioOutputsCount = 1;
        process.inEvents = events.list();
        process.outEvents = out.list();
        int32_t status = clap::ProcessError;
        host.audio().run([&] { status = p->process(p, &process); });
        if (status != clap::ProcessContinue) {
            r.fault = "process returned " + std::to_string(status) + " at frame " + std::to_string(position);
        }
        if (!guarded(left, n) || !guarded(right, n)) {
            r.fault = "wrote past the block at frame " + std::to_string(position);
        }
        if (std::memcmp(modulator.data(), modulatorBefore.data(), span * sizeof(float)) != 0 ||
            std::memcmp(carrier.data(), carrierBefore.data(), span * sizeof(float)) != 0 ||
            std::memcmp(stereoIn[0].data(), modulatorBefore.data(), span * sizeof(float)) != 0 ||
            std::memcmp(stereoIn[1].data(), carrierBefore.data(), span * sizeof(float)) != 0) {
            r.fault = "changed its input in the block at frame " + std::to_string(position);
        }
        std::copy_n(left.begin(), n, r.left.begin() + position);
        std::copy_n(right.begin(), n, r.right.begin() + position);
        position = end;
    }
    host.audio().run([&] { p->stopProcessing(p); });
    p->deactivate(p);
    r.eventsSent = static_cast<int>(out.sent.size());
    in.destroy();
    return r;
}

}  // namespace claptest
