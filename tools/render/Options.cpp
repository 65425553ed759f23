#include "tools/render/Options.h"

#include "tools/render/Errors.h"
#include "tools/render/NumberParsing.h"

#include <cstring>

namespace render {
namespace {

struct OptionRow {
    const char* name;       // "--block"
    const char* shortName;  // "-o", or nullptr
    const char* valueName;  // "N" for an option that takes a value, nullptr for a flag
    const char* help;
    void (*apply)(Options& options, const std::string& value);
};

void setBlock(Options& options, const std::string& value)
{
    const auto frames = parseWholeNumber(value);
    if (!frames || *frames < 1 || *frames > kMaxBlockFrames) {
        throw UsageError("--block " + value + ": expected a whole number of frames from 1 to " +
                         std::to_string(kMaxBlockFrames));
    }
    options.blockFrames = static_cast<int32_t>(*frames);
}

const OptionRow kOptions[] = {
    {"--output", "-o", "OUT.wav", "where to write the result (32-bit float WAV, two channels)",
     [](Options& o, const std::string& v) { o.outputPath = v; }},
    {"--carrier", nullptr, "KIND",
     "built-in carrier for a mono modulator: saw:FREQ (Hz), chord:NOTE (C3, A#2, Bb2 or a MIDI "
     "number; a major triad), noise[:SEED]",
     [](Options& o, const std::string& v) { o.carrier = parseCarrier(v); }},
    {"--set", nullptr, "PARAM=VALUE",
     "set a parameter before rendering: INDEX=VALUE (0..119, host value 0..1) or "
     "GROUP:BAND=SETTING (active 0/1, SynFreq and AnaFreq grid index 0..200, Panning -50..50, "
     "Volume 0..100; band 1..24); may be repeated",
     [](Options& o, const std::string& v) {
         o.steps.push_back({Step::Set, parseParameterSetting(v), 0});
     }},
    {"--bands", nullptr, "N",
     "reset to N bands (16..24) spread evenly over the frequency range, as the editor's "
     "band-count selector does",
     [](Options& o, const std::string& v) { o.steps.push_back(parseEditorStep(Step::Bands, "--bands", v)); }},
    {"--shift", nullptr, "K",
     "press the editor's Shift button K times: every active band's synthesis frequency one "
     "grid step up (down for negative K)",
     [](Options& o, const std::string& v) { o.steps.push_back(parseEditorStep(Step::Shift, "--shift", v)); }},
    {"--spread", nullptr, "K",
     "press the editor's Spread button K times: the bands' pans 3 wider (narrower for negative K)",
     [](Options& o, const std::string& v) { o.steps.push_back(parseEditorStep(Step::Spread, "--spread", v)); }},
    {"--gain", nullptr, "K",
     "press the editor's Gain button K times: every band's volume one 0.5 dB step up (down for "
     "negative K)",
     [](Options& o, const std::string& v) { o.steps.push_back(parseEditorStep(Step::Gain, "--gain", v)); }},
    {"--snapshot", nullptr, "FILE.png",
     "write the editor's full paint for the chosen settings as a PNG picture; without audio "
     "files, only the picture is made",
     [](Options& o, const std::string& v) { o.snapshotPath = v; }},
    {"--scale", nullptr, "S",
     "paint the --snapshot at scale 1 (790 x 550, the default) or 2 (1580 x 1100, the artwork "
     "drawn at twice the resolution)",
     [](Options& o, const std::string& v) {
         const auto scale = parseWholeNumber(v);
         if (!scale || (*scale != 1 && *scale != 2)) {
             throw UsageError("--scale " + v + ": expected 1 or 2");
         }
         o.snapshotScale = static_cast<int32_t>(*scale);
     }},
    {"--block", nullptr, "N", "frames per processing call (default 512)", setBlock},
    {"--accumulate", nullptr, nullptr,
     "use the plug-in's accumulating entry on zeroed outputs instead of the replacing one",
     [](Options& o, const std::string&) { o.accumulate = true; }},
    {"--module", nullptr, "PATH", "the plug-in module to load (default: vocoder.so beside this program)",
     [](Options& o, const std::string& v) { o.modulePath = v; }},
    {"--list-params", nullptr, nullptr, "print every parameter's index, name, band, value and display text, then exit",
     [](Options& o, const std::string&) { o.listParams = true; }},
    {"--help", "-h", nullptr, "show this help", [](Options& o, const std::string&) { o.showHelp = true; }},
};

const OptionRow* findOption(const std::string& name)
{
    for (const OptionRow& row : kOptions) {
        if (name == row.name || (row.shortName != nullptr && name == row.shortName)) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

Options parseOptions(int argc, const char* const argv[])
{
    Options options;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" as well as "--name value".
        const auto equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const OptionRow* row = findOption(name);
        if (row == nullptr) {
            throw UsageError(name + ": unknown option (see --help)");
        }
        std::string value;
        if (row->valueName == nullptr) {
            if (equals != std::string::npos) {
                throw UsageError(name + ": takes no value");
            }
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            throw UsageError(name + ": missing its value " + row->valueName);
        }
        row->apply(options, value);
    }

    if (options.showHelp) {
        return options;
    }
    if (options.listParams) {
        if (!positional.empty() || !options.outputPath.empty()) {
            throw UsageError("--list-params: takes no audio files and no -o");
        }
        return options;
    }
    if (options.snapshotScale != 1 && options.snapshotPath.empty()) {
        throw UsageError("--scale: only a --snapshot has a scale");
    }
    if (positional.empty() && options.outputPath.empty() && !options.snapshotPath.empty()) {
        return options;  // only the picture
    }
    if (positional.empty()) {
        throw UsageError("missing MODULATOR: the voice recording to vocode (see --help)");
    }
    if (positional.size() > 2) {
        throw UsageError(positional[2] + ": unexpected argument (give MODULATOR and at most one CARRIER)");
    }
    options.modulatorPath = positional[0];
    if (positional.size() == 2) {
        options.carrierPath = positional[1];
        if (options.carrier) {
            throw UsageError("--carrier " + options.carrier->text + ": a carrier file " + options.carrierPath +
                             " is given too; use one of them");
        }
    }
    if (options.outputPath.empty()) {
        throw UsageError("missing -o OUT.wav: where to write the result");
    }
    return options;
}

std::string usageText()
{
    std::string text = "usage: vocoder-render MODULATOR [CARRIER] -o OUT.wav [options]\n"
                       "       vocoder-render --list-params [--set ...] [--module PATH]\n"
                       "       vocoder-render --snapshot FILE.png [--set ...] [--bands N] [--shift K] ...\n"
                       "\n"
                       "Vocodes MODULATOR (a voice) with CARRIER (a synth) through the plug-in module.\n"
                       "A two-channel MODULATOR without CARRIER holds the voice in channel 0 and the\n"
                       "carrier in channel 1; otherwise the first channel of each file is used, and a\n"
                       "shorter carrier loops. The result has the modulator's length and sample rate.\n"
                       "\n"
                       "options:\n";
    for (const OptionRow& row : kOptions) {
        std::string left = "  ";
        if (row.shortName != nullptr) {
            left += std::string(row.shortName) + ", ";
        }
        left += row.name;
        if (row.valueName != nullptr) {
            left += std::string(" ") + row.valueName;
        }
        text += left + "\n      " + row.help + "\n";
    }
    return text;
}

}  // namespace render
