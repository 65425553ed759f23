// Our CLAP host, on Linux and under Wine: guards what a CLAP host sees of the
// module (entry, descriptor, ports and their configurations, the 120
// parameters with their texts, flush, state and bad streams, the life cycle
// taken out of order, the editor's churn with host changes and gestures, calls
// on the wrong thread) and writes its renders for the comparison with the
// VST 2 module. Usage: clap-host <vocoder.clap> <renders.bin> [<vocoder-checked.clap>]
#include "editor/EditorLayout.h"
#include "tests/clap/ClapRender.h"
#include "tests/clap/ParentWindow.h"
#include "tests/windows/RenderFile.h"
#if !defined(_WIN32)
#include "core/Parameters.h"
#include "editor/EditorView.h"
#include "formats/vst2/VocoderPlugin.h"
#include "gui/raster/RasterContext.h"
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

namespace claptest {
namespace {

using render::kBands;

std::string str(double v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", v);
    return text;
}

// The published parameter layout: ranges, defaults and the name of each group.
constexpr int32_t kMin[5] = {0, 0, 0, -50, 0};
constexpr int32_t kMax[5] = {1, 200, 200, 50, 100};
const char* const kTitles[5] = {"On", "Synthesis Frequency", "Analysis Frequency", "Pan", "Volume"};
int32_t defaultOf(int32_t index)
{
    const int32_t group = index / kBands, band = index % kBands;
    const int32_t defaults[5] = {1, 8 + 8 * band, 8 + 8 * band, 0, 80};
    return defaults[group];
}

// --- entry and descriptor -------------------------------------------------------------------

void checkEntry(const clap::PluginEntry& entry, TestHost& host, const std::string& path, Report& report)
{
    report.check(entry.clapVersion.major == 1, "entry speaks CLAP 1.x",
                 std::to_string(entry.clapVersion.major) + "." + std::to_string(entry.clapVersion.minor));
    const auto* factory = static_cast<const clap::PluginFactory*>(entry.getFactory(clap::kPluginFactoryId));
    report.check(factory != nullptr, "the plug-in factory is there");
    report.check(entry.getFactory("clap.preset-discovery-factory/2") == nullptr && entry.getFactory(nullptr) == nullptr,
                 "no factory for other ids");
    if (factory == nullptr) {
        return;
    }
    report.check(factory->createPlugin(factory, host.host(), pluginId()) == nullptr,
                 "no plug-in before the entry's init");
    report.check(!entry.init(nullptr), "init without a path refused");
    report.check(entry.init(path.c_str()), "init with the module's path");
    report.check(factory->getPluginCount(factory) == 1, "one plug-in");
    report.check(factory->getPluginDescriptor(factory, 1) == nullptr, "no second descriptor");
    const clap::PluginDescriptor* d = factory->getPluginDescriptor(factory, 0);
    if (!report.check(d != nullptr, "descriptor 0")) {
        return;
    }
    report.check(d->clapVersion.major == 1 && std::strcmp(d->id, pluginId()) == 0, "descriptor id", d->id);
    report.check(std::strcmp(d->name, "Vocoder") == 0 && d->vendor != nullptr && d->vendor[0] != '\0' &&
                     d->version != nullptr && std::strcmp(d->version, "1.0.0") == 0,
                 "descriptor name, vendor and version");
    bool effect = false, stereo = false;
    int count = 0;
    for (const char* const* f = d->features; f != nullptr && *f != nullptr; ++f, ++count) {
        effect = effect || std::strcmp(*f, "audio-effect") == 0;
        stereo = stereo || std::strcmp(*f, "stereo") == 0;
    }
    report.check(effect && stereo, "features name an audio effect in stereo", std::to_string(count) + " features");
    report.check(factory->createPlugin(factory, host.host(), "channel-vocoder.other") == nullptr &&
                     factory->createPlugin(factory, nullptr, pluginId()) == nullptr &&
                     factory->createPlugin(factory, host.host(), nullptr) == nullptr,
                 "no plug-in for another id, a null host or a null id");
}

// --- the instance and its ports ------------------------------------------------------------

void checkPorts(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "plug-in created and initialised")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    const int reports = host.misbehaviourReports.load();
    report.check(!p->init(p) && host.misbehaviourReports.load() > reports, "a second init refused and reported");
    report.check(in.latency != nullptr && in.latency->get(p) == 0, "latency 0");
    report.check(in.tail != nullptr && in.tail->get(p) > 0 && in.tail->get(p) < 2147483647u, "a finite tail");
    report.check(in.gui != nullptr, "gui extension");
#if defined(_WIN32)
    report.check(in.timer == nullptr && in.posixFd == nullptr, "no timer or descriptor support on Windows");
#else
    report.check(in.timer != nullptr && in.posixFd != nullptr, "timer and descriptor support on X11");
#endif
    report.check(p->getExtension(p, "clap.bogus") == nullptr && p->getExtension(p, nullptr) == nullptr,
                 "no extension for other ids");

    struct PortCase {
        bool isInput;
        uint32_t index;
        clap::Id id;
        const char* name;
        uint32_t flags;
        uint32_t channels;
        const char* type;
    };
    const PortCase sidechain[] = {
        {true, 0, 0, "Modulator", clap::AudioPortIsMain, 1, clap::kPortMono},
        {true, 1, 1, "Carrier", 0, 1, clap::kPortMono},
        {false, 0, 0, "Output", clap::AudioPortIsMain, 2, clap::kPortStereo},
    };
    const PortCase twoChannel[] = {
        {true, 0, 2, "Modulator + Carrier", clap::AudioPortIsMain, 2, clap::kPortStereo},
        {false, 0, 0, "Output", clap::AudioPortIsMain, 2, clap::kPortStereo},
    };
    const auto checkLayout = [&](const char* label, const PortCase* cases, std::size_t n, uint32_t inputs) {
        report.check(
            in.ports->count(p, true) == inputs && in.ports->count(p, false) == 1, std::string(label) + ": port counts",
            std::to_string(in.ports->count(p, true)) + " in, " + std::to_string(in.ports->count(p, false)) + " out");
        for (std::size_t k = 0; k < n; ++k) {
            const PortCase& c = cases[k];
            clap::AudioPortInfo info{};
            const bool got = in.ports->get(p, c.index, c.isInput, &info);
            report.check(got && info.id == c.id && std::strcmp(info.name, c.name) == 0 && info.flags == c.flags &&
                             info.channelCount == c.channels && info.portType != nullptr &&
                             std::strcmp(info.portType, c.type) == 0 && info.inPlacePair == clap::kInvalidId,
                         std::string(label) + ": port " + c.name, got ? info.name : "refused");
        }
        clap::AudioPortInfo info{};
        report.check(!in.ports->get(p, inputs, true, &info) && !in.ports->get(p, 1, false, &info) &&
                         !in.ports->get(p, 0, true, nullptr),
                     std::string(label) + ": no port past the last, none into a null record");
    };
    checkLayout("sidechain layout", sidechain, std::size(sidechain), 2);

