// Fuzzes the plug-in the way a host reaches it: through the module's entry and
// the descriptor's five functions, with any sequence of requests, parameter
// values, sample rates, block sizes and samples. Each input creates one
// instance and closes it. Beyond the sanitizers, it checks that getParameter
// stays within 0..1, that texts written end inside the interface's limits,
// that an editor rectangle is sane, and that after any sequence a clean block
// gives finite output once a suspend and resume have cleared the signal state.
#include "fuzz/HostContract.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>

extern "C" vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host);

namespace {

using hostcontract::GuardedBuffer;
using hostcontract::PointerUse;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kSpecialFloats[] = {
    0.0f,
    -0.0f,
    1.0f,
    -1.0f,
    0.5f,
    2.0f,
    FLT_MAX,
    -FLT_MAX,
    FLT_MIN,
    -FLT_MIN,
    1.0e-45f,
    -1.0e-45f,
    1.0e-40f,
    kInf,
    -kInf,
    std::numeric_limits<float>::quiet_NaN(),
    -std::numeric_limits<float>::quiet_NaN(),
    0.999999f,
    1.000001f,
    1.0e30f,
    -1.0e30f,
    0.005f,
    0.995f,
};
const float kRates[] = {
    8000.0f,   11025.0f, 22050.0f, 44100.0f,  48000.0f, 96000.0f, 192000.0f, 384000.0f,
    44123.45f, 1.0f,     0.0f,     -44100.0f, 1.0e9f,   1.0e-30f, kInf,      std::numeric_limits<float>::quiet_NaN()};
const int32_t kSpecialInts[] = {0, 1, -1, 119, 120, 121, 200, INT_MIN, INT_MAX, 255, 256, 65535, -65536};

float pickFloat(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return in.PickValueInArray(kSpecialFloats);
    case 1: return in.ConsumeFloatingPointInRange(-0.25f, 1.25f);
    default: {
        const uint32_t bits = in.ConsumeIntegral<uint32_t>();
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }
    }
}

int32_t pickInt(FuzzedDataProvider& in, int32_t low, int32_t high)
{
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return in.PickValueInArray(kSpecialInts);
    case 1: return in.ConsumeIntegralInRange(low, high);
    default: return in.ConsumeIntegral<int32_t>();
    }
}

// Requests 0..80 mostly, sometimes any number; never effEditOpen, whose
// pointer must be a real window of the host's.
int32_t pickOpcode(FuzzedDataProvider& in)
{
    int32_t opcode = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 80) : in.ConsumeIntegral<int32_t>();
    if (opcode == vst::effEditOpen) {
        opcode = vst::effEditIdle;
    }
    return opcode;
}

// One dispatcher request; false when it closed the instance.
bool dispatch(vst::AEffect* effect, FuzzedDataProvider& in)
{
    const int32_t opcode = pickOpcode(in);
    const int32_t index = pickInt(in, -2, 130);
    intptr_t value = in.ConsumeBool() ? pickInt(in, -2, 130) : in.ConsumeIntegral<intptr_t>();
    const float opt = in.ConsumeBool() ? in.PickValueInArray(kRates) : pickFloat(in);
    const hostcontract::PointerContract contract = hostcontract::pointerContract(opcode);

    std::unique_ptr<GuardedBuffer> buffer;
    if (in.ConsumeIntegralInRange(0, 7) != 0) {
        if (contract.use == PointerUse::TextIn) {
            // A terminated text of any length, as the host owns it.
            const std::string text = in.ConsumeRandomLengthString(80);
            buffer = std::make_unique<GuardedBuffer>(text.size() + 1, 0);
            std::memcpy(buffer->get(), text.data(), text.size());
        } else {
            buffer = std::make_unique<GuardedBuffer>(contract.bytes);
        }
    }
    void* ptr = buffer ? buffer->get() : nullptr;

    if (opcode == vst::effClose) {
        effect->dispatcher(effect, opcode, index, value, ptr, opt);
        return false;
    }
    const intptr_t answer = effect->dispatcher(effect, opcode, index, value, ptr, opt);

    if (buffer && contract.use == PointerUse::TextOut && !buffer->terminatedIfWritten()) {
        fail("opcode " + std::to_string(opcode) + " wrote an unterminated text");
    }
    if (buffer && opcode == vst::effEditGetRect && answer != 0) {
        const vst::ERect* rect = nullptr;
        std::memcpy(&rect, buffer->get(), sizeof(rect));
        if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) {
            fail("effEditGetRect answered 1 without a usable rectangle");
        }
    }
    return true;
}

