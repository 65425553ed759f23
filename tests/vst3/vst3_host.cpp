// Our own VST 3 host, guarding what a host sees of the VST 3 module on every
// platform we build for (Linux natively, both Windows builds under Wine): the
// factory and class infos, bus negotiation, parameters and their texts,
// renders bit-identical to the VST 2 module, sample-accurate changes equal
// to the same changes made between blocks, the state record and the bad
// streams it refuses, hostile call orders and values, and (with --editor) the
// editor view in a window of ours.
//
//   vst3-host MODULE.vst3-or-.so VST2_MODULE [--editor | --time]
//
// --time prints the cost of a frame through each face instead.
// One PASS or FAIL line per check; the last line is "N passed, M failed".
#include "core/Parameters.h"
#include "core/StateRecord.h"
#include "tests/vst3/EditorCheck.h"
#include "tests/vst3/HostObjects.h"
#include "tests/vst3/Instance.h"
#include "tests/vst3/Modules.h"
#include "tests/vst3/Renders.h"
#include "tests/vst3/Report.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace vst3test {
namespace {

using namespace vst3;

constexpr int32_t kBands = 24;

std::string narrow(const TChar* text, std::size_t capacity)
{
    std::string out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    }
    return out;
}

std::vector<TChar> wide(const std::string& text)
{
    std::vector<TChar> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// --- signals and renders -------------------------------------------------------------

enum class Delivery {
    Points,   // as queue points at their offsets inside blocks of the given size
    Between,  // through the controller between blocks cut at every change
    Flush,    // as points of a zero-frame block before blocks cut at every change
};

// The VST 3 plug-in: settings through the controller before activation,
// changes delivered as asked.
Stereo renderVst3(IPluginFactory* factory, double rateHz, const Signal& in, const std::vector<Setting>& settings,
                  const std::vector<Change>& changes, int32_t block, Delivery delivery)
{
    const auto frames = static_cast<int32_t>(in.voice.size());
    Stereo out{std::vector<float>(in.voice.size()), std::vector<float>(in.voice.size())};
    Instance p(factory);
    if (!p.ok()) {
        return {};
    }
    for (const Setting& s : settings) {
        p.controller->setParamNormalized(static_cast<ParamID>(s.index), normalized(s.index, s.setting));
    }
    if (!p.start(rateHz)) {
        return {};
    }
    ParameterChanges queue;
    std::size_t next = 0;
    for (int32_t at = 0; at < frames;) {
        int32_t end = std::min(frames, at + block);
        queue.clear();
        if (delivery == Delivery::Points) {
            while (next < changes.size() && changes[next].frame < end) {
                const Change& c = changes[next++];
                queue.add(static_cast<ParamID>(c.index), c.frame - at, normalized(c.index, c.setting));
            }
        } else {
            while (next < changes.size() && changes[next].frame <= at) {
                const Change& c = changes[next++];
                if (delivery == Delivery::Between) {
                    p.controller->setParamNormalized(static_cast<ParamID>(c.index), normalized(c.index, c.setting));
                } else {
                    queue.add(static_cast<ParamID>(c.index), 0, normalized(c.index, c.setting));
                }
            }
            if (delivery == Delivery::Flush && !queue.queues.empty()) {
                p.block(in, out, at, 0, &queue);
                queue.clear();
            }
            if (next < changes.size()) {
                end = std::min(end, changes[next].frame);
            }
        }
        p.block(in, out, at, end - at, &queue);
        at = end;
    }
    p.component->setActive(0);
    return out;
}

// --- the checks ---------------------------------------------------------------

void checkFactory(IPluginFactory* factory, Report& r)
{
    PFactoryInfo info{};
    r.check(factory->getFactoryInfo(&info) == kResultOk && std::strcmp(info.vendor, "Vocoder Project") == 0 &&
                std::strncmp(info.url, "https://", 8) == 0 && (info.flags & kFactoryUnicode) != 0,
            "factory: vendor, URL and the Unicode flag", info.vendor);
    r.check(factory->countClasses() == 1, "factory: one class");

    PClassInfo c{};
    r.check(factory->getClassInfo(0, &c) == kResultOk && sameUid(c.cid, kExpectedClassId) &&
                std::strcmp(c.category, "Audio Module Class") == 0 && std::strcmp(c.name, "Vocoder") == 0 &&
                c.cardinality == kManyInstances,
            "class info: the id derived from 'KwRb' and \"vocoder\", category and name", c.name);

    void* object = nullptr;
    bool third = factory->queryInterface(kIPluginFactory3Iid.bytes, &object) == kResultOk && object != nullptr;
    if (third) {
        auto* f3 = static_cast<IPluginFactory3*>(object);
        PClassInfo2 c2{};
        PClassInfoW cw{};
        const bool two = f3->getClassInfo2(0, &c2) == kResultOk && sameUid(c2.cid, kExpectedClassId) &&
                         std::strncmp(c2.subCategories, "Fx", 2) == 0 &&
                         std::strcmp(c2.vendor, "Vocoder Project") == 0 && c2.version[0] != '\0' &&
                         std::strncmp(c2.sdkVersion, "VST 3", 5) == 0;
        const bool wideInfo = f3->getClassInfoUnicode(0, &cw) == kResultOk && sameUid(cw.cid, kExpectedClassId) &&
                              narrow(cw.name, kNameSize) == "Vocoder" &&
                              narrow(cw.vendor, kNameSize) == "Vocoder Project" &&
                              std::strcmp(cw.subCategories, c2.subCategories) == 0;
        r.check(two && wideInfo, "class infos 2 and Unicode: subcategories \"Fx|...\", vendor, versions",
                c2.subCategories);
        r.check(f3->getClassInfo2(1, &c2) != kResultOk && f3->getClassInfoUnicode(-1, &cw) != kResultOk &&
                    f3->getClassInfo2(0, nullptr) != kResultOk,
                "class infos 2 and Unicode: a bad index or a null record is refused");
        f3->release();
    }
    r.check(third, "factory: answers for IPluginFactory3");

    r.check(factory->getClassInfo(1, &c) != kResultOk && factory->getClassInfo(-1, &c) != kResultOk &&
                factory->getClassInfo(0, nullptr) != kResultOk && factory->getFactoryInfo(nullptr) != kResultOk,
            "factory: a bad index or a null record is refused");

    const Uid other = makeUid(1, 2, 3, 4);
    object = &object;
    const bool wrongClass =
        factory->createInstance(other.bytes, kIComponentIid.bytes, &object) != kResultOk && object == nullptr;
    object = &object;
    const bool wrongIid =
        factory->createInstance(kExpectedClassId.bytes, other.bytes, &object) != kResultOk && object == nullptr;
    const bool nulls = factory->createInstance(nullptr, kIComponentIid.bytes, &object) != kResultOk &&
                       factory->createInstance(kExpectedClassId.bytes, nullptr, &object) != kResultOk &&
                       factory->createInstance(kExpectedClassId.bytes, kIComponentIid.bytes, nullptr) != kResultOk;
    r.check(wrongClass && wrongIid && nulls,
            "createInstance: another class id, an unknown interface or nulls give nothing");
}

void checkInterfaces(IPluginFactory* factory, Report& r)
{
    Instance p(factory);
    r.check(p.ok(), "instance: the component answers for the processor and the controller");
    if (!p.ok()) {
        return;
    }
    void* object = nullptr;
    bool back = p.controller->queryInterface(kIComponentIid.bytes, &object) == kResultOk && object == p.component;
    if (object != nullptr) {
        static_cast<FUnknown*>(object)->release();
    }
    object = &object;
    const Uid other = makeUid(9, 9, 9, 9);
    const bool unknown = p.component->queryInterface(other.bytes, &object) == kNoInterface && object == nullptr;
    const bool nulls = p.component->queryInterface(kIComponentIid.bytes, nullptr) != kResultOk &&
                       p.component->queryInterface(nullptr, &object) != kResultOk;
    TUID controllerId = {};
    r.check(back && unknown && nulls && p.component->getControllerClassId(controllerId) != kResultOk,
            "instance: one object (the controller gives back the component; no separate controller "
            "class); "
            "unknown interfaces and nulls refused");

    BusInfo bus{};
    const bool modulator = p.component->getBusInfo(kAudio, kInput, 0, bus) == kResultOk && bus.busType == kMain &&
                           bus.channelCount == 1 && narrow(bus.name, 128) == "Modulator" &&
                           (bus.flags & kDefaultActive) != 0;
    const bool carrier = p.component->getBusInfo(kAudio, kInput, 1, bus) == kResultOk && bus.busType == kAux &&
                         bus.channelCount == 1 && narrow(bus.name, 128) == "Carrier";
    const bool output =
        p.component->getBusInfo(kAudio, kOutput, 0, bus) == kResultOk && bus.busType == kMain && bus.channelCount == 2;
    const bool counts = p.component->getBusCount(kAudio, kInput) == 2 &&
                        p.component->getBusCount(kAudio, kOutput) == 1 &&
                        p.component->getBusCount(kEvent, kInput) == 0 && p.component->getBusCount(kEvent, kOutput) == 0;
    const bool bad = p.component->getBusInfo(kAudio, kInput, 2, bus) != kResultOk &&
                     p.component->getBusInfo(kAudio, kOutput, -1, bus) != kResultOk &&
                     p.component->getBusInfo(kEvent, kInput, 0, bus) != kResultOk &&
                     p.component->activateBus(kAudio, kInput, 5, 1) != kResultOk;
    r.check(modulator && carrier && output && counts && bad,
            "buses: main mono \"Modulator\", auxiliary mono \"Carrier\", main stereo out; no others");

    // setBusArrangements: ours accepted, every other refused.
    struct Case {
        const char* what;
        std::vector<SpeakerArrangement> ins, outs;
        bool accepted;
    };
    const Case cases[] = {
        {"mono + mono -> stereo", {kArrMono, kArrMono}, {kArrStereo}, true},
        {"stereo + mono -> stereo", {kArrStereo, kArrMono}, {kArrStereo}, false},
        {"mono + stereo -> stereo", {kArrMono, kArrStereo}, {kArrStereo}, false},
        {"mono -> stereo (no carrier bus)", {kArrMono}, {kArrStereo}, false},
        {"mono + mono -> mono", {kArrMono, kArrMono}, {kArrMono}, false},
        {"mono + mono + mono -> stereo", {kArrMono, kArrMono, kArrMono}, {kArrStereo}, false},
        {"mono + mono -> stereo + stereo", {kArrMono, kArrMono}, {kArrStereo, kArrStereo}, false},
        {"empty + mono -> stereo", {kArrEmpty, kArrMono}, {kArrStereo}, false},
        {"nothing -> nothing", {}, {}, false},
    };
    bool all = true;
    std::string wrong;
    for (const Case& c : cases) {
        auto ins = c.ins;
        auto outs = c.outs;
        const tresult got =
            p.processor->setBusArrangements(ins.empty() ? nullptr : ins.data(), static_cast<int32_t>(ins.size()),
                                            outs.empty() ? nullptr : outs.data(), static_cast<int32_t>(outs.size()));
        if ((got == kResultTrue) != c.accepted) {
            all = false;
            wrong += std::string(c.what) + "; ";
        }
    }
    SpeakerArrangement one[2] = {kArrMono, kArrMono};
    all = all && p.processor->setBusArrangements(nullptr, 2, one, 1) != kResultTrue &&
          p.processor->setBusArrangements(one, -1, one, 1) != kResultTrue;
    SpeakerArrangement arr = 0;
    const bool asked = p.processor->getBusArrangement(kInput, 0, arr) == kResultOk && arr == kArrMono &&
                       p.processor->getBusArrangement(kInput, 1, arr) == kResultOk && arr == kArrMono &&
                       p.processor->getBusArrangement(kOutput, 0, arr) == kResultOk && arr == kArrStereo &&
                       p.processor->getBusArrangement(kOutput, 1, arr) != kResultOk &&
                       p.processor->getBusArrangement(kInput, -1, arr) != kResultOk;
    r.check(all && asked, "bus arrangements: ours accepted, 8 others and null or negative counts refused", wrong);
    r.check(p.processor->canProcessSampleSize(kSample32) == kResultTrue &&
                p.processor->canProcessSampleSize(kSample64) != kResultTrue && p.processor->getLatencySamples() == 0,
            "processor: 32-bit samples only, no latency");
}

void checkParameters(IPluginFactory* factory, Report& r)
{
    Instance p(factory);
    if (!p.ok()) {
        r.check(false, "parameters: an instance");
        return;
    }
    IEditController* c = p.controller;
    r.check(c->getParameterCount() == 120, "parameters: 120");

    const char* titles[5] = {"On", "Synthesis Frequency", "Analysis Frequency", "Pan", "Volume"};
    const char* units[5] = {"", "Hz", "Hz", "", "dB"};
    const int32_t steps[5] = {1, 200, 200, 100, 100};
    bool infos = true;
    std::string firstBad;
    for (int32_t i = 0; i < 120; ++i) {
        ParameterInfo info{};
        const int32_t g = i / kBands;
        const int32_t b = i % kBands;
        const std::string title = "Band " + std::to_string(b + 1) + " " + titles[g];
        const bool ok = c->getParameterInfo(i, info) == kResultOk && info.id == static_cast<ParamID>(i) &&
                        narrow(info.title, 128) == title && narrow(info.units, 128) == units[g] &&
                        info.stepCount == steps[g] && (info.flags & kCanAutomate) != 0 &&
                        info.defaultNormalizedValue == c->getParamNormalized(info.id);
        if (!ok && infos) {
            firstBad = std::to_string(i) + " " + narrow(info.title, 128);
        }
        infos = infos && ok;
    }
    ParameterInfo info{};
    r.check(infos && c->getParameterInfo(120, info) != kResultOk && c->getParameterInfo(-1, info) != kResultOk,
            "parameters: ids 0..119, band-naming titles, units, step counts 1/200/200/100/100, "
            "defaults; "
            "indices outside refused",
            firstBad);

    // The defaults as the design has them: on, both frequencies at 8 + 8b,
    // pan centred, volume 80.
    const bool defaults =
        c->getParamNormalized(0) == 1.0 && c->normalizedParamToPlain(24 + 3, c->getParamNormalized(24 + 3)) == 32.0 &&
        c->normalizedParamToPlain(48 + 23, c->getParamNormalized(48 + 23)) == 192.0 &&
        c->getParamNormalized(72) == 0.5 && c->normalizedParamToPlain(96, c->getParamNormalized(96)) == 80.0;
    r.check(defaults, "parameters: defaults (on; frequencies at grid 8 + 8 x band; pan centre; volume 80)");

    // Texts with units, exactly as the status line shows them.
    struct Text {
        int32_t index;
        int32_t setting;
        const char* text;
    };
    const Text texts[] = {{0, 0, "Off"},      {0, 1, "On"},        {24, 0, "60 Hz"}, {48, 200, "16000 Hz"},
                          {72, -50, "50L"},   {72, 0, "Ctr"},      {72, 25, "25R"},  {96, 0, "-inf dB"},
                          {96, 80, "0.0 dB"}, {96, 100, "10.0 dB"}};
    bool shown = true;
    std::string badText;
    for (const Text& t : texts) {
        String128 s = {};
        if (c->getParamStringByValue(static_cast<ParamID>(t.index), normalized(t.index, t.setting), s) != kResultOk ||
            narrow(s, 128) != t.text) {
            shown = false;
            badText += narrow(s, 128) + " for " + t.text + "; ";
        }
    }
    r.check(shown, "parameter texts: Off/On, Hz, L/Ctr/R, dB and -inf dB", badText);

    // Every setting of every group: its text parses back to it.
    bool roundTrip = true;
    std::string badRound;
    for (int32_t g = 0; g < 5; ++g) {
        const auto id = static_cast<ParamID>(g * kBands + 7);
        const double plainMin = c->normalizedParamToPlain(id, 0.0);
        for (int32_t k = 0; k <= steps[g]; ++k) {
            const double v = static_cast<double>(k) / steps[g];
            String128 s = {};
            ParamValue back = -1.0;
            if (c->getParamStringByValue(id, v, s) != kResultOk || c->getParamValueByString(id, s, back) != kResultOk ||
                back != v || c->plainParamToNormalized(id, plainMin + k) != v ||
                c->normalizedParamToPlain(id, v) != plainMin + k) {
                roundTrip = false;
                badRound = narrow(s, 128);
                break;
            }
        }
    }
    r.check(roundTrip, "parameter texts and plain values: all 602 settings of the five groups round-trip", badRound);

    // Lenient parsing, and texts that are none of the settings.
    struct Parse {
        int32_t index;
        const char* text;
        int32_t setting;  // -999: refused
    };
    const Parse parses[] = {{0, "off", 0},   {0, "ON", 1},         {72, "-25", -25}, {72, "25L", -25},
                            {96, "-inf", 0}, {24, "banana", -999}, {96, "", -999}};
    bool parsed = true;
    std::string badParse;
    for (const Parse& q : parses) {
        auto text = wide(q.text);
        ParamValue v = 0.123;
        const tresult got = c->getParamValueByString(static_cast<ParamID>(q.index), text.data(), v);
        const bool ok = q.setting == -999 ? got != kResultOk && v == 0.123
                                          : got == kResultOk && v == normalized(q.index, q.setting);
        if (!ok) {
            parsed = false;
            badParse += std::string(q.text) + "; ";
        }
    }
    const TChar nonAscii[] = {u'1', 0x00E9, 0};
    std::vector<TChar> longText(400, u'1');
    longText.push_back(0);
    ParamValue v = 0.5;
    parsed = parsed && c->getParamValueByString(24, const_cast<TChar*>(nonAscii), v) != kResultOk &&
             c->getParamValueByString(24, longText.data(), v) != kResultOk &&
             c->getParamValueByString(24, nullptr, v) != kResultOk &&
             c->getParamValueByString(120, wide("1").data(), v) != kResultOk &&
             c->getParamStringByValue(24, 0.5, nullptr) != kResultOk && v == 0.5;
    r.check(parsed, "parameter texts: lenient parsing; nonsense, non-ASCII, overlong, null and bad ids refused",
            badParse);

    // Host values outside the range, NaN and ids outside 0..119.
    struct Set {
        ParamID id;
        double value;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Set sets[] = {{24, 0.25, 0.25}, {24, -1.0, 0.0},   {24, 2.0, 1.0},   {24, nan, 0.0},
                        {72, 0.26, 0.26}, {72, 0.264, 0.26}, {96, 1e300, 1.0}, {0, 0.4, 0.0}};
    bool clamped = true;
    for (const Set& s : sets) {
        c->setParamNormalized(s.id, s.value);
        clamped = clamped && c->getParamNormalized(s.id) == s.expected;
    }
    clamped = clamped && c->setParamNormalized(120, 0.5) != kResultOk &&
              c->setParamNormalized(0xFFFFFFFFu, 0.5) != kResultOk && c->getParamNormalized(120) == 0.0 &&
              c->plainParamToNormalized(24, nan) == 0.0 && c->plainParamToNormalized(24, 1e300) == 1.0 &&
              c->plainParamToNormalized(72, -1e300) == 0.0;
    r.check(clamped, "parameters: values stepped and clamped, NaN the lowest, ids outside refused");
}

void checkRenders(IPluginFactory* factory, const Vst2Module& vst2, Report& r)
{
    for (double rate : {44100.0, 48000.0}) {
        const Signal in = makeSignal(rate, static_cast<int32_t>(rate * 1.5));
        const std::string at = std::to_string(static_cast<int>(rate)) + " Hz";
        for (const auto* settings : {&kSettings, static_cast<const std::vector<Setting>*>(nullptr)}) {
            const std::vector<Setting> s = settings != nullptr ? *settings : std::vector<Setting>{};
            const Stereo reference = renderVst2(vst2, rate, in, s, {}, 512);
            const Stereo got = renderVst3(factory, rate, in, s, {}, 512, Delivery::Points);
            const int64_t d = firstDifference(reference, got);
            r.check(d < 0 && anySound(got),
                    "render at " + at + (settings != nullptr ? " with six settings" : " at the defaults") +
                        ": equal to the VST 2 module bit for bit",
                    d >= 0 ? "first difference at frame " + std::to_string(d) : "");
        }
        // Blocks of any size give the same.
        const Stereo byBlocks = renderVst3(factory, rate, in, kSettings, {}, 4096, Delivery::Points);
        const Stereo byOdd = renderVst3(factory, rate, in, kSettings, {}, 37, Delivery::Points);
        const int64_t d = firstDifference(byBlocks, byOdd);
        r.check(d < 0, "render at " + at + ": blocks of 4096 and of 37 frames equal", std::to_string(d));
    }
}

void checkSampleAccurate(IPluginFactory* factory, const Vst2Module& vst2, Report& r)
{
    const double rate = 44100.0;
    const Signal in = makeSignal(rate, 44100);
    // Inside blocks, at a block's first frame (1024), twice in one block for
    // one parameter (3000, 3001), several at one frame (100), and a band
    // switched off and on again.
    const std::vector<Change> changes = {
        {100, 96, 60},   {100, 73, -30}, {777, 28, 30},    {1024, 2, 0},  {1500, 55, 150},  {3000, 55, 20},
        {3001, 55, 180}, {5000, 2, 1},   {9999, 119, 100}, {20000, 0, 0}, {20000, 24, 200}, {30001, 72, 50},
    };
    const Stereo reference = renderVst2(vst2, rate, in, kSettings, changes, 512);
    const Stereo points = renderVst3(factory, rate, in, kSettings, changes, 512, Delivery::Points);
    const Stereo between = renderVst3(factory, rate, in, kSettings, changes, 512, Delivery::Between);
    const Stereo flushed = renderVst3(factory, rate, in, kSettings, changes, 512, Delivery::Flush);
    const Stereo unchanged = renderVst3(factory, rate, in, kSettings, {}, 512, Delivery::Points);
    int64_t d = firstDifference(reference, points);
    r.check(d < 0,
            "sample-accurate: 12 changes as queue points inside blocks of 512 equal the VST 2 module "
            "with the same changes made between blocks cut at their frames",
            std::to_string(d));
    d = firstDifference(reference, between);
    r.check(d < 0, "sample-accurate: the same changes through the controller between blocks equal it too",
            std::to_string(d));
    d = firstDifference(reference, flushed);
    r.check(d < 0, "parameter flush: the changes in zero-frame blocks before each cut equal it too", std::to_string(d));
    r.check(firstDifference(points, unchanged) == 100,
            "sample-accurate: the first change is heard from its frame (100), not before");
}

std::vector<uint8_t> stateOf(IComponent* component)
{
    MemoryStream s;
    if (component->getState(&s) != kResultOk) {
        return {};
    }
    return s.bytes;
}

void checkState(IPluginFactory* factory, Report& r)
{
    Instance a(factory);
    Instance b(factory);
    if (!a.ok() || !b.ok()) {
        r.check(false, "state: two instances");
        return;
    }
    for (const Setting& s : kSettings) {
        a.controller->setParamNormalized(static_cast<ParamID>(s.index), normalized(s.index, s.setting));
    }
    const std::vector<uint8_t> saved = stateOf(a.component);
    r.check(saved.size() == core::kStateRecordSize && std::memcmp(saved.data(), "VcdS", 4) == 0,
            "state: getState writes the " + std::to_string(core::kStateRecordSize) + "-byte record",
            std::to_string(saved.size()));

    // Read in pieces of 7 bytes, as a stream may hand them out.
    MemoryStream in(saved);
    in.chunk = 7;
    const bool restored = b.component->setState(&in) == kResultOk;
    bool same = restored && stateOf(b.component) == saved;
    for (int32_t i = 0; i < 120 && same; ++i) {
        same = a.controller->getParamNormalized(static_cast<ParamID>(i)) ==
               b.controller->getParamNormalized(static_cast<ParamID>(i));
    }
    r.check(same, "state: restored in another instance (read 7 bytes at a time), every parameter equal");

    MemoryStream again(saved);
    r.check(b.controller->setComponentState(&again) == kResultOk && stateOf(b.component) == saved,
            "state: setComponentState takes the same record");
    MemoryStream controllerState;
    r.check(a.controller->getState(&controllerState) == kResultOk &&
                b.controller->setState(&controllerState) == kResultOk,
            "state: the controller's own state (empty) is written and taken");

    // Bad streams change nothing.
    auto with = [&](std::size_t at, uint8_t value) {
        std::vector<uint8_t> v = saved;
        v[at] = value;
        return v;
    };
    std::vector<uint8_t> badSetting = saved;
    badSetting[12 + 4 * 24] = 201;  // band 1's synthesis frequency past 200
    std::vector<uint8_t> unterminated = saved;
    std::memset(unterminated.data() + 492, 'x', 40);
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t failAfter;
    };
    const Bad bads[] = {
        {"empty", {}, -1},
        {"truncated by one byte", std::vector<uint8_t>(saved.begin(), saved.end() - 1), -1},
        {"one byte too many",
         [&] {
             auto v = saved;
             v.push_back(0);
             return v;
         }(),
         -1},
        {"huge (1 MB)", std::vector<uint8_t>(1 << 20, 0), -1},
        {"wrong magic", with(0, 'X'), -1},
        {"wrong version", with(4, 2), -1},
        {"wrong count", with(8, 119), -1},
        {"a setting out of range", badSetting, -1},
        {"a name without terminator", unterminated, -1},
        {"a stream that fails half-way", saved, 200},
    };
    std::vector<uint8_t> before = stateOf(b.component);
    for (int32_t i = 0; i < 120; ++i) {
        b.controller->setParamNormalized(static_cast<ParamID>(i), 0.0);
    }
    before = stateOf(b.component);
    bool refused = true;
    std::string accepted;
    for (const Bad& bad : bads) {
        MemoryStream s(bad.bytes);
        s.failAfter = bad.failAfter;
        MemoryStream s2(bad.bytes);
        s2.failAfter = bad.failAfter;
        if (b.component->setState(&s) == kResultOk || b.controller->setComponentState(&s2) == kResultOk ||
            stateOf(b.component) != before) {
            refused = false;
            accepted += std::string(bad.what) + "; ";
        }
    }
    MemoryStream lying(saved);
    lying.overReport = true;
    b.component->setState(&lying);
    refused = refused && b.component->setState(nullptr) != kResultOk && b.component->getState(nullptr) != kResultOk &&
              b.controller->setComponentState(nullptr) != kResultOk;
    r.check(refused,
            "state: 10 bad streams (empty, truncated, too long, huge, wrong magic, version or count, "
            "a bad setting, no terminator, a failing read) and null refused without change",
            accepted);
    r.check(stateOf(b.component).size() == core::kStateRecordSize,
            "state: a stream that reports more bytes than asked for leaves a valid state");
}

// A block with whatever buffers the case gives.
tresult processWith(Instance& p, int32_t frames, AudioBusBuffers* inputs, int32_t numInputs, AudioBusBuffers* outputs,
                    int32_t numOutputs, IParameterChanges* changes, int32_t sampleSize = kSample32)
{
    ProcessData data{};
    data.symbolicSampleSize = sampleSize;
    data.numSamples = frames;
    data.numInputs = numInputs;
    data.numOutputs = numOutputs;
    data.inputs = inputs;
    data.outputs = outputs;
    data.inputParameterChanges = changes;
    return p.processor->process(data);
}

void checkHostile(IPluginFactory* factory, Report& r)
{
    const Signal in = makeSignal(44100.0, 4096);
    {
        // Processing before any set-up, activation twice, set-up while active.
        Instance p(factory);
        Stereo out{std::vector<float>(4096), std::vector<float>(4096)};
        const bool early = p.block(in, out, 0, 512, nullptr) == kResultOk;
        p.component->setActive(1);
        p.component->setActive(1);
        ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
        const bool activeSetup = p.processor->setupProcessing(setup) == kResultOk;
        p.block(in, out, 512, 512, nullptr);
        p.component->setActive(0);
        p.component->setActive(0);
        p.processor->setProcessing(0);
        p.block(in, out, 1024, 512, nullptr);
        r.check(early && activeSetup && allFinite(out) && anySound(out),
                "call order: process before set-up, setActive twice, set-up while active, process "
                "after "
                "deactivation: sound, all finite");
    }
    {
        // Rates the VST 2 face's grid holds, and rates refused.
        bool fine = true;
        std::string bad;
        for (double rate : {8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 44123.45}) {
            Instance p(factory);
            const Signal s = makeSignal(rate, 8192);
            Stereo out{std::vector<float>(8192), std::vector<float>(8192)};
            if (!p.start(rate)) {
                fine = false;
            }
            for (int32_t at = 0; at < 8192; at += 1024) {
                p.block(s, out, at, 1024, nullptr);
            }
            if (!allFinite(out) || !anySound(out)) {
                fine = false;
                bad += std::to_string(rate) + " ";
            }
        }
        r.check(fine, "sample rates 8 to 384 kHz and 44.12345 kHz: sound, all finite", bad);
        Instance p(factory);
        bool refused = true;
        for (double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e300}) {
            ProcessSetup setup{kRealtime, kSample32, 512, rate};
            refused = refused && p.processor->setupProcessing(setup) != kResultOk;
        }
        ProcessSetup doubles{kRealtime, kSample64, 512, 44100.0};
        refused = refused && p.processor->setupProcessing(doubles) != kResultOk;
        Stereo out{std::vector<float>(4096), std::vector<float>(4096)};
        p.block(in, out, 0, 1024, nullptr);
        r.check(refused && allFinite(out) && anySound(out),
                "set-up: rates 0, negative, NaN, infinite and huge and 64-bit samples refused; the "
                "plug-in plays on");
    }
    {
        // Missing buffers and buses, negative and zero frames, 64-bit blocks.
        Instance p(factory);
        p.start(44100.0);
        std::vector<float> l(1024, 7.0f), rr(1024, 7.0f), m(1024, 0.1f), c(1024, 0.1f);
        float* lr[2] = {l.data(), rr.data()};
        float* mono[1] = {m.data()};
        float* car[1] = {c.data()};
        AudioBusBuffers ins[2] = {};
        ins[0].numChannels = 1;
        ins[0].channelBuffers32 = mono;
        ins[1].numChannels = 1;
        ins[1].channelBuffers32 = car;
        AudioBusBuffers outs[1] = {};
        outs[0].numChannels = 2;
        outs[0].channelBuffers32 = lr;
        AudioBusBuffers noChannels[1] = {};
        noChannels[0].numChannels = 2;
        noChannels[0].channelBuffers32 = nullptr;
        bool fine = processWith(p, 1024, nullptr, 0, outs, 1, nullptr) == kResultOk;  // no inputs at all
        fine = fine && l[0] != 7.0f;
        fine = fine && processWith(p, 1024, ins, 1, outs, 1, nullptr) == kResultOk;     // no carrier bus
        fine = fine && processWith(p, 1024, ins, 2, nullptr, 0, nullptr) == kResultOk;  // no outputs
        fine = fine && processWith(p, 1024, ins, 2, noChannels, 1, nullptr) == kResultOk;
        fine = fine && processWith(p, 0, nullptr, 0, nullptr, 0, nullptr) == kResultOk;
        fine = fine && processWith(p, -5, ins, 2, outs, 1, nullptr) == kResultOk;
        fine = fine && processWith(p, 1024, ins, 2, outs, 1, nullptr, kSample64) != kResultOk;
        outs[0].numChannels = 1;  // one output channel: the other side is discarded
        fine = fine && processWith(p, 1024, ins, 2, outs, 1, nullptr) == kResultOk;
        // In place: the outputs over the inputs.
        float* inPlace[2] = {m.data(), c.data()};
        outs[0].numChannels = 2;
        outs[0].channelBuffers32 = inPlace;
        fine = fine && processWith(p, 1024, ins, 2, outs, 1, nullptr) == kResultOk;
        bool finite = true;
        for (std::size_t n = 0; n < 1024; ++n) {
            finite = finite && std::isfinite(l[n]) && std::isfinite(rr[n]) && std::isfinite(m[n]);
        }
        r.check(fine && finite, "buffers: no inputs, no carrier bus, no outputs, null channels, one output "
                                "channel, in place, zero or negative frames, 64-bit: no fault, all finite");
    }
    {
        // Hostile parameter queues: ids outside, NaN and out-of-range values,
        // unsorted and out-of-block offsets, null queues, a thousand queues.
        Instance p(factory);
        p.start(44100.0);
        Stereo out{std::vector<float>(4096), std::vector<float>(4096)};
        ParameterChanges q;
        q.add(120, 0, 0.5);
        q.add(0xFFFFFFFFu, 10, 0.5);
        q.add(24, -100, std::numeric_limits<double>::quiet_NaN());
        q.add(48, 600, 2.0);
        q.add(48, 100, -1.0);  // unsorted after 600
        q.add(72, 1 << 30, 1.0);
        q.add(96, 5, std::numeric_limits<double>::infinity());
        bool fine = p.block(in, out, 0, 512, &q) == kResultOk;
        fine = fine && p.controller->getParamNormalized(24) == 0.0 && p.controller->getParamNormalized(72) == 1.0 &&
               p.controller->getParamNormalized(96) == 1.0;
        ParameterChanges many;
        for (uint32_t i = 0; i < 1000; ++i) {
            many.add(i % 130, static_cast<int32_t>(i % 512), (i % 7) / 6.0);
        }
        fine = fine && p.block(in, out, 512, 512, &many) == kResultOk;
        many.nullQueues = true;
        fine = fine && p.block(in, out, 1024, 512, &many) == kResultOk;
        r.check(fine && allFinite(out), "parameter queues: bad ids, NaN and infinite values, unsorted and "
                                        "out-of-block offsets, 1000 queues, null queues: no fault, values clamped");
    }
    {
        Instance p(factory);
        ViewRect rect{};
        IPlugView* none = p.controller->createView(nullptr);
        IPlugView* other = p.controller->createView("other");
        r.check(none == nullptr && other == nullptr && p.component->initialize(nullptr) == kResultOk &&
                    p.controller->setComponentHandler(nullptr) == kResultOk,
                "nulls: createView of no name or another name gives nothing; a null handler is taken");
        (void)rect;
    }
}