    report.check(in.configs->count(p) == 2, "two port configurations");
    clap::AudioPortsConfig config{};
    const bool first = in.configs->get(p, 0, &config);
    report.check(first && config.id == 0 && config.inputPortCount == 2 && config.outputPortCount == 1 &&
                     config.hasMainInput && config.mainInputChannelCount == 1 &&
                     std::strcmp(config.mainInputPortType, clap::kPortMono) == 0 && config.hasMainOutput &&
                     config.mainOutputChannelCount == 2,
                 "configuration 0: main mono input, a second input, stereo output", config.name);
    const bool second = in.configs->get(p, 1, &config);
    report.check(second && config.id == 1 && config.inputPortCount == 1 && config.mainInputChannelCount == 2 &&
                     std::strcmp(config.mainInputPortType, clap::kPortStereo) == 0,
                 "configuration 1: one stereo input", config.name);
    report.check(!in.configs->get(p, 2, &config) && !in.configs->get(p, 0, nullptr), "no third configuration");
    report.check(in.configs->select(p, 1), "configuration 1 selected");
    checkLayout("two-channel layout", twoChannel, std::size(twoChannel), 1);
    report.check(!in.configs->select(p, 2) && !in.configs->select(p, clap::kInvalidId),
                 "unknown configurations refused");
    report.check(in.configs->select(p, 0) && in.ports->count(p, true) == 2, "back to configuration 0");
    bool started = p->activate(p, 48000.0, 1, 256);
    report.check(started && !in.configs->select(p, 1) && in.ports->count(p, true) == 2,
                 "no configuration change while active");
    if (started) {
        p->deactivate(p);
    }
    in.destroy();
}

// --- parameters -------------------------------------------------------------------------------

void checkParams(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "plug-in for the parameter checks")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    const clap::PluginParams& params = *in.params;
    report.check(params.count(p) == 120, "120 parameters");
    int infoFaults = 0;
    std::string firstFault;
    for (uint32_t i = 0; i < 120; ++i) {
        clap::ParamInfo info{};
        const int32_t group = static_cast<int32_t>(i) / kBands, band = static_cast<int32_t>(i) % kBands;
        const std::string name = "Band " + std::to_string(band + 1) + " " + kTitles[group];
        const uint32_t flags = clap::ParamIsStepped | clap::ParamIsAutomatable;
        const bool ok = params.getInfo(p, i, &info) && info.id == i && (info.flags & flags) == flags &&
                        (info.flags & (clap::ParamIsReadonly | clap::ParamIsHidden | clap::ParamIsModulatable)) == 0 &&
                        info.minValue == kMin[group] && info.maxValue == kMax[group] &&
                        info.defaultValue == defaultOf(static_cast<int32_t>(i)) && name == info.name &&
                        in.value(i) == defaultOf(static_cast<int32_t>(i));
        if (!ok && infoFaults++ == 0) {
            firstFault = "parameter " + std::to_string(i) + " \"" + info.name + "\" " + str(info.minValue) + ".." +
                         str(info.maxValue) + " default " + str(info.defaultValue) + " value " + str(in.value(i));
        }
    }
    report.check(infoFaults == 0, "every parameter's id, flags, range, default, name and value", firstFault);
    clap::ParamInfo info{};
    report.check(!params.getInfo(p, 120, &info) && !params.getInfo(p, 0, nullptr), "no parameter 120");
    double v = 0.0;
    report.check(!params.getValue(p, 120, &v) && !params.getValue(p, 0, nullptr), "no value of parameter 120");

    // Every setting of every parameter to text and back.
    int trips = 0, tripFaults = 0;
    for (uint32_t i = 0; i < 120; ++i) {
        const int32_t group = static_cast<int32_t>(i) / kBands;
        for (int32_t s = kMin[group]; s <= kMax[group]; ++s) {
            char text[256];
            double back = -999.0;
            const bool ok =
                params.valueToText(p, i, s, text, sizeof(text)) && params.textToValue(p, i, text, &back) && back == s;
            ++trips;
            if (!ok && tripFaults++ == 0) {
                firstFault = "parameter " + std::to_string(i) + " setting " + std::to_string(s) + " \"" + text +
                             "\" read back as " + str(back);
            }
        }
    }
    report.check(tripFaults == 0, std::to_string(trips) + " settings to text and back", firstFault);

    // What a person types, and what is refused.
    struct TextCase {
        uint32_t id;
        const char* text;
        bool accepted;
        double value;
    };
    const TextCase texts[] = {
        {0, "Off", true, 0},
        {0, "on", true, 1},
        {96, "-inf dB", true, 0},
        {96, "0 dB", true, 80},
        {72, "Ctr", true, 0},
        {72, "50L", true, -50},
        {72, "50R", true, 50},
        {0, "", false, 0},
        {96, "loud", false, 0},
        {120, "On", false, 0},
        {clap::kInvalidId, "1", false, 0},
    };
    for (const TextCase& t : texts) {
        double value = -999.0;
        const bool accepted = params.textToValue(p, t.id, t.text, &value);
        report.check(accepted == t.accepted && (!accepted || value == t.value),
                     "text \"" + std::string(t.text) + "\" for parameter " + std::to_string(t.id),
                     accepted ? "read as " + str(value) : "refused");
    }
    report.check(!params.textToValue(p, 0, nullptr, &v) && !params.textToValue(p, 0, "On", nullptr),
                 "no text, or nowhere to put its value: refused");
    // Texts into small buffers: whole or refused, never past the capacity.
    char small[8];
    std::memset(small, 'Z', sizeof(small));
    const bool tiny = params.valueToText(p, 96, 0.0, small, 3);
    report.check(!tiny && small[3] == 'Z', "a text that does not fit is refused, the buffer's end untouched");
    report.check(!params.valueToText(p, 0, 1.0, small, 0) && !params.valueToText(p, 0, 1.0, nullptr, 8) &&
                     !params.valueToText(p, 120, 1.0, small, 8),
                 "no text without a buffer or for parameter 120");
    char a[64], b[64];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    report.check(params.valueToText(p, 24, 100.4, a, sizeof(a)) && params.valueToText(p, 24, 100.0, b, sizeof(b)) &&
                     std::strcmp(a, b) == 0,
                 "a value between steps shows as its nearest setting", a);
    report.check(params.valueToText(p, 96, nan, a, sizeof(a)) && params.valueToText(p, 96, 1.0e300, b, sizeof(b)),
                 "NaN and huge values have texts too", std::string(a) + ", " + b);

