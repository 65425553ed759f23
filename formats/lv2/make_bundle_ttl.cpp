// Writes the bundle's Turtle files from the engine's parameter table and the
// editor's collective actions, so that the ports, their ranges, defaults and
// texts, and the factory presets are what the modules really do:
//
//   lv2-bundle-ttl OUTDIR DSP_BINARY UI_BINARY
//
// OUTDIR/manifest.ttl names the plug-in, its UI and its presets; vocoder.ttl
// describes the ports; presets.ttl holds each preset's 120 port values.
// A build tool, run by the build on the build machine; exits non-zero (with a
// line naming the file) if a file cannot be written.
#include "formats/lv2/Lv2Ports.h"

#include "core/Parameters.h"
#include "editor/Controller.h"
#include "editor/EditorView.h"
#include "editor/platform/EditorWindow.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Settings = std::array<int32_t, core::kNumParams>;

Settings defaults()
{
    Settings s{};
    for (int32_t i = 0; i < core::kNumParams; ++i) {
        s[static_cast<size_t>(i)] = core::defaultSetting(i);
    }
    return s;
}

// The editor's collective actions, run without a window on settings of our
// own: what a user pressing the buttons in the editor gets.
class RecordingController final : public editor::Controller {
public:
    explicit RecordingController(Settings& s) : settings(s) {}
    int32_t setting(int32_t index) const override { return settings[static_cast<size_t>(index)]; }
    void beginGesture(int32_t) override {}
    void setSetting(int32_t index, int32_t value) override
    {
        settings[static_cast<size_t>(index)] = value;
        ++changes;
    }
    void endGesture(int32_t) override {}
    uint32_t changeCount() const override { return changes; }
    int32_t lastChangedBand() const override { return -1; }

private:
    Settings& settings;
    uint32_t changes = 0;
};

std::unique_ptr<editor::EditorWindow> noWindow(editor::EditorSurface&, void*, const editor::WindowOptions&)
{
    return nullptr;
}
void noRedraw(void*) {}
const editor::WindowSystem kNoWindows = {noWindow, noRedraw};

Settings withEditor(const std::function<void(editor::EditorView&)>& action)
{
    Settings s = defaults();
    RecordingController controller(s);
    editor::EditorView view(controller, kNoWindows);
    action(view);
    return s;
}

struct Preset {
    std::string slug;   // the URI's last part
    std::string label;  // what a host lists
    Settings settings;
};

std::vector<Preset> factoryPresets()
{
    std::vector<Preset> presets;
    presets.push_back({"defaults", "Defaults: 24 bands", defaults()});
    presets.push_back(
        {"bands-16", "16 bands, evenly spread", withEditor([](editor::EditorView& v) { v.resetBands(16); })});
    presets.push_back(
        {"bands-20", "20 bands, evenly spread", withEditor([](editor::EditorView& v) { v.resetBands(20); })});
    // Spread pressed ten times: odd bands 30 to the left, even bands 30 to the right.
    presets.push_back(
        {"wide-stereo", "Wide stereo: bands alternate left and right", withEditor([](editor::EditorView& v) {
             for (int i = 0; i < 10; ++i) {
                 v.spreadBands(1);
             }
         })});
    // 25 grid steps are an octave within 1 % (ratio 1.0283 a step).
    presets.push_back(
        {"octave-up", "Octave up: the carrier shaped an octave above the voice", withEditor([](editor::EditorView& v) {
             for (int i = 0; i < 25; ++i) {
                 v.shiftBands(1);
             }
         })});
    presets.push_back({"octave-down", "Octave down: the carrier shaped an octave below the voice",
                       withEditor([](editor::EditorView& v) {
                           for (int i = 0; i < 25; ++i) {
                               v.shiftBands(-1);
                           }
                       })});
    // Only the bands whose analysis frequency lies in the telephone band.
    Settings phone = defaults();
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t hz =
            dsp::gridHz[static_cast<size_t>(phone[static_cast<size_t>(core::parameterIndex(core::GroupAnaFreq, b))])];
        phone[static_cast<size_t>(core::parameterIndex(core::GroupActive, b))] = hz >= 300 && hz <= 3400 ? 1 : 0;
    }
    presets.push_back({"telephone", "Telephone: only the bands from 300 Hz to 3.4 kHz", phone});
    return presets;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string number(int32_t value)
{
    return std::to_string(value) + ".0";
}