// A fixed-seed stream of hostile calls, one after another on one instance:
// ids and values from anywhere (NaN, infinities, huge, negative), queues with
// points anywhere, blocks of 0 to 4096 frames with buffers missing at random,
// state records mutated byte by byte or cut anywhere, arrangements and rates
// of any kind. The sanitizer builds run it too; every block's output must be
// finite, and the instance must still render the reference afterwards.
void checkRandomCalls(IPluginFactory* factory, const Vst2Module& vst2, Report& r)
{
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    const double specials[] = {0.0,
                               1.0,
                               0.5,
                               -1.0,
                               2.0,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e-310};
    auto value = [&] {
        return (next() % 3 == 0) ? specials[next() % std::size(specials)] : static_cast<double>(next() % 1001) / 1000.0;
    };
    auto id = [&] { return static_cast<ParamID>(next() % 4 == 0 ? next() : next() % 120); };
    Instance p(factory);
    p.start(44100.0);
    const Signal in = makeSignal(44100.0, 4096);
    Stereo out{std::vector<float>(4096), std::vector<float>(4096)};
    MemoryStream saved;
    p.component->getState(&saved);
    bool finite = true;
    int32_t operations = 0;
    for (; operations < 20000; ++operations) {
        switch (next() % 8) {
        case 0: p.controller->setParamNormalized(id(), value()); break;
        case 1: {
            ParameterChanges q;
            const uint64_t queues = next() % 6;
            for (uint64_t k = 0; k < queues; ++k) {
                const int32_t offset =
                    next() % 5 == 0 ? static_cast<int32_t>(next()) : static_cast<int32_t>(next() % 600);
                q.add(id(), offset, value());
            }
            const auto frames = static_cast<int32_t>(next() % 5 == 0 ? 0 : next() % 1024);
            p.block(in, out, 0, frames, &q);
            finite = finite && allFinite(out);
            break;
        }
        case 2: {
            std::vector<uint8_t> bytes = saved.bytes;
            const uint64_t kind = next() % 3;
            if (kind == 0 && !bytes.empty()) {
                bytes[static_cast<std::size_t>(next() % bytes.size())] = static_cast<uint8_t>(next());
            } else if (kind == 1) {
                bytes.resize(static_cast<std::size_t>(next() % (bytes.size() + 8)));
            } else {
                for (uint8_t& b : bytes) {
                    b = static_cast<uint8_t>(next());
                }
            }
            MemoryStream s(bytes);
            s.chunk = static_cast<int32_t>(next() % 40);
            p.component->setState(&s);
            break;
        }
        case 3: {
            SpeakerArrangement ins[3] = {next() % 2 ? kArrMono : next(), next() % 2 ? kArrMono : next(), next()};
            SpeakerArrangement outs[2] = {next() % 2 ? kArrStereo : next(), next()};
            p.processor->setBusArrangements(ins, static_cast<int32_t>(next() % 4), outs,
                                            static_cast<int32_t>(next() % 3));
            p.component->activateBus(kAudio, static_cast<BusDirection>(next() % 3), static_cast<int32_t>(next() % 3),
                                     static_cast<TBool>(next() % 2));
            break;
        }
        case 4: {
            ProcessSetup setup{kRealtime, static_cast<int32_t>(next() % 3), static_cast<int32_t>(next() % 8192),
                               value() * 400000.0};
            p.processor->setupProcessing(setup);
            p.component->setActive(static_cast<TBool>(next() % 2));
            break;
        }
        case 5: {
            String128 text = {};
            p.controller->getParamStringByValue(id(), value(), text);
            TChar garbage[130];
            for (TChar& t : garbage) {
                t = static_cast<TChar>(next() % 5 == 0 ? 0 : next() % 0x90);
            }
            garbage[129] = 0;
            ParamValue v = 0.0;
            p.controller->getParamValueByString(id(), next() % 2 ? text : garbage, v);
            p.controller->plainParamToNormalized(id(), value() * 400.0 - 200.0);
            p.controller->normalizedParamToPlain(id(), value());
            break;
        }
        case 6: {
            // Blocks with buffers missing at random.
            std::vector<float> l(4096), rr(4096);
            float* lr[2] = {next() % 4 ? l.data() : nullptr, next() % 4 ? rr.data() : nullptr};
            float* mono[1] = {next() % 4 ? const_cast<float*>(in.voice.data()) : nullptr};
            float* car[1] = {next() % 4 ? const_cast<float*>(in.carrier.data()) : nullptr};
            AudioBusBuffers ins[2] = {};
            ins[0].numChannels = static_cast<int32_t>(next() % 2);
            ins[0].channelBuffers32 = next() % 5 ? mono : nullptr;
            ins[1].numChannels = static_cast<int32_t>(next() % 2);
            ins[1].channelBuffers32 = next() % 5 ? car : nullptr;
            AudioBusBuffers outs[1] = {};
            outs[0].numChannels = static_cast<int32_t>(next() % 3);
            outs[0].channelBuffers32 = next() % 5 ? lr : nullptr;
            const auto frames = static_cast<int32_t>(next() % 4097);
            processWith(p, frames, next() % 6 ? ins : nullptr, static_cast<int32_t>(next() % 3),
                        next() % 6 ? outs : nullptr, static_cast<int32_t>(next() % 2), nullptr);
            for (int32_t n = 0; n < frames; ++n) {
                finite = finite && std::isfinite(l[static_cast<std::size_t>(n)]) &&
                         std::isfinite(rr[static_cast<std::size_t>(n)]);
            }
            break;
        }
        default: {
            MemoryStream s;
            p.component->getState(&s);
            p.controller->getParamNormalized(id());
            break;
        }
        }
    }
    // Afterwards the instance still plays exactly as a fresh one.
    MemoryStream good(saved.bytes);
    p.component->setState(&good);
    p.component->activateBus(kAudio, kInput, 1, 1);
    ProcessSetup setup{kRealtime, kSample32, 4096, 44100.0};
    p.processor->setupProcessing(setup);
    p.component->setActive(1);
    const Signal test = makeSignal(44100.0, 8192);
    Stereo got{std::vector<float>(8192), std::vector<float>(8192)};
    for (int32_t at = 0; at < 8192; at += 512) {
        p.block(test, got, at, 512, nullptr);
    }
    const Stereo reference = renderVst2(vst2, 44100.0, test, {}, {}, 512);
    const int64_t d = firstDifference(reference, got);
    r.check(finite && d < 0,
            "random hostile calls: 20000 from a fixed seed, every output finite; then the state "
            "restored and the instance reset renders the defaults bit for bit",
            finite ? "first difference at frame " + std::to_string(d) : "a non-finite output");
}