    // Changes by flush, with the plug-in inactive (main thread).
    EventList events;
    OutputList out;
    const double inf = std::numeric_limits<double>::infinity();
    struct FlushCase {
        const char* what;
        uint32_t id;
        double value;
        double expected;
    };
    const FlushCase flushes[] = {
        {"a volume", 96, 55.0, 55.0},
        {"a pan below its range", 72, -80.0, -50.0},
        {"a grid index above", 24, 250.0, 200.0},
        {"NaN", 48, nan, 0.0},
        {"infinity", 97, inf, 100.0},
        {"minus infinity", 73, -inf, -50.0},
        {"a half step", 25, 99.5, 100.0},
        {"just under half", 26, 99.49, 99.0},
        {"on/off at 0.5", 1, 0.5, 1.0},
        {"on/off at 0.4", 2, 0.4, 0.0},
    };
    for (const FlushCase& f : flushes) {
        events.value(0, f.id, f.value);
    }
    events.value(0, 120, 1.0);
    events.value(0, clap::kInvalidId, 1.0);
    events.gesture(0, 3, true);
    // A value event cut short, and one in another event space: both ignored.
    clap::ParamValueEvent cut{};
    cut.header = {sizeof(clap::ParamValueEvent) - 8, 0, clap::kCoreEventSpaceId, clap::EventParamValue, 0};
    cut.paramId = 99;
    cut.value = 0.0;
    std::vector<uint8_t> bytes(sizeof(cut));
    std::memcpy(bytes.data(), &cut, sizeof(cut));
    events.raw(bytes);
    clap::ParamValueEvent foreign = cut;
    foreign.header.size = sizeof(foreign);
    foreign.header.spaceId = 7;
    std::memcpy(bytes.data(), &foreign, sizeof(foreign));
    events.raw(bytes);
    params.flush(p, events.list(), out.list());
    for (const FlushCase& f : flushes) {
        report.check(in.value(f.id) == f.expected, std::string("flush: ") + f.what,
                     "parameter " + std::to_string(f.id) + " is " + str(in.value(f.id)));
    }
    report.check(in.value(99) == 80.0 && in.value(3) == 1.0, "flush: short, foreign and gesture events change nothing");
    report.check(out.sent.empty(), "flush: nothing sent back without an editor");
    params.flush(p, nullptr, nullptr);
    report.check(in.value(96) == 55.0, "flush without lists does nothing");
    in.destroy();
}

// --- state --------------------------------------------------------------------------------

void checkState(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance a = Instance::create(entry, host);
    Instance b = Instance::create(entry, host);
    if (!report.check(a && b, "two plug-ins for the state checks")) {
        return;
    }
    EventList events;
    for (uint32_t i = 0; i < 120; ++i) {
        const int32_t group = static_cast<int32_t>(i) / kBands;
        events.value(0, i, kMin[group] + static_cast<int32_t>(i * 7) % (kMax[group] - kMin[group] + 1));
    }
    a.params->flush(a.plugin, events.list(), nullptr);
    MemoryStream saved;
    report.check(a.state->save(a.plugin, &saved.out) && saved.bytes.size() == 532, "state saved: 532 bytes",
                 std::to_string(saved.bytes.size()) + " bytes");
    MemoryStream pieces;
    pieces.chunk = 7;
    report.check(a.state->save(a.plugin, &pieces.out) && pieces.bytes == saved.bytes,
                 "state saved through a stream that takes 7 bytes a write: the same bytes");
    MemoryStream failing;
    failing.failAfter = 100;
    report.check(!a.state->save(a.plugin, &failing.out) && !a.state->save(a.plugin, nullptr),
                 "a save into a failing or missing stream fails");

    const int rescans = host.rescans.load();
    MemoryStream bytewise;
    bytewise.bytes = saved.bytes;
    bytewise.chunk = 1;
    const bool loaded = b.state->load(b.plugin, &bytewise.in);
    int differing = 0;
    for (uint32_t i = 0; i < 120; ++i) {
        differing += a.value(i) != b.value(i) ? 1 : 0;
    }
    report.check(loaded && differing == 0, "state loaded one byte a read: all 120 values equal",
                 std::to_string(differing) + " differ");
    report.check(host.rescans.load() == rescans + 1, "a load asks the host to read the values anew");

    // Bad streams: each refused, every value as it was, no rescan asked.
    const auto patched = [&](std::size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> bytes = saved.bytes;
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    std::vector<uint8_t> truncated(saved.bytes.begin(), saved.bytes.end() - 1);
    std::vector<uint8_t> oversized = saved.bytes;
    oversized.push_back(0);
    std::vector<uint8_t> unterminated = saved.bytes;
    std::fill(unterminated.end() - 40, unterminated.end(), static_cast<uint8_t>('x'));
    struct BadStream {
        const char* what;
        std::vector<uint8_t> bytes;
        std::size_t failAfter;
        bool overclaim;
    };
    const std::size_t volume0 = 12 + 4 * 96;
    const BadStream bad[] = {
        {"an empty stream", {}, SIZE_MAX, false},
        {"one byte short", truncated, SIZE_MAX, false},
        {"one byte over", oversized, SIZE_MAX, false},
        {"another magic", patched(0, {'X'}), SIZE_MAX, false},
        {"version 2", patched(4, {2, 0, 0, 0}), SIZE_MAX, false},
        {"119 settings", patched(8, {119, 0, 0, 0}), SIZE_MAX, false},
        {"a volume of 101", patched(volume0, {101, 0, 0, 0}), SIZE_MAX, false},
        {"a pan of -51", patched(12 + 4 * 72, {0xCD, 0xFF, 0xFF, 0xFF}), SIZE_MAX, false},
        {"an on/off of 2", patched(12, {2, 0, 0, 0}), SIZE_MAX, false},
        {"a name without its terminator", unterminated, SIZE_MAX, false},
        {"a read error after 100 bytes", saved.bytes, 100, false},
        {"a read that claims more than asked", saved.bytes, SIZE_MAX, true},
    };
    std::vector<double> before(120);
    for (uint32_t i = 0; i < 120; ++i) {
        before[i] = b.value(i);
    }
    for (const BadStream& s : bad) {
        MemoryStream stream;
        stream.bytes = s.bytes;
        stream.failAfter = s.failAfter;
        stream.overclaim = s.overclaim;
        const int rescansBefore = host.rescans.load();
        const bool accepted = b.state->load(b.plugin, &stream.in);
        int changed = 0;
        for (uint32_t i = 0; i < 120; ++i) {
            changed += b.value(i) != before[i] ? 1 : 0;
        }
        report.check(!accepted && changed == 0 && host.rescans.load() == rescansBefore,
                     std::string("state with ") + s.what + " refused without change",
                     (accepted ? "accepted, " : "") + std::to_string(changed) + " values changed");
    }
    report.check(!b.state->load(b.plugin, nullptr), "a load from no stream refused");
    a.destroy();
    b.destroy();
}

// --- life cycle out of order ---------------------------------------------------------------------

void checkLifeCycle(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "plug-in for the life-cycle checks")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    AudioThread& audio = host.audio();
    std::vector<float> mod(300, 0.25f), car(300, 0.5f), left(300), right(300);
    float* monoIn[2] = {mod.data(), car.data()};
    float* outs[2] = {left.data(), right.data()};
    clap::AudioBuffer inputs[2] = {{&monoIn[0], nullptr, 1, 0, 0}, {&monoIn[1], nullptr, 1, 0, 0}};
    clap::AudioBuffer output = {outs, nullptr, 2, 0, 0};
    clap::Process process{};
    process.framesCount = 256;
    process.audioInputs = inputs;
    process.audioOutputs = &output;
    process.audioInputsCount = 2;
    process.audioOutputsCount = 1;
    const auto run = [&](clap::Process* proc) {
        int32_t status = -1;
        audio.run([&] { status = p->process(p, proc); });
        return status;
    };
    const auto start = [&] {
        bool ok = false;
        audio.run([&] { ok = p->startProcessing(p); });
        return ok;
    };
    const auto stop = [&] { audio.run([&] { p->stopProcessing(p); }); };

    report.check(run(&process) == clap::ProcessError, "process before activate: an error");
    report.check(!start(), "start_processing before activate refused");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    report.check(!p->activate(p, 0.0, 1, 256) && !p->activate(p, -44100.0, 1, 256) && !p->activate(p, nan, 1, 256) &&
                     !p->activate(p, std::numeric_limits<double>::infinity(), 1, 256) &&
                     !p->activate(p, 44100.0, 64, 32) && !p->activate(p, 44100.0, 0, 0),
                 "activate with no usable rate or block range refused");
    report.check(p->activate(p, 44100.0, 1, 256), "activate");
    report.check(!p->activate(p, 48000.0, 1, 256), "a second activate refused");
    report.check(run(&process) == clap::ProcessError, "process before start_processing: an error");
    report.check(start(), "start_processing");
    report.check(!start(), "a second start_processing refused");
    std::fill(left.begin(), left.end(), 7.0f);
    report.check(run(&process) == clap::ProcessContinue && left[0] != 7.0f && std::isfinite(left[255]),
                 "process renders");
    process.framesCount = 257;
    std::fill(left.begin(), left.end(), 7.0f);
    report.check(run(&process) == clap::ProcessError && left[0] == 7.0f,
                 "a block longer than the activation's maximum is not rendered");
    process.framesCount = 0;
    report.check(run(&process) == clap::ProcessContinue, "an empty block");
    process.framesCount = 256;
    report.check(run(nullptr) == clap::ProcessError, "process without a process record: an error");
    // Inputs a host did not connect are silence; a missing output is an error.
    clap::Process noCarrier = process;
    noCarrier.audioInputsCount = 1;
    report.check(run(&noCarrier) == clap::ProcessContinue && std::isfinite(right[100]),
                 "no carrier port: rendered with a silent carrier");
    clap::AudioBuffer nullData[2] = {{nullptr, nullptr, 1, 0, 0}, {nullptr, nullptr, 0, 0, 0}};
    clap::Process noInput = process;
    noInput.audioInputs = nullData;
    report.check(run(&noInput) == clap::ProcessContinue, "inputs without data: rendered from silence");
    noInput.audioInputs = nullptr;
    noInput.audioInputsCount = 0;
    report.check(run(&noInput) == clap::ProcessContinue, "no inputs at all: rendered from silence");
    clap::AudioBuffer monoOut = {outs, nullptr, 1, 0, 0};
    clap::Process narrow = process;
    narrow.audioOutputs = &monoOut;
    report.check(run(&narrow) == clap::ProcessError, "a one-channel output: an error, nothing written");
    narrow.audioOutputsCount = 0;
    report.check(run(&narrow) == clap::ProcessError, "no output: an error");
    // A flush between two blocks, on the audio thread: its change is the next block's.
    EventList flushed;
    flushed.value(0, 96, 0.0);
    OutputList out;
    audio.run([&] { in.params->flush(p, flushed.list(), out.list()); });
    report.check(in.value(96) == 0.0, "a flush between blocks while processing takes its changes");

    const int reports = host.misbehaviourReports.load();
    p->deactivate(p);
    report.check(run(&process) == clap::ProcessContinue && host.misbehaviourReports.load() > reports,
                 "deactivate while processing refused and reported");
    stop();
    stop();
    p->deactivate(p);
    p->deactivate(p);
    report.check(run(&process) == clap::ProcessError, "process after deactivate: an error");
    report.check(p->activate(p, 96000.0, 1, 256) && start(), "activate and start again");
    audio.run([&] { p->reset(p); });
    report.check(run(&process) == clap::ProcessContinue, "process after reset");
    // The host lets go of the plug-in while it is still processing.
    in.destroy();
    report.check(true, "destroy while active and processing");
}

