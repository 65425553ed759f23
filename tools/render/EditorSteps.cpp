#include "tools/render/EditorSteps.h"

#include "editor/EditorLayout.h"
#include "tools/render/Errors.h"
#include "tools/render/NumberParsing.h"
#include "tools/render/PluginHost.h"
#include "core/VocoderEngine.h"
#include "editor/EditorView.h"

#include "gui/TopContainer.h"
#include "gui/raster/PngWriter.h"
#include "gui/raster/RasterContext.h"

#include <cstdlib>

namespace render {
namespace {

// A change the editor makes, as the host value a plug-in would announce.
struct Announced {
    int32_t index;
    float value;
};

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

// The editor on an engine of its own, recording what it changes.
class RecordingEditor final : public editor::Controller {
public:
    RecordingEditor() : view(*this) {}

    int32_t setting(int32_t index) const override { return engine.setting(index); }
    void beginGesture(int32_t) override {}
    void setSetting(int32_t index, int32_t setting) override
    {
        engine.setSetting(index, setting);
        changes.push_back({index, core::valueFromSetting(core::addressOf(index).group, engine.setting(index))});
    }
    void endGesture(int32_t) override {}
    uint32_t changeCount() const override { return engine.changeCount(); }
    int32_t lastChangedBand() const override { return engine.lastChangedBand(); }

    core::VocoderEngine engine;
    std::vector<Announced> changes;
    editor::EditorView view;
};

EditorSteps::EditorSteps() : editor(std::make_unique<RecordingEditor>()) {}

EditorSteps::~EditorSteps() = default;

void EditorSteps::apply(const std::vector<Step>& steps, PluginHost* module)
{
    for (const Step& step : steps) {
        editor->changes.clear();
        switch (step.kind) {
        case Step::Set:
            // Set as a host sets it.
            editor->engine.setValue(step.setting.index, step.setting.value);
            editor->changes.push_back({step.setting.index, step.setting.value});
            break;
        case Step::Bands: editor->view.valueChanged(editor::kBandCountId, step.amount - 16); break;
        default:
            // A press reports -1 or +1, its release 0, as the rocker does.
            for (int32_t press = 0; press < std::abs(step.amount); ++press) {
                editor->view.valueChanged(buttonId(step.kind), step.amount > 0 ? 1 : -1);
                editor->view.valueChanged(buttonId(step.kind), 0);
            }
            break;
        }
        if (module != nullptr) {
            for (const Announced& change : editor->changes) {
                module->setParameter(change.index, change.value);
            }
        }
    }
}

void EditorSteps::writeSnapshot(const std::string& path, int32_t scale) const
{
    editor::EditorView& view = editor->view;
    gui::RasterContext raster(view.getWidth() * scale, view.getHeight() * scale, 0, scale);
    view.paintAll(raster);
    if (!gui::writePng(path, raster.getWidth(), raster.getHeight(), raster.pixels())) {
        throw RenderError(path + ": cannot write the snapshot");
    }
}

}  // namespace render
