// The built module as a host sees it: loaded with dlopen, entered through its
// exports, answered through the descriptor and its dispatcher.
#include "formats/vst2/aeffect.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vst::AEffect;

int versionAnswer = 2400;
std::vector<int> hostCalls;

intptr_t VST_CALL recordingHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    hostCalls.push_back(opcode);
    return opcode == vst::audioMasterVersion ? versionAnswer : 0;
}

using EntryProc = AEffect* (*)(vst::HostCallback);

class Module : public ::testing::Test {
protected:
    // Loaded once and kept, as hosts keep a module: the C++ runtime inside it
    // keeps its exception pool for the module's lifetime.
    static void* loadedModule()
    {
        static void* module = dlopen(VOCODER_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        return module;
    }
    void SetUp() override
    {
        handle = loadedModule();
        ASSERT_NE(handle, nullptr) << dlerror();
        // Driven through "main", the entry the design names; hosts today look up
        // VSTPluginMain, the same function.
        entry = reinterpret_cast<EntryProc>(dlsym(handle, "main"));
        ASSERT_NE(entry, nullptr);
        hostCalls.clear();
        versionAnswer = 2400;
    }
    AEffect* open()
    {
        AEffect* effect = entry(recordingHost);
        EXPECT_NE(effect, nullptr);
        return effect;
    }
    static intptr_t call(AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                         float opt = 0.0f)
    {
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }

    void* handle = nullptr;
    EntryProc entry = nullptr;
};

TEST_F(Module, ExportsMainAndVSTPluginMainAsOneFunction)
{
    EXPECT_EQ(dlsym(handle, "VSTPluginMain"), reinterpret_cast<void*>(entry));
}

TEST_F(Module, EntryAsksForTheHostVersionAndGivesUpOnZero)
{
    versionAnswer = 0;
    EXPECT_EQ(entry(recordingHost), nullptr);
    EXPECT_EQ(hostCalls, std::vector<int>{vst::audioMasterVersion});
    EXPECT_EQ(entry(nullptr), nullptr);
}

TEST_F(Module, DescriptorAfterConstruction)
{
    AEffect* e = open();
    EXPECT_EQ(e->magic, vst::fourCC("VstP"));
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, 120);
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->flags, vst::effFlagsHasEditor | vst::effFlagsCanReplacing);  // 0x11
    EXPECT_EQ(e->resvd1, 0);
    EXPECT_EQ(e->resvd2, 0);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(e->realQualities, 0);
    EXPECT_EQ(e->offQualities, 0);
    EXPECT_EQ(e->ioRatio, 1.0f);
    EXPECT_NE(e->object, nullptr);
    EXPECT_EQ(e->user, nullptr);
    EXPECT_EQ(e->uniqueID, 0x4B775262);  // 'KwRb'
    EXPECT_EQ(e->version, 1);
    EXPECT_NE(e->process, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_EQ(e->processDoubleReplacing, nullptr);
    const char zeros[sizeof(e->future)] = {};
    EXPECT_EQ(std::memcmp(e->future, zeros, sizeof(zeros)), 0);
    EXPECT_EQ(call(e, vst::effClose), 1);
}