// --- the tail
// ---------------------------------------------------------------------------------------

// The tail the plug-in reports, against the output measured: a voice of noise
// for 4096 frames, then silence while the carrier goes on; the output must
// fall 120 dB below its peak within the reported tail and stay there.
void checkTail(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    for (double rate : {8000.0, 44100.0, 192000.0}) {
        for (bool lowest : {false, true}) {
            Instance in = Instance::create(entry, host);
            if (!in) {
                report.check(false, "plug-in for the tail check");
                return;
            }
            const clap::Plugin* p = in.plugin;
            EventList events;
            for (uint32_t b = 0; lowest && b < static_cast<uint32_t>(kBands); ++b) {
                events.value(0, 24 + b, 0.0);  // synthesis and analysis at the bottom of the grid
                events.value(0, 48 + b, 0.0);
            }
            in.params->flush(p, events.list(), nullptr);
            constexpr uint32_t kBlock = 512;
            constexpr std::size_t kVoiceFrames = 4096;
            bool ok = p->activate(p, rate, 1, kBlock);
            const uint32_t tail = in.tail->get(p);
            const std::size_t frames = kVoiceFrames + tail + 8192;
            std::vector<float> modulator(frames, 0.0f), carrier(frames), left(frames), right(frames);
            uint32_t noise = 1;
            for (std::size_t i = 0; i < frames; ++i) {
                noise = noise * 1664525u + 1013904223u;
                if (i < kVoiceFrames) {
                    modulator[i] = static_cast<float>(noise >> 8) / 16777216.0f - 0.5f;
                }
                carrier[i] = static_cast<float>(i % 100) / 100.0f - 0.5f;
            }
            host.audio().run([&] {
                ok = ok && p->startProcessing(p);
                for (std::size_t at = 0; ok && at < frames; at += kBlock) {
                    float* ins[2] = {modulator.data() + at, carrier.data() + at};
                    float* outs[2] = {left.data() + at, right.data() + at};
                    clap::AudioBuffer inputs[2] = {{&ins[0], nullptr, 1, 0, 0}, {&ins[1], nullptr, 1, 0, 0}};
                    clap::AudioBuffer output = {outs, nullptr, 2, 0, 0};
                    clap::Process process{};
                    process.framesCount = static_cast<uint32_t>(std::min<std::size_t>(kBlock, frames - at));
                    process.audioInputs = inputs;
                    process.audioInputsCount = 2;
                    process.audioOutputs = &output;
                    process.audioOutputsCount = 1;
                    ok = p->process(p, &process) == clap::ProcessContinue;
                }
                p->stopProcessing(p);
            });
            p->deactivate(p);
            in.destroy();
            float peak = 0.0f;
            std::size_t last = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                const float level = std::max(std::fabs(left[i]), std::fabs(right[i]));
                peak = i < kVoiceFrames ? std::max(peak, level) : peak;
                last = level > peak * 1.0e-6f ? i : last;
            }
            const std::size_t ringing = last >= kVoiceFrames ? last + 1 - kVoiceFrames : 0;
            report.check(ok && peak > 0.0f && ringing <= tail,
                         "tail at " + str(rate) + " Hz" + (lowest ? ", every band at the lowest grid point" : "") +
                             ": the output is 120 dB down within the " + std::to_string(tail) + " frames reported",
                         "still above after " + std::to_string(ringing) + " frames");
        }
    }
}

