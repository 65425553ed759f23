#include "tests/vst3/Renders.h"

#include "core/Parameters.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace vst3test {

const std::vector<Setting> kSettings = {{2, 0}, {24, 50}, {52, 100}, {73, -40}, {105, 95}, {119, 60}};

// A voice-like modulator (harmonics of a gliding pitch under a syllable
// envelope, and a little noise) and a sawtooth-chord carrier: every band has
// something to follow and something to shape.
Signal makeSignal(double rateHz, int32_t frames)
{
    Signal s;
    s.voice.resize(static_cast<std::size_t>(frames));
    s.carrier.resize(static_cast<std::size_t>(frames));
    uint32_t noise = 12345;
    double phase = 0.0;
    double saw[3] = {0.0, 0.0, 0.0};
    const double chordHz[3] = {130.81, 164.81, 196.0};
    for (int32_t n = 0; n < frames; ++n) {
        const double t = n / rateHz;
        const double pitch = 140.0 + 40.0 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
        phase += pitch / rateHz;
        double v = 0.0;
        for (int h = 1; h <= 12; ++h) {
            v += std::sin(2.0 * std::numbers::pi * h * phase) / h;
        }
        const double syllable = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * 3.0 * t);
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.05;
        s.voice[static_cast<std::size_t>(n)] = static_cast<float>(0.3 * syllable * v + hiss);
        double c = 0.0;
        for (int k = 0; k < 3; ++k) {
            saw[k] += chordHz[k] / rateHz;
            saw[k] -= std::floor(saw[k]);
            c += 2.0 * saw[k] - 1.0;
        }
        s.carrier[static_cast<std::size_t>(n)] = static_cast<float>(0.2 * c);
    }
    return s;
}

double normalized(int32_t index, int32_t setting)
{
    return core::normalizedFromSetting(core::addressOf(index).group, setting);
}

int64_t firstDifference(const Stereo& a, const Stereo& b)
{
    if (a.left.size() != b.left.size()) {
        return 0;
    }
    for (std::size_t n = 0; n < a.left.size(); ++n) {
        if (std::memcmp(&a.left[n], &b.left[n], sizeof(float)) != 0 ||
            std::memcmp(&a.right[n], &b.right[n], sizeof(float)) != 0) {
            return static_cast<int64_t>(n);
        }
    }
    return -1;
}

bool allFinite(const Stereo& s)
{
    for (std::size_t n = 0; n < s.left.size(); ++n) {
        if (!std::isfinite(s.left[n]) || !std::isfinite(s.right[n])) {
            return false;
        }
    }
    return true;
}

bool anySound(const Stereo& s)
{
    for (float x : s.left) {
        if (x != 0.0f) {
            return true;
        }
    }
    return false;
}

Stereo renderVst2(const Vst2Module& module, double rateHz, const Signal& in, const std::vector<Setting>& settings,
                  const std::vector<Change>& changes, int32_t block)
{
    const auto frames = static_cast<int32_t>(in.voice.size());
    Stereo out{std::vector<float>(in.voice.size()), std::vector<float>(in.voice.size())};
    vst::AEffect* e = module.create();
    if (e == nullptr) {
        return {};
    }
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rateHz));
    e->dispatcher(e, vst::effSetBlockSize, 0, block, nullptr, 0.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    for (const Setting& s : settings) {
        e->setParameter(e, s.index, core::valueFromSetting(core::addressOf(s.index).group, s.setting));
    }
    std::size_t next = 0;
    for (int32_t at = 0; at < frames;) {
        while (next < changes.size() && changes[next].frame <= at) {
            const Change& c = changes[next++];
            e->setParameter(e, c.index, core::valueFromSetting(core::addressOf(c.index).group, c.setting));
        }
        int32_t end = std::min(frames, at + block);
        if (next < changes.size()) {
            end = std::min(end, changes[next].frame);
        }
        float* ins[2] = {const_cast<float*>(in.voice.data()) + at, const_cast<float*>(in.carrier.data()) + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        e->processReplacing(e, ins, outs, end - at);
        at = end;
    }
    e->dispatcher(e, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
    return out;
}

}  // namespace vst3test