TEST_F(Module, DefaultAnswersOfTheDispatcher)
{
    AEffect* e = open();
    const struct {
        int32_t opcode;
        intptr_t answer;
    } cases[] = {
        {vst::effIdentify, vst::fourCC("NvEf")},
        {vst::effGetVstVersion, 2100},
        {vst::effCanBeAutomated, 1},
        {vst::effGetNumProgramCategories, 1},
        {vst::effConnectInput, 1},
        {vst::effConnectOutput, 1},
        {vst::effKeysRequired, 1},
        {vst::effGetCurrentMidiProgram, -1},
        {vst::effGetProgram, 0},
        {vst::effOpen, 0},
        {vst::effGetVu, 0},
        {vst::effGetChunk, 0},
        {vst::effGetEffectName, 0},
        {vst::effGetVendorString, 0},
        {vst::effGetProductString, 0},
        {vst::effCanDo, 0},
        {vst::effGetPlugCategory, 0},
        {vst::effGetTailSize, 0},
        {vst::effEditKeyDown, -1},
        {vst::effEditKeyUp, -1},
        {vst::effSetEditKnobMode, 0},
        {vst::effGetVendorVersion, 0},
        {vst::effProcessEvents, 0},
        {1000, 0},
        {-5, 0},
    };
    for (const auto& c : cases) {
        char text[256];
        std::memset(text, '#', sizeof(text));
        EXPECT_EQ(call(e, c.opcode, 0, 0, text, 0.0f), c.answer) << "opcode " << c.opcode;
        EXPECT_EQ(text[0], '#') << "opcode " << c.opcode << " wrote into the buffer";
    }
    EXPECT_EQ(call(e, vst::effSetBlockSizeAndSampleRate, 0, 256, nullptr, 48000.0f), 1);
    vst::ERect* rect = nullptr;
    EXPECT_EQ(call(e, vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 551);  // one pixel more than the 790 x 550 window
    EXPECT_EQ(rect->right, 791);
    call(e, vst::effSetProgram, 0, 0);
    EXPECT_EQ(call(e, vst::effGetProgram), 0);
    call(e, vst::effSetProgram, 0, 3);  // only program 0 exists
    EXPECT_EQ(call(e, vst::effGetProgram), 0);
    call(e, vst::effClose);
}

TEST_F(Module, TextRequestsWriteWithinTheInterfaceLimits)
{
    AEffect* e = open();
    const struct {
        int32_t opcode;
        int32_t index;
        size_t limit;
        const char* text;
    } cases[] = {
        {vst::effGetParamName, 24, 8, "SynFreq"}, {vst::effGetParamDisplay, 24, 8, "      8"},
        {vst::effGetParamLabel, 24, 8, ""},       {vst::effGetProgramName, 0, 24, "Default"},
        {vst::effGetParamName, 119, 8, "Volume"}, {vst::effGetParamDisplay, 119, 8, "     80"},
    };
    for (const auto& c : cases) {
        char text[64];
        std::memset(text, '#', sizeof(text));
        call(e, c.opcode, c.index, 0, text);
        EXPECT_STREQ(text, c.text);
        for (size_t i = c.limit; i < sizeof(text); ++i) {
            ASSERT_EQ(text[i], '#') << "opcode " << c.opcode << " wrote past byte " << c.limit;
        }
    }
    // No buffer at all is not a crash.
    call(e, vst::effGetParamName, 3, 0, nullptr);
    call(e, vst::effSetProgramName, 0, 0, nullptr);
    call(e, vst::effClose);
}

TEST_F(Module, ParametersAndAudioThroughTheDescriptor)
{
    AEffect* e = open();
    call(e, vst::effSetSampleRate, 0, 0, nullptr, 48000.0f);
    call(e, vst::effSetBlockSize, 0, 256);
    call(e, vst::effMainsChanged, 0, 1);
    e->setParameter(e, 96 + 2, 0.55f);
    EXPECT_FLOAT_EQ(e->getParameter(e, 96 + 2), 0.55f);
    for (int b = 0; b < 24; ++b) {
        e->setParameter(e, b, b == 2 ? 1.0f : 0.0f);
    }
    e->setParameter(e, 72 + 2, 0.0f);  // full left

    std::vector<float> voice(256), synth(256), left(256, 1.0f), right(256, 1.0f);
    for (int n = 0; n < 256; ++n) {
        voice[size_t(n)] = 0.5f * std::sin(0.3f * float(n));
        synth[size_t(n)] = 0.5f * std::sin(0.31f * float(n));
    }
    float* inputs[2] = {voice.data(), synth.data()};
    float* outputs[2] = {left.data(), right.data()};
    e->processReplacing(e, inputs, outputs, 256);
    float energy = 0.0f;
    for (int n = 0; n < 256; ++n) {
        energy += left[size_t(n)] * left[size_t(n)];
        ASSERT_EQ(right[size_t(n)], 0.0f);
    }
    EXPECT_GT(energy, 0.0f);
    call(e, vst::effMainsChanged, 0, 0);
    EXPECT_EQ(call(e, vst::effClose), 1);
}

}  // namespace
