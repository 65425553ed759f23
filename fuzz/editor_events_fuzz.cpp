// Fuzzes the editor's event handling: any sequence of mouse messages (codes
// 0..9 and beyond) at any coordinates delivered as a window delivers them
// (device pixels, mapped back at scale 2), interleaved with host parameter
// changes, control reports under any id and value, the host's scale requests
// with any factor, and paint passes at the current scale. After every step: each setting is in
// its range, getParameter reads within 0..1, the status line holds at most
// 100 characters, the container's tracked slots are real slots, and every
// band control shows its band's setting.
#include "fuzz/HostContract.h"

#include "editor/EditorLayout.h"
#include "editor/StatusLine.h"
#include "editor/EditorView.h"
#include "formats/vst2/VocoderPlugin.h"
#include "gui/raster/RasterContext.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

extern "C" vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host);

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

const int32_t kEdges[] = {INT_MIN, INT_MIN + 1, -65536, -1000, -2,   -1,   0,     1,     789,   790,         791,
                          549,     550,         1099,   1100,  1579, 1580, 32767, 32768, 65535, INT_MAX - 1, INT_MAX};

// Mostly inside the 790 x 550 editor where the controls are, sometimes on or
// far beyond its edges.
int32_t pickCoordinate(FuzzedDataProvider& in, int32_t extent)
{
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return in.PickValueInArray(kEdges);
    case 1: return in.ConsumeIntegral<int32_t>();
    default: return in.ConsumeIntegralInRange(-20, extent + 20);
    }
}

float pickValue(FuzzedDataProvider& in)
{
    if (in.ConsumeBool()) {
        return in.ConsumeFloatingPointInRange(-0.5f, 1.5f);
    }
    const uint32_t bits = in.ConsumeIntegral<uint32_t>();
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

bool inRange(int32_t v, int32_t low, int32_t high)
{
    return v >= low && v <= high;
}

void checkInvariants(vst::VocoderPlugin& plugin, vst::AEffect* effect)
{
    // The controls show the settings from the window's next paint on.
    plugin.editorView().syncWithController();
    const core::BandSettings& s = plugin.bandSettings();
    const gui::TopContainer& top = *plugin.getTopContainer();
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t active = s.active[b].load(), syn = s.synIndex[b].load(), ana = s.anaIndex[b].load();
        const int32_t pan = s.pan[b].load(), volume = s.volume[b].load();
        if (!inRange(active, 0, 1) || !inRange(syn, 0, dsp::kMaxGridIndex) || !inRange(ana, 0, dsp::kMaxGridIndex) ||
            !inRange(pan, dsp::kMinPan, dsp::kMaxPan) || !inRange(volume, dsp::kMinVolume, dsp::kMaxVolume)) {
            fail("band " + std::to_string(b) + " has a setting out of range");
        }
        using namespace core;
        const auto* led = dynamic_cast<const gui::ToggleLed*>(top.getChild(24 * GroupActive + b));
        const auto* slider = dynamic_cast<const gui::FreqSlider*>(top.getChild(24 * GroupSynFreq + b));
        const auto* anaKnob = dynamic_cast<const gui::FilmKnob*>(top.getChild(24 * GroupAnaFreq + b));
        const auto* panKnob = dynamic_cast<const gui::FilmKnob*>(top.getChild(24 * GroupPanning + b));
        const auto* volumeSlider = dynamic_cast<const gui::VolumeSlider*>(top.getChild(24 * GroupVolume + b));
        if (!led || !slider || !anaKnob || !panKnob || !volumeSlider) {
            fail("band " + std::to_string(b) + " lost a control");
        }
        if (led->getState() != active || gui::FreqSlider::kTravel - slider->getPosition() != syn ||
            gui::FreqSlider::kTravel - slider->getMarker() != ana || anaKnob->getValue() != ana ||
            panKnob->getValue() != pan || gui::VolumeSlider::kTravel - volumeSlider->getPosition() != volume) {
            fail("band " + std::to_string(b) + ": a control does not show its setting");
        }
    }
    for (int32_t i = 0; i < effect->numParams; ++i) {
        const float v = effect->getParameter(effect, i);
        if (!(v >= 0.0f && v <= 1.0f)) {
            fail("getParameter(" + std::to_string(i) + ") = " + std::to_string(v));
        }
    }
    if (plugin.statusLineWidget()->getText().size() > editor::kStatusLineCapacity) {
        fail("status line longer than 100 characters");
    }
    const int32_t captured = top.getCaptured(), hovered = top.getHovered();
    if (!inRange(captured, -1, editor::kSlotCount - 1) || !inRange(hovered, -1, editor::kSlotCount - 1)) {
        fail("the container tracks a slot it does not have");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    vst::AEffect* effect = VSTPluginMain(hostcontract::testHost);
    auto* plugin = dynamic_cast<vst::VocoderPlugin*>(static_cast<vst::AudioEffect*>(effect->object));
    if (plugin == nullptr) {
        fail("the entry gave no plug-in");
    }
    gui::TopContainer& top = *plugin->getTopContainer();
    editor::EditorView& view = plugin->editorView();
    gui::RasterContext rasterAtOne(editor::kEditorWidth, editor::kEditorHeight);
    gui::RasterContext rasterAtTwo(2 * editor::kEditorWidth, 2 * editor::kEditorHeight, 0, 2);
    auto raster = [&]() -> gui::RasterContext& { return view.getScale() == 2 ? rasterAtTwo : rasterAtOne; };
    for (int step = 0; step < 512 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0: effect->setParameter(effect, in.ConsumeIntegralInRange(-2, 121), pickValue(in)); break;
        case 1: {
            // A control's report as the bridge receives it, under any id.
            const int32_t id = in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 170) : in.ConsumeIntegral<int32_t>();
            const int32_t value = in.ConsumeBool() ? in.ConsumeIntegralInRange(-3, 210) : in.ConsumeIntegral<int32_t>();
            plugin->valueChanged(id, value);
            break;
        }
        case 2:
            if (in.ConsumeBool()) {
                top.drawAll(raster());
            } else {
                top.draw(raster());
            }
            break;
        case 3: effect->dispatcher(effect, vst::effEditIdle, 0, 0, nullptr, 0.0f); break;
        case 4:
            // The host's scale request, with any factor (NaN, negative, huge).
            effect->dispatcher(effect, vst::effVendorSpecific, vst::kVendorScaleIndex, vst::kVendorScaleValue, nullptr,
                               pickValue(in) * 4.0f);
            break;
        default: {
            const int32_t type =
                in.ConsumeIntegralInRange(0, 9) == 0 ? in.ConsumeIntegral<int32_t>() : in.ConsumeIntegralInRange(0, 11);
            const int32_t x = pickCoordinate(in, editor::kEditorWidth * view.getScale());
            const int32_t y = pickCoordinate(in, editor::kEditorHeight * view.getScale());
            view.pointerEvent(type, x, y);
            break;
        }
        }
        checkInvariants(*plugin, effect);
    }
    top.drawAll(raster());
    effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
    return 0;
}