// --- what a hostile host sends
// --------------------------------------------------------------------

// xorshift32: the same sequence on every build.
struct Random {
    uint32_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t below(uint32_t n) { return next() % n; }
};

// Blocks of events no host should send (any size, type, event space, time,
// order, id and value bits) and state streams of random and mutated bytes:
// nothing crashes, the output stays finite, every setting stays in its
// range, and a stream is either a valid record or changes nothing.
void checkHostileHost(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "plug-in for the hostile-host table")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    Random random{0x9e3779b9u};
    constexpr uint32_t kBlock = 256;
    bool ok = p->activate(p, 44100.0, 1, kBlock);
    std::vector<float> modulator(kBlock), carrier(kBlock), left(kBlock), right(kBlock);
    int blocks = 0, nonFinite = 0;
    host.audio().run([&] {
        ok = ok && p->startProcessing(p);
        EventList events;
        OutputList out;
        for (int block = 0; ok && block < 600; ++block) {
            events.clear();
            const uint32_t count = random.below(12);
            for (uint32_t e = 0; e < count; ++e) {
                const uint32_t size = random.below(4) == 0 ? random.below(80) : sizeof(clap::ParamValueEvent);
                std::vector<uint8_t> bytes(std::max<std::size_t>(size, sizeof(clap::ParamValueEvent)));
                for (uint8_t& b : bytes) {
                    b = static_cast<uint8_t>(random.next());
                }
                clap::EventHeader header{};
                std::memcpy(&header, bytes.data(), sizeof(header));
                header.size = size;
                header.time = random.below(3) == 0 ? random.next() : random.below(kBlock + 8);
                header.spaceId =
                    random.below(4) == 0 ? static_cast<uint16_t>(random.below(3)) : clap::kCoreEventSpaceId;
                header.type = random.below(2) == 0 ? static_cast<uint16_t>(clap::EventParamValue)
                                                   : static_cast<uint16_t>(random.below(16));
                std::memcpy(bytes.data(), &header, sizeof(header));
                clap::ParamValueEvent value{};
                std::memcpy(&value, bytes.data(), sizeof(value));
                value.paramId = random.below(3) == 0 ? random.next() : random.below(125);
                std::memcpy(bytes.data(), &value, sizeof(value));
                events.raw(bytes);
            }
            for (uint32_t i = 0; i < kBlock; ++i) {
                modulator[i] = static_cast<float>(random.below(2001)) / 1000.0f - 1.0f;
                carrier[i] = static_cast<float>(random.below(2001)) / 1000.0f - 1.0f;
            }
            float* ins[2] = {modulator.data(), carrier.data()};
            float* outs[2] = {left.data(), right.data()};
            clap::AudioBuffer inputs[2] = {{&ins[0], nullptr, 1, 0, 0}, {&ins[1], nullptr, 1, 0, 0}};
            clap::AudioBuffer output = {outs, nullptr, 2, 0, 0};
            clap::Process process{};
            process.framesCount = 1 + random.below(kBlock);
            process.audioInputs = inputs;
            process.audioInputsCount = random.below(3);
            process.audioOutputs = &output;
            process.audioOutputsCount = 1;
            process.inEvents = events.list();
            process.outEvents = out.list();
            ok = p->process(p, &process) == clap::ProcessContinue;
            for (uint32_t i = 0; i < process.framesCount; ++i) {
                nonFinite += std::isfinite(left[i]) && std::isfinite(right[i]) ? 0 : 1;
            }
            ++blocks;
        }
        p->stopProcessing(p);
    });
    p->deactivate(p);
    int outOfRange = 0;
    for (uint32_t i = 0; i < 120; ++i) {
        const int32_t group = static_cast<int32_t>(i) / kBands;
        const double v = in.value(i);
        outOfRange += v >= kMin[group] && v <= kMax[group] && v == std::floor(v) ? 0 : 1;
    }
    report.check(ok && blocks == 600 && nonFinite == 0 && outOfRange == 0,
                 "600 blocks of hostile events: rendered, finite, every setting a step inside its range",
                 std::to_string(blocks) + " blocks, " + std::to_string(nonFinite) + " non-finite frames, " +
                     std::to_string(outOfRange) + " settings out of range");

    // State streams: a valid record with one byte changed, random bytes, random lengths.
    MemoryStream saved;
    in.state->save(p, &saved.out);
    int wrongOutcomes = 0;
    for (int k = 0; k < 400; ++k) {
        MemoryStream stream;
        if (k % 2 == 0) {
            stream.bytes = saved.bytes;
            stream.bytes[random.below(static_cast<uint32_t>(stream.bytes.size()))] =
                static_cast<uint8_t>(random.next());
        } else {
            stream.bytes.resize(random.below(600));
            for (uint8_t& b : stream.bytes) {
                b = static_cast<uint8_t>(random.next());
            }
        }
        std::vector<double> before(120);
        for (uint32_t i = 0; i < 120; ++i) {
            before[i] = in.value(i);
        }
        const bool accepted = in.state->load(p, &stream.in);
        MemoryStream now;
        in.state->save(p, &now.out);
        int changed = 0;
        for (uint32_t i = 0; i < 120; ++i) {
            changed += in.value(i) != before[i] ? 1 : 0;
        }
        // Accepted: the plug-in now saves what it was given, up to the name's
        // terminator (the padding after it is saved as zeros). Refused: nothing changed.
        bool same = accepted && now.bytes.size() == stream.bytes.size() && now.bytes.size() == 532;
        for (std::size_t i = 0; same && i < 532; ++i) {
            same = now.bytes[i] == stream.bytes[i];
            if (i >= 492 && stream.bytes[i] == 0) {
                break;
            }
        }
        wrongOutcomes += (accepted ? !same : changed != 0) ? 1 : 0;
    }
    report.check(wrongOutcomes == 0, "400 mutated and random state streams: each taken whole or refused without change",
                 std::to_string(wrongOutcomes) + " wrong");
    in.destroy();
}

// --- renders ------------------------------------------------------------------------------------

float peakOf(const Rendered& r)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < r.left.size(); ++i) {
        peak = std::max({peak, std::fabs(r.left[i]), std::fabs(r.right[i])});
    }
    return peak;
}