std::string symbolOf(int32_t index)
{
    char symbol[32];
    lv2face::portSymbol(index, symbol, sizeof(symbol));
    return symbol;
}

std::string settingText(int32_t group, int32_t setting)
{
    char text[32];
    core::formatSetting(group, setting, text, sizeof(text));
    return text;
}

const char* kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                        "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                        "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                        "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                        "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                        "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                        "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                        "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n";

std::string presetUri(const Preset& p)
{
    return std::string("<") + lv2face::kPresetUriStem + p.slug + ">";
}

std::string manifest(const std::string& dspBinary, const std::string& uiBinary, const std::vector<Preset>& presets)
{
    std::ostringstream t;
    t << kPrefixes;
    t << "<" << lv2face::kPluginUri << ">\n"
      << "    a lv2:Plugin ;\n"
      << "    lv2:binary <" << dspBinary << "> ;\n"
      << "    rdfs:seeAlso <vocoder.ttl> .\n\n";
    t << "<" << lv2face::kUiUri << ">\n"
      << "    a ui:X11UI ;\n"
      << "    ui:binary <" << uiBinary << "> ;\n"
      << "    rdfs:seeAlso <vocoder.ttl> .\n";
    for (const Preset& p : presets) {
        t << "\n"
          << presetUri(p) << "\n"
          << "    a pset:Preset ;\n"
          << "    lv2:appliesTo <" << lv2face::kPluginUri << "> ;\n"
          << "    rdfs:label " << quoted(p.label) << " ;\n"
          << "    rdfs:seeAlso <presets.ttl> .\n";
    }
    return t.str();
}

// Scale points a generic UI can show beside the bare setting: Hz along the
// grid, the pan's ends and centre, dB along the volume steps.
std::vector<int32_t> scalePoints(int32_t group)
{
    switch (group) {
    case core::GroupSynFreq:
    case core::GroupAnaFreq: {
        std::vector<int32_t> points;
        for (int32_t i = 0; i <= dsp::kMaxGridIndex; i += 20) {
            points.push_back(i);
        }
        return points;
    }
    case core::GroupPanning: return {dsp::kMinPan, 0, dsp::kMaxPan};
    case core::GroupVolume: return {0, 20, 40, 60, 70, dsp::kUnityVolume, 90, dsp::kMaxVolume};
    default: return {};
    }
}

void audioPort(std::ostringstream& t, uint32_t index, bool input, const char* symbol, const char* name, bool sideChain)
{
    t << "        a lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
      << "        lv2:index " << index << " ;\n"
      << "        lv2:symbol \"" << symbol << "\" ;\n"
      << "        lv2:name \"" << name << "\"";
    if (sideChain) {
        t << " ;\n        lv2:portProperty lv2:isSideChain";
    }
    t << "\n";
}

