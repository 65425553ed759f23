// The command line of vocoder-render. Options are one table (Options.cpp):
// a new option is one row and, if it needs one, a field here.
#pragma once

#include "tools/render/Carriers.h"
#include "tools/render/EditorSteps.h"
#include "tools/render/ParameterSetting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace render {

struct Options {
    std::string modulatorPath;
    std::string carrierPath;  // empty: channel 1 of the modulator or a built-in carrier
    std::string outputPath;
    std::string modulePath;  // empty: the module beside the executable
    std::optional<CarrierChoice> carrier;
    std::vector<Step> steps;    // --set and the editor's controls, applied in the order given
    std::string snapshotPath;   // empty: no picture of the editor
    int32_t snapshotScale = 1;  // 1 or 2: device pixels per scale-1 pixel of the picture
    int32_t blockFrames = 512;
    bool accumulate = false;
    bool listParams = false;
    bool showHelp = false;
};

constexpr int32_t kMaxBlockFrames = 65536;

// Throws UsageError naming the argument at fault.
Options parseOptions(int argc, const char* const argv[]);

// The help text, generated from the option table.
std::string usageText();

}  // namespace render