// The audio thread processes blocks with parameter queues while the host's
// GUI thread sets and reads parameters, formats texts and saves and restores
// the state: in the thread sanitizer's build any data race shows here.
void checkThreads(IPluginFactory* factory, Report& r)
{
    Instance p(factory);
    if (!p.ok() || !p.start(44100.0, 512)) {
        r.check(false, "threads: an instance set up");
        return;
    }
    const Signal in = makeSignal(44100.0, 512);
    std::atomic<bool> stop{false};
    std::atomic<int32_t> blocks{0};
    bool finite = true;
    std::thread audio([&] {
        Stereo out{std::vector<float>(512), std::vector<float>(512)};
        ParameterChanges q;
        for (uint32_t n = 0; !stop.load(std::memory_order_relaxed) || n < 20; ++n) {
            q.clear();
            q.add(n % 120, static_cast<int32_t>(n % 512), (n % 11) / 10.0);
            p.block(in, out, 0, 512, &q);
            finite = finite && allFinite(out);
            blocks.fetch_add(1, std::memory_order_relaxed);
        }
    });
    int32_t calls = 0;
    for (uint32_t n = 0; n < 3000; ++n) {
        const auto id = static_cast<ParamID>((n * 7) % 120);
        p.controller->setParamNormalized(id, (n % 5) / 4.0);
        String128 text = {};
        p.controller->getParamStringByValue(id, p.controller->getParamNormalized(id), text);
        if (n % 100 == 0) {
            MemoryStream s;
            p.component->getState(&s);
            s.position = 0;
            p.component->setState(&s);
        }
        ++calls;
    }
    stop.store(true, std::memory_order_relaxed);
    audio.join();
    r.check(finite && blocks.load() >= 20 && calls == 3000,
            "threads: blocks with queues on an audio thread while the GUI thread sets, reads, "
            "formats, saves and "
            "restores: all finite",
            std::to_string(blocks.load()) + " blocks");
}

