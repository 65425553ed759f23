// What a careless or hostile host can do through the descriptor: requests in
// odd orders, texts into buffers of exactly the interface's limits, parameter
// indices and values outside every range. After each: no crash, finite
// output, getParameter within 0..1, and no byte written past a limit.
#include "fuzz/HostContract.h"

#include "formats/vst2/VocoderPlugin.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using hostcontract::CleanInput;

// An instance as a host holds it: only the descriptor.
struct Instance {
    vst::AEffect* effect = (new vst::VocoderPlugin(hostcontract::testHost))->getAeffect();

    ~Instance()
    {
        if (effect != nullptr) {
            effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
        }
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    // Processes a clean block of frames; true if every output sample is finite.
    bool processIsFinite(int32_t frames, bool replacing = true)
    {
        const CleanInput in(frames);
        std::vector<float> left(in.voice.size()), right(in.voice.size());
        float* inputs[2] = {const_cast<float*>(in.voice.data()), const_cast<float*>(in.carrier.data())};
        float* outputs[2] = {left.data(), right.data()};
        if (replacing) {
            effect->processReplacing(effect, inputs, outputs, frames);
        } else {
            effect->process(effect, inputs, outputs, frames);
        }
        for (std::size_t n = 0; n < left.size(); ++n) {
            if (!std::isfinite(left[n]) || !std::isfinite(right[n])) {
                return false;
            }
        }
        return true;
    }
};

struct CallOrder {
    const char* name;
    std::function<void(Instance&)> steps;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const CallOrder kCallOrders[] = {
    {"processing before effOpen, a rate or a resume",
     [](Instance& i) {
         EXPECT_TRUE(i.processIsFinite(512));
         EXPECT_TRUE(i.processIsFinite(512, false));
     }},
    {"effOpen twice",
     [](Instance& i) {
         i.dispatch(vst::effOpen);
         i.dispatch(vst::effOpen);
         EXPECT_TRUE(i.processIsFinite(256));
     }},
    {"effSetSampleRate while resumed, between blocks",
     [](Instance& i) {
         i.dispatch(vst::effMainsChanged, 0, 1);
         for (float rate : {44100.0f, 96000.0f, 8000.0f, 384000.0f, 11025.0f}) {
             i.dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
             EXPECT_TRUE(i.processIsFinite(300)) << rate;
         }
     }},
    {"unusable rates while resumed: 0, negative, NaN, infinity, 1 Hz, 1e9 Hz",
     [](Instance& i) {
         i.dispatch(vst::effMainsChanged, 0, 1);
         for (float rate : {0.0f, -48000.0f, kNaN, kInf, -kInf, 1.0f, 1.0e9f, 1.0e-40f}) {
             i.dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
             EXPECT_TRUE(i.processIsFinite(300)) << rate;
             i.dispatch(vst::effSetBlockSizeAndSampleRate, 0, -5, nullptr, rate);
             EXPECT_TRUE(i.processIsFinite(300)) << rate;
         }
     }},
    {"suspend twice, resume twice, effMainsChanged with any value",
     [](Instance& i) {
         for (intptr_t v : {intptr_t{0}, intptr_t{0}, intptr_t{1}, intptr_t{1}, intptr_t{7}, intptr_t{-1}}) {
             i.dispatch(vst::effMainsChanged, 0, v);
             EXPECT_TRUE(i.processIsFinite(64));
         }
     }},
    {"blocks larger than the announced block size, and announced sizes 0 and negative",
     [](Instance& i) {
         for (intptr_t size : {intptr_t{64}, intptr_t{0}, intptr_t{-1}, intptr_t{INT_MIN}}) {
             i.dispatch(vst::effSetBlockSize, 0, size);
             EXPECT_TRUE(i.processIsFinite(4096));
         }
     }},
    {"effEditGetRect before effOpen",
     [](Instance& i) {
         vst::ERect* rect = nullptr;
         ASSERT_EQ(i.dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
         ASSERT_NE(rect, nullptr);
         EXPECT_GT(rect->right, rect->left);
         EXPECT_GT(rect->bottom, rect->top);
         EXPECT_EQ(i.dispatch(vst::effEditGetRect, 0, 0, nullptr), 0);
     }},
    {"effEditIdle and effEditClose with no editor open",
     [](Instance& i) {
         for (int n = 0; n < 3; ++n) {
             i.dispatch(vst::effEditIdle);
             i.dispatch(vst::effEditClose);
         }
         i.dispatch(vst::effEditIdle);
         EXPECT_TRUE(i.processIsFinite(128));
     }},
    {"effClose with the editor in use: rectangle and idle, never effEditClose",
     [](Instance& i) {
         i.dispatch(vst::effOpen);
         vst::ERect* rect = nullptr;
         i.dispatch(vst::effEditGetRect, 0, 0, &rect);
         i.effect->setParameter(i.effect, 30, 0.75f);
         i.dispatch(vst::effEditIdle);
         i.dispatch(vst::effMainsChanged, 0, 1);
         EXPECT_TRUE(i.processIsFinite(256));
         // The fixture's effClose follows, with no effEditClose before it.
     }},
    {"key and knob-mode requests with any values",
     [](Instance& i) {
         for (float opt : {kNaN, -1.0f, 1.0e30f, 255.0f, 256.0f}) {
             i.dispatch(vst::effEditKeyDown, INT_MIN, INTPTR_MAX, nullptr, opt);
             i.dispatch(vst::effEditKeyUp, INT_MAX, -1, nullptr, opt);
         }
         i.dispatch(vst::effSetEditKnobMode, 0, INTPTR_MIN);
         EXPECT_TRUE(i.processIsFinite(64));
     }},
    {"program requests out of range",
     [](Instance& i) {
         for (intptr_t p : {intptr_t{-1}, intptr_t{1}, intptr_t{INT_MAX}, INTPTR_MIN}) {
             i.dispatch(vst::effSetProgram, 0, p);
             EXPECT_EQ(i.dispatch(vst::effGetProgram), 0);
         }
     }},
    {"every request number 0..80 and far beyond with null pointers",
     [](Instance& i) {
         for (int32_t op = 0; op <= 80; ++op) {
             if (op != vst::effClose && op != vst::effEditOpen) {
                 i.dispatch(op, 0, 0, nullptr, 0.0f);
             }
         }
         for (int32_t op : {-1, 81, 1000, INT_MIN, INT_MAX}) {
             i.dispatch(op, -1, -1, nullptr, kNaN);
         }
         EXPECT_TRUE(i.processIsFinite(256));
     }},
};

TEST(HostileHost, CallOrdersLeaveThePlugInHealthy)
{
    for (const CallOrder& order : kCallOrders) {
        SCOPED_TRACE(order.name);
        Instance i;
        order.steps(i);
        EXPECT_EQ(hostcontract::healthProblem(i.effect), "");
    }
}

// A host buffer of exactly limit bytes, then guard bytes a sanitizer-less
// build can check.
struct GuardedText {
    static constexpr std::size_t kGuard = 16;
    static constexpr char kFill = 0x5A;
    std::size_t limit;
    std::vector<char> bytes;
    explicit GuardedText(std::size_t limitIn) : limit(limitIn), bytes(limitIn + kGuard, kFill) {}
    bool guardIntact() const
    {
        for (std::size_t n = limit; n < bytes.size(); ++n) {
            if (bytes[n] != kFill) {
                return false;
            }
        }
        return true;
    }
    bool untouched() const
    {
        for (char c : bytes) {
            if (c != kFill) {
                return false;
            }
        }
        return true;
    }
    bool terminated() const
    {
        for (std::size_t n = 0; n < limit; ++n) {
            if (bytes[n] == '\0') {
                return true;
            }
        }
        return false;
    }
};

// The texts of every index, with every parameter at its lowest and highest
// setting and a program name far over the limit.
TEST(HostileHost, TextsStayInsideTheInterfaceLimits)
{
    struct TextRequest {
        int32_t opcode;
        std::size_t limit;
        bool perIndex;
    };
    const TextRequest requests[] = {
        {vst::effGetParamLabel, 8, true},          {vst::effGetParamDisplay, 8, true},
        {vst::effGetParamName, 8, true},           {vst::effGetProgramName, 24, false},
        {vst::effGetProgramNameIndexed, 24, true}, {vst::effGetEffectName, 32, false},
        {vst::effGetVendorString, 64, false},      {vst::effGetProductString, 64, false},
        {vst::effGetErrorText, 256, false},
    };
    const int32_t indices[] = {0, 23, 24, 59, 95, 119, -1, 120, INT_MIN, INT_MAX};
    Instance i;
    std::string longName(300, 'n');
    i.dispatch(vst::effSetProgramName, 0, 0, longName.data());
    for (float value : {0.0f, 1.0f, 0.5f}) {
        for (int32_t p = 0; p < core::kNumParams; ++p) {
            i.effect->setParameter(i.effect, p, value);
        }
        for (const TextRequest& r : requests) {
            for (int32_t index : indices) {
                if (!r.perIndex && index != 0) {
                    continue;
                }
                GuardedText text(r.limit);
                const intptr_t answer = i.dispatch(r.opcode, index, 0, text.bytes.data());
                SCOPED_TRACE("opcode " + std::to_string(r.opcode) + ", index " + std::to_string(index));
                EXPECT_TRUE(text.guardIntact());
                // A request answered, or text written, ends inside the limit.
                EXPECT_TRUE(text.untouched() || text.terminated());
                if (answer != 0) {
                    EXPECT_TRUE(text.terminated());
                }
                if (r.perIndex && r.opcode != vst::effGetProgramNameIndexed && index >= 0 && index < 120 &&
                    r.opcode != vst::effGetParamLabel) {
                    EXPECT_TRUE(text.terminated());
                }
            }
        }
    }
    GuardedText program(24);
    i.dispatch(vst::effGetProgramName, 0, 0, program.bytes.data());
    EXPECT_EQ(std::string(program.bytes.data()), std::string(23, 'n'));
    EXPECT_EQ(hostcontract::healthProblem(i.effect), "");
}

// An out-of-range value acts as the nearest end of 0..1 (NaN as 0); an
// out-of-range index changes nothing at all.
TEST(HostileHost, ParameterIndicesAndValuesOutsideEveryRange)
{
    const int32_t indices[] = {-1, 120, INT_MIN, INT_MAX, 0, 30, 55, 80, 119};
    const float values[] = {kNaN,     -kNaN,    kInf,      -kInf,   -1.0f,      2.0f, FLT_MAX,
                            -FLT_MAX, 1.0e-45f, -1.0e-45f, FLT_MIN, 1.0000001f, -0.0f};
    for (int32_t index : indices) {
        for (float value : values) {
            SCOPED_TRACE("index " + std::to_string(index) + ", value " + std::to_string(value));
            Instance hostile, reference;
            hostile.effect->setParameter(hostile.effect, index, value);
            const float nearest = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
            reference.effect->setParameter(reference.effect, index, nearest);
            for (int32_t p = -1; p <= 120; ++p) {
                const float got = hostile.effect->getParameter(hostile.effect, p);
                ASSERT_TRUE(got >= 0.0f && got <= 1.0f) << p;
                ASSERT_EQ(got, reference.effect->getParameter(reference.effect, p)) << p;
            }
            hostile.dispatch(vst::effMainsChanged, 0, 1);
            EXPECT_TRUE(hostile.processIsFinite(256));
            EXPECT_TRUE(hostile.processIsFinite(256, false));
        }
    }
}

// A block carrying NaN, infinities, subnormals and huge values, then clean
// blocks: one bad sample never silences the plug-in or poisons its state.
TEST(HostileHost, HostileSamplesDoNotSilenceThePlugIn)
{
    const float bad[] = {kNaN, kInf, -kInf, FLT_MAX, -FLT_MAX, 1.0e-45f, -1.0e-40f, 1.0e30f};
    for (float sample : bad) {
        SCOPED_TRACE(sample);
        Instance i;
        i.dispatch(vst::effMainsChanged, 0, 1);
        CleanInput in(2048);
        in.voice[100] = sample;
        in.carrier[700] = sample;
        std::vector<float> left(2048), right(2048);
        float* inputs[2] = {in.voice.data(), in.carrier.data()};
        float* outputs[2] = {left.data(), right.data()};
        i.effect->processReplacing(i.effect, inputs, outputs, 2048);
        // Without a reset, the next clean blocks come out finite and not silent.
        EXPECT_TRUE(i.processIsFinite(4096));
        const CleanInput clean(4096);
        std::vector<float> after(4096), afterRight(4096);
        float* cleanIn[2] = {const_cast<float*>(clean.voice.data()), const_cast<float*>(clean.carrier.data())};
        float* cleanOut[2] = {after.data(), afterRight.data()};
        i.effect->processReplacing(i.effect, cleanIn, cleanOut, 4096);
        double energy = 0.0;
        for (std::size_t n = 0; n < after.size(); ++n) {
            ASSERT_TRUE(std::isfinite(after[n]) && std::isfinite(afterRight[n])) << n;
            energy += double(after[n]) * after[n] + double(afterRight[n]) * afterRight[n];
        }
        EXPECT_GT(energy, 1.0e-6);
    }
}

// The largest samples still taken as they are (just under 2^32), sustained on
// both inputs at the most resonant settings: output and memories stay finite.
TEST(HostileHost, LargestUsableSamplesKeepTheStateFinite)
{
    const float largest = std::nextafter(4294967296.0f, 0.0f);
    for (float rate : {8000.0f, 44100.0f, 384000.0f}) {
        for (int32_t period : {2, 3, 40, 1000}) {
            SCOPED_TRACE(std::to_string(rate) + " Hz, period " + std::to_string(period));
            Instance i;
            i.dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
            for (int32_t b = 0; b < 24; ++b) {
                const float grid = static_cast<float>((b * 200) / 23) * 0.005f;
                i.effect->setParameter(i.effect, 24 + b, grid);
                i.effect->setParameter(i.effect, 48 + b, grid);
                i.effect->setParameter(i.effect, 96 + b, 1.0f);
            }
            i.dispatch(vst::effMainsChanged, 0, 1);
            std::vector<float> square(8192), left(8192), right(8192);
            for (std::size_t n = 0; n < square.size(); ++n) {
                square[n] = (n / static_cast<std::size_t>(period)) % 2 == 0 ? largest : -largest;
            }
            float* inputs[2] = {square.data(), square.data()};
            float* outputs[2] = {left.data(), right.data()};
            i.effect->processReplacing(i.effect, inputs, outputs, 8192);
            for (std::size_t n = 0; n < left.size(); ++n) {
                ASSERT_TRUE(std::isfinite(left[n]) && std::isfinite(right[n])) << n;
            }
            EXPECT_TRUE(i.processIsFinite(1024));
        }
    }
}

}  // namespace