std::string pluginDescription()
{
    std::ostringstream t;
    t << kPrefixes;
    t << "<" << lv2face::kPluginUri << ">\n"
      << "    a lv2:Plugin , lv2:SpectralPlugin ;\n"
      << "    doap:name \"Vocoder\" ;\n"
      << "    rdfs:comment \"A 24-band stereo channel vocoder: the voice on the main input shapes "
         "the carrier on "
         "the sidechain, band by band, each band panned and scaled.\" ;\n"
      << "    lv2:optionalFeature lv2:hardRTCapable ;\n"
      << "    ui:ui <" << lv2face::kUiUri << "> ;\n"
      << "    lv2:port [\n";
    audioPort(t, lv2face::kModulatorPort, true, "modulator", "Modulator", false);
    t << "    ] , [\n";
    audioPort(t, lv2face::kCarrierPort, true, "carrier", "Carrier", true);
    t << "    ] , [\n";
    audioPort(t, lv2face::kLeftPort, false, "left", "Left", false);
    t << "    ] , [\n";
    audioPort(t, lv2face::kRightPort, false, "right", "Right", false);
    for (int32_t i = 0; i < core::kNumParams; ++i) {
        const core::ParameterAddress at = core::addressOf(i);
        const core::ParameterGroupInfo& info = core::groupInfo(at.group);
        char title[64];
        core::parameterTitle(i, title, sizeof(title));
        t << "    ] , [\n"
          << "        a lv2:InputPort , lv2:ControlPort ;\n"
          << "        lv2:index " << lv2face::portOfParameter(i) << " ;\n"
          << "        lv2:symbol \"" << symbolOf(i) << "\" ;\n"
          << "        lv2:name " << quoted(title) << " ;\n"
          << "        lv2:default " << number(core::defaultSetting(i)) << " ;\n"
          << "        lv2:minimum " << number(info.minSetting) << " ;\n"
          << "        lv2:maximum " << number(info.maxSetting)
          << " ;\n"
          // One step per setting, for hosts that step with keys or a wheel.
          << "        pprops:rangeSteps " << core::stepCount(at.group) + 1 << " ;\n"
          << "        lv2:portProperty lv2:integer";
        if (at.group == core::GroupActive) {
            t << " , lv2:toggled";
        }
        const std::vector<int32_t> points = scalePoints(at.group);
        if (!points.empty()) {
            t << " ;\n        lv2:scalePoint";
            for (size_t k = 0; k < points.size(); ++k) {
                t << (k == 0 ? " " : " , ") << "[ rdfs:label " << quoted(settingText(at.group, points[k]))
                  << " ; rdf:value " << number(points[k]) << " ]";
            }
        }
        t << "\n";
    }
    t << "    ] .\n\n";
    t << "<" << lv2face::kUiUri << ">\n"
      << "    a ui:X11UI ;\n"
      << "    lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
      << "    lv2:optionalFeature ui:resize , ui:touch , ui:noUserResize , ui:fixedSize ,\n"
      << "        opts:options , <http://lv2plug.in/ns/ext/urid#map> ;\n"
      << "    opts:supportedOption ui:scaleFactor ;\n"
      << "    lv2:extensionData ui:idleInterface .\n";
    return t.str();
}

std::string presetFile(const std::vector<Preset>& presets)
{
    std::ostringstream t;
    t << kPrefixes;
    for (const Preset& p : presets) {
        t << presetUri(p) << "\n"
          << "    a pset:Preset ;\n"
          << "    lv2:appliesTo <" << lv2face::kPluginUri << "> ;\n"
          << "    rdfs:label " << quoted(p.label) << " ;\n"
          << "    lv2:port";
        for (int32_t i = 0; i < core::kNumParams; ++i) {
            t << (i == 0 ? " [\n" : " , [\n") << "        lv2:symbol \"" << symbolOf(i) << "\" ;\n"
              << "        pset:value " << number(p.settings[static_cast<size_t>(i)]) << "\n    ]";
        }
        t << " .\n\n";
    }
    return t.str();
}

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "lv2-bundle-ttl: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: lv2-bundle-ttl OUTDIR DSP_BINARY UI_BINARY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Preset> presets = factoryPresets();
    const bool ok = writeFile(dir + "/manifest.ttl", manifest(argv[2], argv[3], presets)) &&
                    writeFile(dir + "/vocoder.ttl", pluginDescription()) &&
                    writeFile(dir + "/presets.ttl", presetFile(presets));
    return ok ? 0 : 1;
}