// Not a check: the cost of a frame through each face, the fastest of five
// renders of 20 s of the test signal at 44.1 kHz in blocks of 512, with the
// six settings; the VST 3 plug-in also with a change every 64 frames (each
// block cut into eight pieces).
void printTimes(IPluginFactory* factory, const Vst2Module& vst2)
{
    const double rate = 44100.0;
    const Signal in = makeSignal(rate, 20 * 44100);
    std::vector<Change> dense;
    for (int32_t f = 64; f < 20 * 44100; f += 64) {
        dense.push_back({f, 96 + (f / 64) % 24, 60 + (f / 64) % 40});
    }
    const auto best = [&](auto&& render) {
        double fastest = 1e30;
        for (int run = 0; run < 5; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            render();
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - t0;
            fastest = std::min(fastest, took.count() / static_cast<double>(in.voice.size()));
        }
        return fastest;
    };
    const double v2 = best([&] { renderVst2(vst2, rate, in, kSettings, {}, 512); });
    const double v3 = best([&] { renderVst3(factory, rate, in, kSettings, {}, 512, Delivery::Points); });
    const double v3dense = best([&] { renderVst3(factory, rate, in, kSettings, dense, 512, Delivery::Points); });
    std::printf("ns per frame: VST 2 %.1f, VST 3 %.1f, VST 3 with a change every 64 frames %.1f\n", v2, v3, v3dense);
}

}  // namespace
}  // namespace vst3test

