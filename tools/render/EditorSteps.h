// What the editor's controls do, on the command line: --bands, --shift,
// --spread, --gain, applied in order with --set. The editor built in this
// process takes the control reports exactly as in a plug-in; every setting it
// makes is passed on to the loaded module as the host value a host would
// hear, so the module hears what a host hears from the editor. The same
// in-process editor paints itself for --snapshot.
#pragma once

#include "tools/render/ParameterSetting.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class PluginHost;
class RecordingEditor;

struct Step {
    enum Kind { Set, Bands, Shift, Spread, Gain };
    Kind kind;
    ParameterSetting setting;  // Set
    int32_t amount;            // Bands: the count 16..24; the others: presses, minus for "-"
};

// Throws UsageError naming the option when the amount is malformed or out of range.
Step parseEditorStep(Step::Kind kind, const std::string& optionName, const std::string& value);

class EditorSteps {
public:
    EditorSteps();
    ~EditorSteps();

    // Runs the steps on the in-process plug-in and passes each parameter change
    // on to the module, in order.
    void apply(const std::vector<Step>& steps, PluginHost* module);
    // The editor's full paint for the current settings, as a PNG file.
    void writeSnapshot(const std::string& path) const;

private:
    std::unique_ptr<RecordingEditor> editor;
};

}  // namespace render
