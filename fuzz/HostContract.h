// What a well-behaved host hands the plug-in, and what the plug-in must give
// back whatever the host did before: the bytes behind each request's pointer,
// buffers of exactly that size (so the address sanitizer sees one byte too
// many), and the health check every fuzz input and hostile-host case ends with.
#pragma once

#include "formats/vst2/aeffect.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace hostcontract {

// Answers the version request the entry asks first; nothing else.
inline intptr_t VST_CALL testHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

enum class PointerUse { None, TextOut, TextIn, Bytes };

struct PointerContract {
    PointerUse use;
    std::size_t bytes;  // what the host owns behind the pointer, terminator included
};

// The interface's limits: 8 for the parameter texts, 24 for a program name, 32
// for the effect name, 64 for vendor and product, 256 for an error text; the
// structures by their published sizes. A request the interface gives no
// pointer to gets a buffer of 0 bytes: the plug-in must not touch it.
inline PointerContract pointerContract(int32_t opcode)
{
    using enum PointerUse;
    switch (opcode) {
    case vst::effSetProgramName:
    case vst::effString2Parameter:
    case vst::effCanDo: return {TextIn, 0};
    case vst::effGetProgramName:
    case vst::effGetProgramNameIndexed: return {TextOut, 24};
    case vst::effGetParamLabel:
    case vst::effGetParamDisplay:
    case vst::effGetParamName: return {TextOut, 8};
    case vst::effGetEffectName: return {TextOut, 32};
    case vst::effGetVendorString:
    case vst::effGetProductString: return {TextOut, 64};
    case vst::effGetErrorText: return {TextOut, 256};
    case 70: return {TextOut, 64};  // the shell's next plug-in name
    case vst::effEditGetRect:
    case vst::effGetChunk: return {Bytes, sizeof(void*)};
    case vst::effEditDraw: return {Bytes, sizeof(vst::ERect)};
    case vst::effGetInputProperties:
    case vst::effGetOutputProperties: return {Bytes, 128};
    case vst::effGetParameterProperties: return {Bytes, 152};
    default: return {None, 0};
    }
}

// Heap bytes of exactly the requested size; any access beyond them (or into
// a 0-byte buffer) is an address-sanitizer report.
class GuardedBuffer {
public:
    explicit GuardedBuffer(std::size_t bytesIn, unsigned char fill = 0xA5)
        : bytes(bytesIn), data(new unsigned char[bytesIn])
    {
        std::memset(data.get(), fill, bytes);
    }
    void* get() { return data.get(); }
    std::size_t size() const { return bytes; }
    // A text written into the buffer ends inside it; untouched counts as fine.
    bool terminatedIfWritten(unsigned char fill = 0xA5) const
    {
        bool written = false;
        for (std::size_t i = 0; i < bytes; ++i) {
            if (data[i] == 0) {
                return true;
            }
            written = written || data[i] != fill;
        }
        return !written;
    }

private:
    std::size_t bytes;
    std::unique_ptr<unsigned char[]> data;
};

inline bool isSubnormal(float x)
{
    return std::fpclassify(x) == FP_SUBNORMAL;
}

// A clean modulator and carrier: harmonics under a syllable envelope, and a saw.
struct CleanInput {
    std::vector<float> voice, carrier;
    explicit CleanInput(int frames, double sampleRateHz = 44100.0)
        : voice(static_cast<std::size_t>(frames)), carrier(static_cast<std::size_t>(frames))
    {
        const double pi = 3.14159265358979323846;
        double phase = 0.0, saw = 0.0;
        for (std::size_t n = 0; n < voice.size(); ++n) {
            const double t = static_cast<double>(n) / sampleRateHz;
            phase += (140.0 + 40.0 * std::sin(2.0 * pi * 0.7 * t)) / sampleRateHz;
            double voiced = 0.0;
            for (int h = 1; h <= 8; ++h) {
                voiced += std::sin(2.0 * pi * h * phase) / h;
            }
            voice[n] = static_cast<float>(0.4 * (0.6 - 0.4 * std::cos(2.0 * pi * 3.0 * t)) * voiced);
            carrier[n] = static_cast<float>(saw - 0.5);
            saw += 110.0 / sampleRateHz;
            saw -= std::floor(saw);
        }
    }
};

// Empty when the plug-in is healthy: every parameter reads within 0..1, and
// once a suspend and resume have cleared the signal state, a clean block gives
// finite output through both processing entries. The settings and the rate the
// host left are kept: they are the user's, and must all be playable.
inline std::string healthProblem(vst::AEffect* effect)
{
    for (int32_t i = -1; i <= effect->numParams; ++i) {
        const float v = effect->getParameter(effect, i);
        if (!(v >= 0.0f && v <= 1.0f)) {
            return "getParameter(" + std::to_string(i) + ") = " + std::to_string(v);
        }
    }
    effect->dispatcher(effect, vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    static const CleanInput clean(512);
    std::vector<float> left(clean.voice.size()), right(clean.voice.size());
    float* inputs[2] = {const_cast<float*>(clean.voice.data()), const_cast<float*>(clean.carrier.data())};
    float* outputs[2] = {left.data(), right.data()};
    const int32_t frames = static_cast<int32_t>(clean.voice.size());
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            effect->processReplacing(effect, inputs, outputs, frames);
        } else {
            effect->process(effect, inputs, outputs, frames);
        }
        for (std::size_t n = 0; n < left.size(); ++n) {
            if (!std::isfinite(left[n]) || !std::isfinite(right[n])) {
                return std::string(pass == 0 ? "processReplacing" : "process") + ": non-finite output at frame " +
                       std::to_string(n);
            }
        }
    }
    return {};
}

}  // namespace hostcontract