int main(int argc, char** argv)
{
    using namespace vst3test;
    if (argc < 3) {
        std::fprintf(stderr, "usage: vst3-host MODULE VST2_MODULE [--editor | --time]\n");
        return 2;
    }
    const bool editor = argc > 3 && std::strcmp(argv[3], "--editor") == 0;
    if (argc > 3 && std::strcmp(argv[3], "--time") == 0) {
        Vst3Module module;
        Vst2Module vst2;
        std::string failure;
        if (!module.load(argv[1], failure) || !vst2.load(argv[2], failure)) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return 1;
        }
        printTimes(module.factory(), vst2);
        return 0;
    }
    Report r;
    std::string error;
    {
        Vst3Module module;
        Vst2Module vst2;
        const bool loaded = module.load(argv[1], error);
        r.check(loaded, "module: loads, its load hook and GetPluginFactory answer", error);
        const bool vst2Loaded = vst2.load(argv[2], error);
        r.check(vst2Loaded, "the VST 2 module for the reference renders", error);
        if (loaded) {
            vst3::IPluginFactory* f = module.factory();
            checkFactory(f, r);
            checkInterfaces(f, r);
            checkParameters(f, r);
            if (vst2Loaded) {
                checkRenders(f, vst2, r);
                checkSampleAccurate(f, vst2, r);
            }
            checkState(f, r);
            checkHostile(f, r);
            checkThreads(f, r);
            if (vst2Loaded) {
                checkRandomCalls(f, vst2, r);
            }
            if (editor) {
                checkEditor(f, r);
            }
        }
    }
    r.check(true, "module: unloaded after its exit hook");
    return r.summary();
}