void renderAll(const clap::PluginEntry& entry, TestHost& host, Report& report, std::vector<render::Record>& records)
{
    for (const ClapCase& c : clapCases()) {
        const Rendered r = renderClap(entry, host, c, Layout::Sidechain);
        report.check(r.fault.empty(), c.name + ": rendered within its buffers", r.fault);
        const bool finite = std::all_of(r.left.begin(), r.left.end(), [](float x) { return std::isfinite(x); }) &&
                            std::all_of(r.right.begin(), r.right.end(), [](float x) { return std::isfinite(x); });
        const float peak = peakOf(r);
        report.check(finite && (c.expect == render::Expect::Silence ? peak == 0.0f : peak > 1.0e-4f && peak < 100.0f),
                     c.name + (c.expect == render::Expect::Silence ? ": silent" : ": sounds"),
                     "peak " + std::to_string(peak));
        report.check(r.eventsSent == 0, c.name + ": no events sent back");
        render::Record record{c.name, render::RecordKind::Audio, static_cast<uint32_t>(c.frames), {}};
        record.bytes.resize(2 * r.left.size() * sizeof(float));
        std::memcpy(record.bytes.data(), r.left.data(), r.left.size() * sizeof(float));
        std::memcpy(record.bytes.data() + r.left.size() * sizeof(float), r.right.data(),
                    r.right.size() * sizeof(float));
        records.push_back(std::move(record));
        // The two-channel layout hears the same two signals.
        if (&c == &clapCases()[0] || c.name == "automation inside odd blocks" || c.name == "hostile input samples") {
            const Rendered two = renderClap(entry, host, c, Layout::TwoChannel);
            report.check(two.fault.empty() && two.left == r.left && two.right == r.right,
                         c.name + ": the two-channel input layout renders the same", two.fault);
        }
    }
}

// --- the editor ---------------------------------------------------------------------------------

int ledX(int32_t band)
{
    const gui::ChildRect r = editor::editorRects()[static_cast<std::size_t>(band)];
    return (r.left + r.right) / 2;
}
int ledY(int32_t band)
{
    const gui::ChildRect r = editor::editorRects()[static_cast<std::size_t>(band)];
    return (r.top + r.bottom) / 2;
}

#if !defined(_WIN32)
intptr_t VST_CALL silentHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// What an editor window at scale (1 or 2) must show after the host made these
// settings (index, setting): the VST 2 plug-in's editor painted by the raster.
std::vector<uint32_t> expectedPicture(const std::vector<std::pair<int32_t, int32_t>>& settings, int32_t scale)
{
    vst::VocoderPlugin plugin(silentHost);
    for (const auto& [index, setting] : settings) {
        plugin.setParameter(index, core::valueFromSetting(core::addressOf(index).group, setting));
    }
    gui::RasterContext raster(790 * scale, 550 * scale, 0, scale);
    plugin.editorView().resized(790, 550);
    plugin.editorView().paintAll(raster);
    return {raster.pixels(), raster.pixels() + raster.getWidth() * raster.getHeight()};
}
#endif

void checkEditor(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
#if defined(_WIN32)
    const char* api = clap::kWindowApiWin32;
    const char* other = clap::kWindowApiX11;
    constexpr std::size_t kRunLoopEntries = 0;
#else
    const char* api = clap::kWindowApiX11;
    const char* other = clap::kWindowApiWin32;
    constexpr std::size_t kRunLoopEntries = 1;
#endif
    ParentWindow parent;
    if (!report.check(parent.failure().empty(), "a parent window for the editor", parent.failure())) {
        return;
    }
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "plug-in for the editor checks")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    const clap::PluginGui& gui = *in.gui;
    const char* preferred = nullptr;
    bool floating = true;
    report.check(gui.isApiSupported(p, api, false) && !gui.isApiSupported(p, api, true) &&
                     !gui.isApiSupported(p, other, false) && !gui.isApiSupported(p, nullptr, false),
                 std::string("the editor embeds in ") + api + " windows only");
    report.check(gui.getPreferredApi(p, &preferred, &floating) && std::strcmp(preferred, api) == 0 && !floating,
                 "preferred: embedded");
    uint32_t w = 0, h = 0;
    report.check(!gui.getSize(p, &w, &h) && !gui.show(p) && !gui.setParent(p, nullptr), "nothing before create");
    report.check(!gui.create(p, other, false) && !gui.create(p, api, true), "create refuses other window kinds");

    constexpr int kRounds = 12;
    int faults = 0;
    std::string firstFault;
    const auto fault = [&](int round, const std::string& what) {
        if (faults++ == 0) {
            firstFault = "round " + std::to_string(round) + ": " + what;
        }
    };
    EventList events;
    for (int round = 0; round < kRounds; ++round) {
        if (!gui.create(p, api, false)) {
            fault(round, "create");
            break;
        }
        if (gui.create(p, api, false)) {
            fault(round, "a second create accepted");
        }
        // Odd rounds at 200 %: factors between go to the nearer scale but do
        // not count as applied.
        const uint32_t s = round % 2 == 0 ? 1 : 2;
        if (gui.setScale(p, 1.25) || gui.setScale(p, 0.0) || !gui.setScale(p, static_cast<double>(s))) {
            fault(round, "scales");
        }
        if (!gui.getSize(p, &w, &h) || w != 790 * s || h != 550 * s || gui.canResize(p) ||
            !gui.setSize(p, 790 * s, 550 * s) || gui.setSize(p, 800, 600)) {
            fault(round, "size " + std::to_string(w) + " x " + std::to_string(h));
        }
        uint32_t aw = 1000, ah = 10;
        if (!gui.adjustSize(p, &aw, &ah) || aw != 790 * s || ah != 550 * s) {
            fault(round, "adjust_size");
        }
        const clap::Window window = parent.window();
        // Some hosts give the parent twice; the editor stays one window.
        if (!gui.setParent(p, &window) || (round % 3 == 0 && !gui.setParent(p, &window))) {
            fault(round, "set_parent");
        }
        if (round % 2 == 0) {
            gui.show(p);
        }
        parent.serve(host, in, 40);
        int cw = 0, ch = 0;
        if (gui.setScale(p, s == 1 ? 2.0 : 1.0)) {
            fault(round, "a scale change accepted with the window open");
        }
        if (parent.children() != 1 || !parent.childShown() || !parent.childSize(cw, ch) ||
            cw != static_cast<int>(790 * s) || ch != static_cast<int>(550 * s)) {
            fault(round, std::to_string(parent.children()) + " child windows, " + std::to_string(cw) + " x " +
                             std::to_string(ch));
        }
        if (host.timers.size() != kRunLoopEntries || host.fds.size() != kRunLoopEntries) {
            fault(round, std::to_string(host.timers.size()) + " timers, " + std::to_string(host.fds.size()) + " fds");
        }
        // The host changes settings while the editor shows them: every
        // band's volume and synthesis frequency.
        events.clear();
        for (int32_t b = 0; b < kBands; ++b) {
            events.value(0, static_cast<clap::Id>(24 + b), (round * 11 + b * 5) % 201);
            events.value(0, static_cast<clap::Id>(96 + b), (round * 7 + b) % 101);
        }
        in.params->flush(p, events.list(), nullptr);
        parent.serve(host, in, 30);
#if !defined(_WIN32)
        // The editor shows the host's changes: the window equals the raster's
        // picture of the same settings, status line included, at both scales.
        if (round >= kRounds - 2) {
            std::vector<std::pair<int32_t, int32_t>> settings;
            for (int32_t b = 0; b < kBands; ++b) {
                settings.push_back({24 + b, (round * 11 + b * 5) % 201});
                settings.push_back({96 + b, (round * 7 + b) % 101});
            }
            parent.serve(host, in, 60);
            // At 200 % the part our 900 x 600 window shows: the switches and
            // synthesis sliders of bands 1 to 13.
            const auto si = static_cast<int32_t>(s);
            const int32_t seenWidth = std::min(790 * si, 900), seenHeight = std::min(550 * si, 600);
            const std::vector<uint32_t> shown = parent.childPixels(seenWidth, seenHeight);
            const std::vector<uint32_t> whole = expectedPicture(settings, si);
            std::vector<uint32_t> expected;
            for (int32_t y = 0; y < seenHeight; ++y) {
                const auto row = whole.begin() + static_cast<std::ptrdiff_t>(y) * 790 * si;
                expected.insert(expected.end(), row, row + seenWidth);
            }
            std::size_t differing = 0;
            for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
                differing += shown[i] != expected[i] ? 1 : 0;
            }
            report.check(shown.size() == expected.size() && differing == 0,
                         "the editor at scale " + std::to_string(s) +
                             " shows the host's changes: its window equals the raster's picture",
                         std::to_string(differing) + " of " + std::to_string(shown.size()) + " pixels differ");
        }
