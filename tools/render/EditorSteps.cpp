#include "tools/render/EditorSteps.h"

#include "editor/EditorLayout.h"
#include "tools/render/Errors.h"
#include "tools/render/NumberParsing.h"
#include "tools/render/PluginHost.h"
#include "core/VocoderPlugin.h"

#include "gui/TopContainer.h"
#include "gui/raster/PngWriter.h"
#include "gui/raster/RasterContext.h"

#include <cstdlib>

namespace render {
namespace {

// The changes the in-process plug-in announces, in the order it makes them.
struct Announced {
    int32_t index;
    float value;
};

// The descriptor's user field, the host's own, holds where announcements go.
intptr_t VST_CALL recordingHost(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t, void*, float value)
{
    if (opcode == vst::audioMasterAutomate && effect != nullptr && effect->user != nullptr) {
        static_cast<std::vector<Announced>*>(effect->user)->push_back({index, value});
    }
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// The widget id of each step button.
int32_t buttonId(Step::Kind kind)
{
    switch (kind) {
    case Step::Shift: return editor::kShiftId;
    case Step::Spread: return editor::kSpreadId;
    default: return editor::kGainId;
    }
}

constexpr int32_t kMaxPresses = 1000;

}  // namespace

Step parseEditorStep(Step::Kind kind, const std::string& optionName, const std::string& value)
{
    const auto number = parseWholeNumber(value);
    if (kind == Step::Bands) {
        if (!number || *number < 16 || *number > 24) {
            throw UsageError(optionName + " " + value + ": expected a band count from 16 to 24");
        }
    } else if (!number || *number < -kMaxPresses || *number > kMaxPresses) {
        throw UsageError(optionName + " " + value + ": expected a whole number of presses from -" +
                         std::to_string(kMaxPresses) + " to " + std::to_string(kMaxPresses) +
                         " (minus presses the - side)");
    }
    return {kind, {}, static_cast<int32_t>(*number)};
}

EditorSteps::EditorSteps() : plugin(std::make_unique<core::VocoderPlugin>(recordingHost)) {}

EditorSteps::~EditorSteps() = default;

void EditorSteps::apply(const std::vector<Step>& steps, PluginHost* module)
{
    std::vector<Announced> changes;
    plugin->getAeffect()->user = &changes;
    for (const Step& step : steps) {
        changes.clear();
        switch (step.kind) {
        case Step::Set:
            // Set as a host sets it: the plug-in tells no one.
            plugin->setParameter(step.setting.index, step.setting.value);
            changes.push_back({step.setting.index, step.setting.value});
            break;
        case Step::Bands:
            plugin->valueChanged(editor::kBandCountId, step.amount - 16);
            break;
        default:
            // A press reports -1 or +1, its release 0, as the rocker does.
            for (int32_t press = 0; press < std::abs(step.amount); ++press) {
                plugin->valueChanged(buttonId(step.kind), step.amount > 0 ? 1 : -1);
                plugin->valueChanged(buttonId(step.kind), 0);
            }
            break;
        }
        if (module != nullptr) {
            for (const Announced& change : changes) {
                module->setParameter(change.index, change.value);
            }
        }
    }
    plugin->getAeffect()->user = nullptr;
}

void EditorSteps::writeSnapshot(const std::string& path) const
{
    gui::TopContainer* top = plugin->getTopContainer();
    gui::RasterContext raster(top->getWidth(), top->getHeight());
    top->drawAll(raster);
    if (!gui::writePng(path, raster.getWidth(), raster.getHeight(), raster.pixels())) {
        throw RenderError(path + ": cannot write the snapshot");
    }
}

}  // namespace render