// A block of size 0, negative, or 1..4096 with buffers of exactly that size,
// samples from the input (special values, raw bit patterns, plain audio),
// null buffers or buffers shared in place; through either processing entry.
void processBlock(vst::AEffect* effect, FuzzedDataProvider& in, int32_t& framesLeft)
{
    int32_t frames;
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: frames = in.ConsumeIntegralInRange(-3, 0); break;
    case 1: frames = in.ConsumeIntegral<int32_t>() | INT_MIN; break;
    case 2: frames = in.ConsumeIntegralInRange(1, 64); break;
    default: frames = in.ConsumeIntegralInRange(1, 4096); break;
    }
    const std::size_t n = frames > 0 ? static_cast<std::size_t>(std::min(frames, framesLeft)) : 0;
    if (frames > 0) {
        frames = static_cast<int32_t>(n);
        framesLeft -= frames;
    }
    std::vector<std::unique_ptr<float[]>> channels;
    for (int c = 0; c < 4; ++c) {
        channels.emplace_back(new float[n]);
    }
    const int fillMode = in.ConsumeIntegralInRange(0, 3);
    for (int c = 0; c < 4; ++c) {
        for (std::size_t i = 0; i < n; ++i) {
            float s = 0.0f;
            if (fillMode == 1) {
                s = in.PickValueInArray(kSpecialFloats);
            } else if (fillMode == 2) {
                s = pickFloat(in);
            } else if (fillMode == 3) {
                s = static_cast<float>(static_cast<int32_t>(i * 2654435761u) >> 8) * 1.0e-7f;
            }
            channels[static_cast<std::size_t>(c)][i] = s;
        }
    }
    float* inputs[2] = {channels[0].get(), channels[1].get()};
    float* outputs[2] = {channels[2].get(), channels[3].get()};
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: inputs[in.ConsumeIntegralInRange(0, 1)] = nullptr; break;
    case 1: outputs[in.ConsumeIntegralInRange(0, 1)] = nullptr; break;
    case 2:
        // In place, as hosts often process: outputs over the inputs, or one buffer for all.
        outputs[0] = inputs[0];
        outputs[1] = in.ConsumeBool() ? inputs[1] : inputs[0];
        break;
    default: break;
    }
    const bool nullArrays = in.ConsumeIntegralInRange(0, 15) == 0;
    if (in.ConsumeBool()) {
        effect->processReplacing(effect, nullArrays ? nullptr : inputs, outputs, frames);
    } else {
        effect->process(effect, inputs, nullArrays ? nullptr : outputs, frames);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    vst::AEffect* effect = VSTPluginMain(hostcontract::testHost);
    if (effect == nullptr || effect->magic != vst::kEffectMagic) {
        fail("the entry gave no descriptor");
    }
    int32_t framesLeft = 32768;  // keeps one input fast
    bool open = true;
    for (int step = 0; open && step < 256 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1: open = dispatch(effect, in); break;
        case 2: effect->setParameter(effect, pickInt(in, -2, 130), pickFloat(in)); break;
        case 3: {
            const int32_t index = pickInt(in, -2, 130);
            const float v = effect->getParameter(effect, index);
            if (!(v >= 0.0f && v <= 1.0f)) {
                fail("getParameter(" + std::to_string(index) + ") = " + std::to_string(v));
            }
            break;
        }
        case 4:
        case 5: processBlock(effect, in, framesLeft); break;
        case 6:
            effect->dispatcher(effect, vst::effSetSampleRate, 0, 0, nullptr,
                               in.ConsumeBool() ? in.PickValueInArray(kRates) : pickFloat(in));
            break;
        default:
            effect->dispatcher(effect, vst::effMainsChanged, 0, in.ConsumeIntegralInRange(0, 1), nullptr, 0.0f);
            break;
        }
    }
    if (open) {
        const std::string problem = hostcontract::healthProblem(effect);
        if (!problem.empty()) {
            fail(problem);
        }
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
    }
    return 0;
}
