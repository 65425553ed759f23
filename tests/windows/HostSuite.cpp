#include "tests/windows/HostSuite.h"

#include "tests/windows/RenderCases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifndef VOCODER_EXPECT_EDITOR
#error "the build says whether the module carries the editor"
#endif

namespace render {
namespace {

// The one place that says which descriptor flags the module announces:
// replacing processing always, the editor's flag when the editor is built in.
constexpr int32_t kExpectedFlags = vst::effFlagsCanReplacing | (VOCODER_EXPECT_EDITOR ? vst::effFlagsHasEditor : 0);
constexpr intptr_t kHostVersion = 2400;

// What the host callback saw. The plug-in may ask for the version (from the
// entry only) and report automation; any other request is a fault.
struct HostLog {
    int versionCalls = 0;
    int automateCalls = 0;
    int otherCalls = 0;
    intptr_t versionAnswer = kHostVersion;
    bool versionWithNullEffect = true;
};
HostLog hostLog;

intptr_t VST_CALL hostCallback(vst::AEffect* effect, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode) {
    case vst::audioMasterVersion:
        ++hostLog.versionCalls;
        hostLog.versionWithNullEffect = hostLog.versionWithNullEffect && effect == nullptr;
        return hostLog.versionAnswer;
    case vst::audioMasterAutomate: ++hostLog.automateCalls; return 0;
    default: ++hostLog.otherCalls; return 0;
    }
}

std::string hex(uint32_t v)
{
    char s[16];
    std::snprintf(s, sizeof(s), "0x%08x", v);
    return s;
}

std::string number(intptr_t v)
{
    return std::to_string(static_cast<long long>(v));
}

uint32_t bitsOf(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

intptr_t dispatch(vst::AEffect* e, int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0.0f)
{
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

void checkEntryRefusals(EntryProc entry, Report& report)
{
    report.check(entry(nullptr) == nullptr, "entry without a host callback returns null");
    hostLog = {};
    hostLog.versionAnswer = 0;
    vst::AEffect* e = entry(hostCallback);
    report.check(e == nullptr, "entry returns null when the host answers version 0");
    report.check(hostLog.versionCalls == 1 && hostLog.versionWithNullEffect,
                 "entry asks the host's version once, with a null descriptor", number(hostLog.versionCalls) + " calls");
    if (e != nullptr) {
        dispatch(e, vst::effClose);
    }
    hostLog = {};
}

void checkDescriptor(const vst::AEffect* e, Report& report)
{
    report.check(e->magic == vst::fourCC("VstP"), "descriptor magic 'VstP'", hex(static_cast<uint32_t>(e->magic)));
    report.check(e->numPrograms == 1 && e->numParams == 120, "1 program, 120 parameters",
                 number(e->numPrograms) + ", " + number(e->numParams));
    report.check(e->numInputs == 2 && e->numOutputs == 2, "2 inputs, 2 outputs",
                 number(e->numInputs) + ", " + number(e->numOutputs));
    report.check(e->flags == kExpectedFlags, "flags " + hex(static_cast<uint32_t>(kExpectedFlags)),
                 hex(static_cast<uint32_t>(e->flags)));
    report.check(e->resvd1 == 0 && e->resvd2 == 0 && e->initialDelay == 0 && e->realQualities == 0 &&
                     e->offQualities == 0 && e->user == nullptr,
                 "reserved fields, delay, qualities and user are 0");
    report.check(bitsOf(e->ioRatio) == bitsOf(1.0f), "ioRatio 1", hex(bitsOf(e->ioRatio)));
    report.check(e->uniqueID == vst::fourCC("KwRb") && e->version == 1, "uniqueID 'KwRb', version 1",
                 hex(static_cast<uint32_t>(e->uniqueID)) + ", " + number(e->version));
    report.check(e->object != nullptr && e->dispatcher != nullptr && e->process != nullptr &&
                     e->processReplacing != nullptr && e->setParameter != nullptr && e->getParameter != nullptr,
                 "object and the five entries are set");
    report.check(e->processDoubleReplacing == nullptr, "no double-precision processing entry");
    report.check(std::all_of(std::begin(e->future), std::end(e->future), [](char c) { return c == 0; }),
                 "future bytes are zero");
}

// Requests answered by the effect base, with what a host must get back. Texts
// and structures asked for are left untouched: the sentinel bytes stay.
struct DefaultAnswer {
    const char* name;
    int32_t opcode;
    int32_t index;
    intptr_t value;
    intptr_t expected;
};

constexpr DefaultAnswer kDefaultAnswers[] = {
    {"effIdentify 'NvEf'", vst::effIdentify, 0, 0, vst::fourCC("NvEf")},
    {"effGetVstVersion 2100", vst::effGetVstVersion, 0, 0, 2100},
    {"effCanBeAutomated 0", vst::effCanBeAutomated, 0, 0, 1},
    {"effCanBeAutomated 119", vst::effCanBeAutomated, 119, 0, 1},
    {"effCanBeAutomated 500", vst::effCanBeAutomated, 500, 0, 1},
    {"effGetNumProgramCategories", vst::effGetNumProgramCategories, 0, 0, 1},
    {"effConnectInput 0", vst::effConnectInput, 0, 1, 1},
    {"effConnectInput 1", vst::effConnectInput, 1, 1, 1},
    {"effConnectOutput 1", vst::effConnectOutput, 1, 1, 1},
    {"effKeysRequired", vst::effKeysRequired, 0, 0, 1},
    {"effGetCurrentMidiProgram", vst::effGetCurrentMidiProgram, 0, 0, -1},
    // The editor takes no keys; without an editor there is nobody to ask.
    {"effEditKeyDown", vst::effEditKeyDown, 'a', 0, VOCODER_EXPECT_EDITOR ? -1 : 0},
    {"effEditKeyUp", vst::effEditKeyUp, 'a', 0, VOCODER_EXPECT_EDITOR ? -1 : 0},
    {"effGetProgram", vst::effGetProgram, 0, 0, 0},
    {"effOpen", vst::effOpen, 0, 0, 0},
    {"effGetVu", vst::effGetVu, 0, 0, 0},
    {"effGetChunk", vst::effGetChunk, 0, 0, 0},
    {"effGetProgramNameIndexed", vst::effGetProgramNameIndexed, 0, 0, 0},
    {"effGetInputProperties", vst::effGetInputProperties, 0, 0, 0},
    {"effGetOutputProperties", vst::effGetOutputProperties, 1, 0, 0},
    {"effGetPlugCategory", vst::effGetPlugCategory, 0, 0, 0},
    {"effGetEffectName", vst::effGetEffectName, 0, 0, 0},
    {"effGetVendorString", vst::effGetVendorString, 0, 0, 0},
    {"effGetProductString", vst::effGetProductString, 0, 0, 0},
    {"effGetVendorVersion", vst::effGetVendorVersion, 0, 0, 0},
    {"effGetTailSize", vst::effGetTailSize, 0, 0, 0},
    {"effGetParameterProperties", vst::effGetParameterProperties, 3, 0, 0},
    {"effGetMidiKeyName", vst::effGetMidiKeyName, 0, 0, 0},
    {"effProcessEvents", vst::effProcessEvents, 0, 0, 0},
    {"effString2Parameter", vst::effString2Parameter, 4, 0, 0},
    {"unknown opcode 1000", 1000, 0, 0, 0},
};

constexpr uint8_t kSentinel = 0xA5;

void checkDefaultAnswers(vst::AEffect* e, Report& report)
{
    for (const DefaultAnswer& a : kDefaultAnswers) {
        uint8_t buffer[256];
        std::memset(buffer, kSentinel, sizeof(buffer));
        const intptr_t got = dispatch(e, a.opcode, a.index, a.value, buffer);
        const bool untouched =
            std::all_of(std::begin(buffer), std::end(buffer), [](uint8_t b) { return b == kSentinel; });
        report.check(got == a.expected && untouched, std::string("dispatcher ") + a.name,
                     "returned " + number(got) + (untouched ? "" : ", wrote into the host's buffer"));
    }
    char canDo[] = "receiveVstEvents";
    report.check(dispatch(e, vst::effCanDo, 0, 0, canDo) == 0 && std::strcmp(canDo, "receiveVstEvents") == 0,
                 "dispatcher effCanDo 0, the question untouched");
    report.check(dispatch(e, vst::effSetBlockSizeAndSampleRate, 0, 256, nullptr, 48000.0f) == 1,
                 "dispatcher effSetBlockSizeAndSampleRate 1");
    dispatch(e, vst::effSetProgram, 0, 0);
    report.check(dispatch(e, vst::effGetProgram) == 0, "program 0 kept after effSetProgram 0");
    dispatch(e, vst::effSetProgram, 0, 5);
    report.check(dispatch(e, vst::effGetProgram) == 0, "program 5 (there is one program) ignored");
}

// A text request: returns the text and whether the request stayed within
// limit bytes (terminator included) of the host's buffer.
std::string askText(vst::AEffect* e, int32_t opcode, int32_t index, std::size_t limit, bool& withinLimit)
{
    char buffer[256];
    std::memset(buffer, kSentinel, sizeof(buffer));
    dispatch(e, opcode, index, 0, buffer);
    withinLimit = std::all_of(buffer + limit, buffer + sizeof(buffer),
                              [](char c) { return static_cast<uint8_t>(c) == kSentinel; });
    const char* end = static_cast<const char*>(std::memchr(buffer, '\0', limit));
    withinLimit = withinLimit && (end != nullptr || buffer[0] == static_cast<char>(kSentinel));
    return end != nullptr ? std::string(static_cast<const char*>(buffer), end) : std::string("<untouched>");
}

void checkTexts(vst::AEffect* e, Report& report)
{
    struct TextAnswer {
        int32_t opcode;
        int32_t index;
        const char* expected;
    };
    const TextAnswer answers[] = {
        {vst::effGetProgramName, 0, "Default"},
        {vst::effGetParamName, param(Active, 0), "active"},
        {vst::effGetParamName, param(SynFreq, 23), "SynFreq"},
        {vst::effGetParamName, param(AnaFreq, 1), "AnaFreq"},
        {vst::effGetParamName, param(Panning, 2), "Panning"},
        {vst::effGetParamName, param(Volume, 3), "Volume"},
        {vst::effGetParamLabel, param(Volume, 3), ""},
        {vst::effGetParamDisplay, param(Active, 0), "      1"},
        {vst::effGetParamDisplay, param(SynFreq, 23), "    192"},
        {vst::effGetParamDisplay, param(AnaFreq, 0), "      8"},
        {vst::effGetParamDisplay, param(Panning, 2), "      0"},
        {vst::effGetParamDisplay, param(Volume, 3), "     80"},
        // Out of range: nothing written.
        {vst::effGetParamName, -1, "<untouched>"},
        {vst::effGetParamDisplay, kNumParams, "<untouched>"},
    };
    for (const TextAnswer& a : answers) {
        const std::size_t limit = a.opcode == vst::effGetProgramName ? vst::kMaxProgNameLen : vst::kMaxParamStrLen;
        bool within = false;
        const std::string got = askText(e, a.opcode, a.index, limit, within);
        report.check(got == a.expected && within,
                     "text of opcode " + number(a.opcode) + " index " + number(a.index) + ": \"" + a.expected + "\"",
                     "got \"" + got + "\"" + (within ? "" : ", beyond the interface's limit"));
    }
    // A long program name is kept shortened; reading it back stays within the
    // interface's 24 bytes.
    char longName[80];
    std::memset(longName, 'x', sizeof(longName) - 1);
    longName[sizeof(longName) - 1] = '\0';
    dispatch(e, vst::effSetProgramName, 0, 0, longName);
    bool within = false;
    const std::string got = askText(e, vst::effGetProgramName, 0, vst::kMaxProgNameLen, within);
    report.check(within && got == std::string(vst::kMaxProgNameLen - 1, 'x'),
                 "a 79-character program name reads back as 23 characters",
                 "got " + number(static_cast<intptr_t>(got.size())));
    char defaultName[] = "Default";
    dispatch(e, vst::effSetProgramName, 0, 0, defaultName);
}

// Every parameter's value, name and display text as a host reads them.
Record probeParameters(vst::AEffect* e, const std::string& name)
{
    std::string lines;
    for (int32_t i = 0; i < kNumParams; ++i) {
        bool within = false;
        const std::string n = askText(e, vst::effGetParamName, i, vst::kMaxParamStrLen, within);
        const std::string d = askText(e, vst::effGetParamDisplay, i, vst::kMaxParamStrLen, within);
        char line[96];
        std::snprintf(line, sizeof(line), "%3d %-8s [%s] %08x\n", static_cast<int>(i), n.c_str(), d.c_str(),
                      bitsOf(e->getParameter(e, i)));
        lines += line;
    }
    Record r{name, RecordKind::Text, 0, {}};
    r.bytes.assign(lines.begin(), lines.end());
    return r;
}

constexpr int32_t kGuardFrames = 16;
constexpr uint32_t kGuardBits = 0x7fa5a5a5;  // a signalling NaN no plug-in writes by chance

// Accumulating output starts from this pattern, so adding is told from replacing.
float prefill(std::size_t frame, int channel)
{
    return 0.125f * static_cast<float>(static_cast<int>((frame + static_cast<std::size_t>(channel)) % 7) - 3);
}

float guardValue()
{
    float f;
    std::memcpy(&f, &kGuardBits, sizeof(f));
    return f;
}

enum class Entry { Process, Replacing };

// Renders one case through one entry, block by block, into left/right; the
// host's events land between the blocks. Returns false if the plug-in wrote
// outside the block or into its inputs.
bool renderCase(vst::AEffect* e, const RenderCase& c, const RenderInput& in, Entry entry, std::vector<float>& left,
                std::vector<float>& right, std::string& fault)
{
    const auto frames = static_cast<std::size_t>(c.frames);
    left.assign(frames, 0.0f);
    right.assign(frames, 0.0f);
    int32_t largest = 0;
    for (int32_t b : c.blockSizes) {
        largest = std::max(largest, b);
    }
    const auto span = static_cast<std::size_t>(largest + kGuardFrames);
    std::vector<float> inBuf[2] = {std::vector<float>(span), std::vector<float>(span)};
    std::vector<float> outBuf[2] = {std::vector<float>(span), std::vector<float>(span)};

    std::size_t done = 0;
    std::size_t event = 0;
    int32_t block = 0;
    // A zero-frame block must be harmless, but it is not progress: the loop
    // ends once every frame is done and the block list has come round.
    while (done < frames) {
        for (; event < c.events.size() && c.events[event].beforeBlock <= block; ++event) {
            const HostEvent& ev = c.events[event];
            switch (ev.kind) {
            case HostEvent::Parameter: e->setParameter(e, ev.index, ev.value); break;
            case HostEvent::SampleRate: dispatch(e, vst::effSetSampleRate, 0, 0, nullptr, ev.value); break;
            case HostEvent::Mains: dispatch(e, vst::effMainsChanged, 0, ev.index); break;
            }
        }
        const std::size_t want =
            static_cast<std::size_t>(c.blockSizes[static_cast<std::size_t>(block) % c.blockSizes.size()]);
        const std::size_t n = std::min(want, frames - done);
        for (std::size_t i = 0; i < span; ++i) {
            const bool inside = i < n;
            inBuf[0][i] = inside ? in.modulator[done + i] : guardValue();
            inBuf[1][i] = inside ? in.carrier[done + i] : guardValue();
            for (int ch = 0; ch < 2; ++ch) {
                const float start = entry == Entry::Process ? prefill(done + i, ch) : 1.0e30f;
                outBuf[ch][i] = inside ? start : guardValue();
            }
        }
        const std::vector<float> inCopy[2] = {inBuf[0], inBuf[1]};
        float* inputs[2] = {inBuf[0].data(), inBuf[1].data()};
        float* outputs[2] = {outBuf[0].data(), outBuf[1].data()};
        const auto count = static_cast<int32_t>(n);
        if (entry == Entry::Process) {
            e->process(e, inputs, outputs, count);
        } else {
            e->processReplacing(e, inputs, outputs, count);
        }
        for (int ch = 0; ch < 2; ++ch) {
            if (std::memcmp(inCopy[ch].data(), inBuf[ch].data(), span * sizeof(float)) != 0) {
                fault = "block " + number(block) + " changed input " + number(ch);
                return false;
            }
            for (std::size_t i = n; i < span; ++i) {
                if (bitsOf(outBuf[ch][i]) != kGuardBits) {
                    fault = "block " + number(block) + " of " + number(count) + " frames wrote output " + number(ch) +
                            " frame " + number(static_cast<intptr_t>(i));
                    return false;
                }
            }
        }
        std::copy_n(outBuf[0].begin(), n, left.begin() + static_cast<std::ptrdiff_t>(done));
        std::copy_n(outBuf[1].begin(), n, right.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
        ++block;
    }
    return true;
}

vst::AEffect* openEffect(EntryProc entry, float sampleRateHz, int32_t blockSize)
{
    vst::AEffect* e = entry(hostCallback);
    if (e != nullptr) {
        dispatch(e, vst::effOpen);
        dispatch(e, vst::effSetSampleRate, 0, 0, nullptr, sampleRateHz);
        dispatch(e, vst::effSetBlockSize, 0, blockSize);
        dispatch(e, vst::effMainsChanged, 0, 1);
    }
    return e;
}

Record audioRecord(const std::string& name, const std::vector<float>& left, const std::vector<float>& right)
{
    Record r{name, RecordKind::Audio, static_cast<uint32_t>(left.size()), {}};
    r.bytes.resize((left.size() + right.size()) * sizeof(float));
    std::memcpy(r.bytes.data(), left.data(), left.size() * sizeof(float));
    std::memcpy(r.bytes.data() + left.size() * sizeof(float), right.data(), right.size() * sizeof(float));
    return r;
}

float peakOf(const std::vector<float>& a, const std::vector<float>& b)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i) {
        peak = std::max({peak, std::fabs(a[i]), std::fabs(b[i])});
    }
    return peak;
}

bool allFinite(const std::vector<float>& a)
{
    return std::all_of(a.begin(), a.end(), [](float x) { return std::isfinite(x); });
}

void renderAll(EntryProc entry, Report& report, std::vector<Record>& records)
{
    for (const RenderCase& c : renderCases()) {
        const RenderInput in = makeInput(c);
        std::vector<float> out[2][2];  // [entry][channel]
        bool rendered = true;
        for (Entry entryKind : {Entry::Replacing, Entry::Process}) {
            const int k = entryKind == Entry::Process ? 1 : 0;
            vst::AEffect* e = openEffect(entry, c.sampleRateHz, c.blockSizes.front());
            if (e == nullptr) {
                report.check(false, std::string(c.name) + ": plug-in created");
                rendered = false;
                break;
            }
            std::string fault;
            const bool clean = renderCase(e, c, in, entryKind, out[k][0], out[k][1], fault);
            const char* label = k == 1 ? "process" : "processReplacing";
            report.check(clean, std::string(c.name) + ": " + label + " stays within its block", fault);
            rendered = rendered && clean;
            if (k == 0) {
                records.push_back(probeParameters(e, std::string(c.name) + " parameters"));
            }
            records.push_back(audioRecord(std::string(c.name) + " " + label, out[k][0], out[k][1]));
            dispatch(e, vst::effMainsChanged, 0, 0);
            dispatch(e, vst::effClose);
        }
        if (!rendered) {
            continue;
        }
        const float peak = peakOf(out[0][0], out[0][1]);
        report.check(allFinite(out[0][0]) && allFinite(out[0][1]), std::string(c.name) + ": output is finite");
        if (c.expect == Expect::Silence) {
            report.check(peak == 0.0f, std::string(c.name) + ": silent", "peak " + std::to_string(peak));
        } else {
            report.check(peak > 1.0e-4f && peak < 100.0f, std::string(c.name) + ": sounds",
                         "peak " + std::to_string(peak));
        }
        // The accumulating entry adds what the replacing one writes (up to the
        // rounding of one addition).
        double worst = 0.0;
        for (int ch = 0; ch < 2; ++ch) {
            for (std::size_t i = 0; i < out[0][ch].size(); ++i) {
                const double added = static_cast<double>(out[1][ch][i]) - static_cast<double>(prefill(i, ch));
                worst = std::max(worst, std::fabs(added - static_cast<double>(out[0][ch][i])));
            }
        }
        report.check(worst <= 1.0e-6, std::string(c.name) + ": process adds what processReplacing writes",
                     "largest difference " + std::to_string(worst));
    }
}

}  // namespace

void Report::check(bool ok, const std::string& what, const std::string& detail)
{
    if (ok) {
        ++passes;
        return;
    }
    ++failures;
    std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
}

void Report::summary(const char* label) const
{
    std::printf("%s: %d checks passed, %d failed\n", label, passes, failures);
    std::fflush(stdout);
}

void runHostSuite(EntryProc entry, Report& report, std::vector<Record>& records)
{
    checkEntryRefusals(entry, report);
    vst::AEffect* e = entry(hostCallback);
    report.check(e != nullptr, "entry returns a descriptor when the host answers version 2400");
    if (e == nullptr) {
        return;
    }
    report.check(hostLog.versionCalls == 1, "entry asks the host's version once");
    checkDescriptor(e, report);
    checkDefaultAnswers(e, report);
    checkTexts(e, report);
    report.check(dispatch(e, vst::effClose) == 1, "effClose returns 1");

    hostLog = {};
    renderAll(entry, report, records);
    report.check(hostLog.otherCalls == 0 && hostLog.automateCalls == 0,
                 "no host request but the version while a host drives the plug-in",
                 number(hostLog.otherCalls) + " other, " + number(hostLog.automateCalls) + " automate");
}

int runModule(EntryProc vstPluginMain, EntryProc legacyMain, const char* outputPath, const char* label)
{
    Report report;
    report.check(vstPluginMain != nullptr && legacyMain != nullptr, "both exports found");
    report.check(vstPluginMain == legacyMain, "main and VSTPluginMain are one function");
    std::vector<Record> records;
    if (vstPluginMain != nullptr) {
        runHostSuite(vstPluginMain, report, records);
    }
    report.check(writeRecords(outputPath, records), std::string("output written to ") + outputPath);
    report.summary(label);
    return report.failed() == 0 ? 0 : 1;
}

}  // namespace render