#endif
        if (!gui.hide(p) || (parent.serve(host, in, 20), parent.childShown())) {
            fault(round, "hide");
        }
        if (!gui.show(p) || (parent.serve(host, in, 20), !parent.childShown())) {
            fault(round, "show");
        }
        gui.destroy(p);
        parent.serve(host, in, 10);
        if (parent.children() != 0 || !host.timers.empty() || !host.fds.empty()) {
            fault(round, "destroy left " + std::to_string(parent.children()) + " windows, " +
                             std::to_string(host.timers.size()) + " timers, " + std::to_string(host.fds.size()) +
                             " fds");
        }
    }
    report.check(faults == 0, std::to_string(kRounds) + " rounds of create, parent, show, host changes, hide, destroy",
                 firstFault);
    report.check(host.timerRegistrations >= kRounds * static_cast<int>(kRunLoopEntries),
                 "each editor window served by a host timer",
                 std::to_string(host.timerRegistrations) + " registrations");

    // A click on band 3's switch: a gesture the host hears, and the state to save.
    const clap::Window window = parent.window();
    const bool open = gui.create(p, api, false) && gui.setParent(p, &window) && gui.show(p);
    parent.serve(host, in, 60);
    const int flushes = host.flushRequests.load();
    const int callbacks = host.callbackRequests.load();
    parent.click(host, in, ledX(2), ledY(2));
    OutputList out;
    in.params->flush(p, nullptr, out.list());
    const bool gesture =
        out.sent.size() == 3 && out.sent[0].type == clap::EventParamGestureBegin &&
        out.sent[1].type == clap::EventParamValue && out.sent[1].value == 0.0 &&
        out.sent[2].type == clap::EventParamGestureEnd &&
        std::all_of(out.sent.begin(), out.sent.end(), [](const OutputList::Sent& s) { return s.id == 2; });
    report.check(open && gesture && in.value(2) == 0.0,
                 "a click on band 3's switch: gesture begin, value 0, gesture end for parameter 2",
                 std::to_string(out.sent.size()) + " events, value " + str(in.value(2)));
    report.check(host.flushRequests.load() > flushes, "the editor's change asks the host for a flush");
    const int dirty = host.dirtyMarks.load();
    p->onMainThread(p);
    report.check(host.callbackRequests.load() > callbacks && host.dirtyMarks.load() == dirty + 1,
                 "the change marks the state dirty from the main thread");
    OutputList again;
    in.params->flush(p, nullptr, again.list());
    report.check(again.sent.empty(), "each event sent once");
    // A host whose event list is full gets the events at the next chance.
    parent.click(host, in, ledX(2), ledY(2));
    OutputList full(1);
    in.params->flush(p, nullptr, full.list());
    OutputList rest;
    in.params->flush(p, nullptr, rest.list());
    report.check(full.sent.size() == 1 && rest.sent.size() == 2 && in.value(2) == 1.0,
                 "events a full list refused come with the next flush",
                 std::to_string(full.sent.size()) + " then " + std::to_string(rest.sent.size()));
    // At 200 % the switch sits at twice the place: band 6's, pressed there.
    gui.destroy(p);
    const bool doubled = gui.create(p, api, false) && gui.setScale(p, 2.0) && gui.setParent(p, &window);
    parent.serve(host, in, 60);
    parent.click(host, in, 2 * ledX(5), 2 * ledY(5));
    OutputList scaled;
    in.params->flush(p, nullptr, scaled.list());
    report.check(doubled && scaled.sent.size() == 3 && scaled.sent[1].id == 5 && in.value(5) == 0.0,
                 "a click at 200 % reaches the control under it: band 6's switch",
                 std::to_string(scaled.sent.size()) + " events, value " + str(in.value(5)));
    // The host destroys the plug-in with its editor open.
    in.destroy();
    parent.serve(host, in, 20);
    report.check(parent.children() == 0, "destroying the plug-in takes its editor window");

#if !defined(_WIN32)
    // A host without timers: the editor serves its own window.
    host.offerRunLoop = false;
    Instance bare = Instance::create(entry, host);
    const bool bareOpen =
        bare && bare.gui->create(bare.plugin, api, false) && bare.gui->setParent(bare.plugin, &window);
    parent.serve(host, bare, 60);
    report.check(bareOpen && parent.children() == 1 && host.timers.empty(), "an editor in a host without timers");
    // Its own thread serves it once the host has been silent a while: a click still reaches the
    // host.
    parent.serve(host, bare, 400);
    const double wasOn = bare ? bare.value(4) : -1.0;
    parent.click(host, bare, ledX(4), ledY(4));
    parent.serve(host, bare, 400);
    OutputList heard;
    if (bare) {
        bare.params->flush(bare.plugin, nullptr, heard.list());
    }
    report.check(wasOn == 1.0 && bare.value(4) == 0.0 && heard.sent.size() == 3,
                 "a click in an editor that serves itself: the setting, and the gesture for the host",
                 std::to_string(heard.sent.size()) + " events, value " + str(bare ? bare.value(4) : -1.0));
    if (bare) {
        bare.gui->destroy(bare.plugin);
        bare.destroy();
    }
    host.offerRunLoop = true;
#endif
}

// --- threads
// --------------------------------------------------------------------------------------

// Calls on the wrong thread, against the checked module: each refused and
// reported through the host's log; the same calls on their own thread work.
void checkWrongThreads(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "checked plug-in created")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    AudioThread& audio = host.audio();
    const auto offThread = [&](const char* what, const std::function<bool()>& refused) {
        const int before = host.misbehaviourReports.load();
        bool ok = false;
        audio.run([&] { ok = refused(); });
        report.check(ok && host.misbehaviourReports.load() > before,
                     std::string(what) + " on the audio thread: refused and reported");
    };
    double v = 0.0;
    char text[64];
    MemoryStream stream;
    offThread("params.get_value", [&] { return !in.params->getValue(p, 0, &v); });
    offThread("params.count", [&] { return in.params->count(p) == 0; });
    offThread("params.value_to_text", [&] { return !in.params->valueToText(p, 0, 1.0, text, sizeof(text)); });
    offThread("audio_ports.count", [&] { return in.ports->count(p, true) == 0; });
    offThread("state.save", [&] { return !in.state->save(p, &stream.out) && stream.bytes.empty(); });
    offThread("gui.create", [&] {
        return !in.gui->create(p, clap::kWindowApiX11, false) && !in.gui->create(p, clap::kWindowApiWin32, false);
    });
    offThread("activate", [&] { return !p->activate(p, 44100.0, 1, 64); });
    EventList events;
    events.value(0, 96, 10.0);
    offThread("params.flush while inactive", [&] {
        in.params->flush(p, events.list(), nullptr);
        return true;
    });
    report.check(in.value(96) == 80.0, "the flush from the wrong thread changed nothing");
    report.check(p->activate(p, 44100.0, 1, 64), "activate on the main thread");
    const int before = host.misbehaviourReports.load();
    report.check(!p->startProcessing(p) && host.misbehaviourReports.load() > before,
                 "start_processing on the main thread: refused and reported");
    bool started = false;
    audio.run([&] { started = p->startProcessing(p); });
    std::vector<float> buffer(64, 0.1f), left(64), right(64);
    float* ins[1] = {buffer.data()};
    float* outs[2] = {left.data(), right.data()};
    clap::AudioBuffer input = {ins, nullptr, 1, 0, 0};
    clap::AudioBuffer output = {outs, nullptr, 2, 0, 0};
    clap::Process process{};
    process.framesCount = 64;
    process.audioInputs = &input;
    process.audioInputsCount = 1;
    process.audioOutputs = &output;
    process.audioOutputsCount = 1;
    const int beforeProcess = host.misbehaviourReports.load();
    report.check(started && p->process(p, &process) == clap::ProcessError &&
                     host.misbehaviourReports.load() > beforeProcess,
                 "process on the main thread: an error, reported");
    int32_t status = -1;
    audio.run([&] { status = p->process(p, &process); });
    report.check(status == clap::ProcessContinue, "process on the audio thread");
    audio.run([&] { p->stopProcessing(p); });
    p->deactivate(p);
    in.destroy();
    report.check(host.hostCallsOffThread.load() == 0, "the plug-in called main-thread host functions only there");
}

// Audio on a thread of its own while the main thread reads values and texts,
// flushes nothing and churns the editor: for the thread sanitizer.
void checkConcurrency(const clap::PluginEntry& entry, TestHost& host, Report& report)
{
    Instance in = Instance::create(entry, host);
    if (!report.check(bool(in), "plug-in for the concurrency check")) {
        return;
    }
    const clap::Plugin* p = in.plugin;
    bool ok = p->activate(p, 44100.0, 1, 128);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        if (!p->startProcessing(p)) {
            return;
        }
        std::vector<float> m(128), c(128), l(128), r(128);
        float* ins[2] = {m.data(), c.data()};
        float* outs[2] = {l.data(), r.data()};
        clap::AudioBuffer inputs[2] = {{&ins[0], nullptr, 1, 0, 0}, {&ins[1], nullptr, 1, 0, 0}};
        clap::AudioBuffer output = {outs, nullptr, 2, 0, 0};
        EventList events;
        OutputList out;
        for (int n = 0; !stop.load(); ++n) {
            for (std::size_t i = 0; i < 128; ++i) {
                m[i] = 0.3f * static_cast<float>((i * 37 + static_cast<std::size_t>(n)) % 17) / 17.0f - 0.15f;
                c[i] = static_cast<float>(i % 64) / 64.0f - 0.5f;
            }
            events.clear();
            events.value(static_cast<uint32_t>(n % 128), static_cast<clap::Id>(n % 120), n % 50);
            clap::Process process{};
            process.framesCount = 128;
            process.audioInputs = inputs;
            process.audioInputsCount = 2;
            process.audioOutputs = &output;
            process.audioOutputsCount = 1;
            process.inEvents = events.list();
            process.outEvents = out.list();
            p->process(p, &process);
            out.sent.clear();
            blocks.fetch_add(1);
        }
        p->stopProcessing(p);
    });
    ParentWindow parent;
    const clap::Window window = parent.window();
#if defined(_WIN32)
    const char* api = clap::kWindowApiWin32;
#else
    const char* api = clap::kWindowApiX11;
#endif
    double v = 0.0;
    char text[64];
    for (int round = 0; round < 6 && parent.failure().empty(); ++round) {
        if (in.gui->create(p, api, false) && in.gui->setParent(p, &window)) {
            parent.serve(host, in, 30);
            if (round % 2 == 0) {
                parent.click(host, in, ledX(round), ledY(round));
            }
            for (uint32_t i = 0; i < 120; ++i) {
                ok = in.params->getValue(p, i, &v) && in.params->valueToText(p, i, v, text, sizeof(text)) && ok;
            }
            in.gui->destroy(p);
        }
    }
    while (blocks.load() < 200) {
        std::this_thread::yield();
    }
    stop.store(true);
    audio.join();
    p->deactivate(p);
    in.destroy();
    report.check(ok && blocks.load() >= 200, "audio, value reads and editor churn at once",
                 std::to_string(blocks.load()) + " blocks");
}

}  // namespace
}  // namespace claptest

int main(int argc, char** argv)
{
    using namespace claptest;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <vocoder.clap> <renders.bin> [<vocoder-checked.clap>]\n", argv[0]);
        return 2;
    }
    Report report;
    const Module module = Module::load(argv[1]);
    if (!report.check(module.entry != nullptr, std::string("module ") + argv[1] + " loads", module.error)) {
        return 1;
    }
    std::vector<render::Record> records;
    {
        TestHost host;
        checkEntry(*module.entry, host, argv[1], report);
        checkPorts(*module.entry, host, report);
        checkParams(*module.entry, host, report);
        checkState(*module.entry, host, report);
        checkLifeCycle(*module.entry, host, report);
        checkTail(*module.entry, host, report);
        checkHostileHost(*module.entry, host, report);
        renderAll(*module.entry, host, report, records);
        checkEditor(*module.entry, host, report);
        checkConcurrency(*module.entry, host, report);
        report.check(host.restartRequests.load() == 0 && host.processRequests.load() == 0,
                     "no restart or process requests");
        module.entry->deinit();
        module.entry->deinit();  // one more than the inits: harmless
    }
    report.check(render::writeRecords(argv[2], records), std::string("renders written to ") + argv[2]);
    if (argc == 4) {
        const Module checked = Module::load(argv[3]);
        if (report.check(checked.entry != nullptr, std::string("module ") + argv[3] + " loads", checked.error)) {
            TestHost host;
            checked.entry->init(argv[3]);
            checkPorts(*checked.entry, host, report);
            checkParams(*checked.entry, host, report);
            checkState(*checked.entry, host, report);
            checkWrongThreads(*checked.entry, host, report);
            report.check(host.misbehaviourReports.load() > 0 && host.hostCallsOffThread.load() == 0,
                         "checked module: host faults reported, no host call off its thread");
            checked.entry->deinit();
        }
    }
    std::printf("clap host: %d checks passed, %d failed\n", report.passed(), report.failed());
    return report.failed() == 0 ? 0 : 1;
}
