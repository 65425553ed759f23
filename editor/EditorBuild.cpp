// Builds the editor's widgets once per editor: the shared artwork, the 132
// widgets of the top container in their slots, each control bound under its id.
#include "editor/EditorLayout.h"
#include "editor/EditorView.h"
#include "editor/StatusLine.h"

#include "gui/Bitmap.h"
#include "gui/widgets/BandCountStrip.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/StepButton.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <memory>
#include <utility>

namespace editor {
namespace {

// Frames in each knob's film strip.
constexpr int32_t kKnobFrames = 31;
constexpr int32_t kSeparatorCount = 4;

// Each widget is held until its container owns it, so an allocation that
// fails anywhere in the build leaks nothing.
template <typename W, typename... Args>
W* place(gui::TopContainer& container, int32_t slot, Args&&... args)
{
    auto widget = std::make_unique<W>(std::forward<Args>(args)...);
    W* placed = widget.get();
    container.addChild(slot, widget.release());
    return placed;
}

// A widget with artwork of its own, which it deletes with itself.
template <typename W>
W* placeWithOwnBitmap(gui::TopContainer& container, int32_t slot, int32_t bitmapId)
{
    auto bitmap = std::make_unique<gui::Bitmap>(bitmapId);
    auto widget = std::make_unique<W>(bitmap.get());
    widget->setOwning(true);
    bitmap.release();
    W* placed = widget.get();
    container.addChild(slot, widget.release());
    return placed;
}

}  // namespace

void EditorView::buildWidgets()
{
    for (size_t i = 0; i < kSharedBitmaps.size(); ++i) {
        bitmaps[i] = std::make_unique<gui::Bitmap>(kSharedBitmaps[i]);
    }
    tree = std::make_unique<gui::TopContainer>();
    tree->setOwning(true);
    tree->setChildRects(kSlotCount, editorRects().data());
    tree->setBackgroundColor(kBackgroundRed, kBackgroundGreen, kBackgroundBlue);

    gui::TopContainer& container = *tree;
    for (int32_t slot = kFirstSeparatorSlot; slot < kFirstSeparatorSlot + kSeparatorCount; ++slot) {
        place<gui::Panel>(container, slot, bitmaps[kSeparator].get());
    }
    place<gui::Panel>(container, kRowLabelSlot, bitmaps[kRowLabel].get());
    statusLine = place<gui::TextLine>(container, kStatusLineSlot, static_cast<int32_t>(kStatusLineCapacity), "");
    placeWithOwnBitmap<gui::Panel>(container, kTitleSlot, kTitleBitmap);
    bandCountStrip = placeWithOwnBitmap<gui::BandCountStrip>(container, kBandCountSlot, kBandCountBitmap);
    bandCountStrip->bind(this, kBandCountId);
    shiftButton = place<gui::StepButton>(container, kShiftSlot, bitmaps[kRocker].get());
    shiftButton->bind(this, kShiftId);
    spreadButton = place<gui::StepButton>(container, kSpreadSlot, bitmaps[kRocker].get());
    spreadButton->bind(this, kSpreadId);
    gainButton = place<gui::StepButton>(container, kGainSlot, bitmaps[kRocker].get());
    gainButton->bind(this, kGainId);
    placeWithOwnBitmap<gui::Panel>(container, kHeaderSlot, kHeaderBitmap);

    using core::parameterIndex;
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        leds[b] = place<gui::ToggleLed>(container, parameterIndex(core::GroupActive, b), bitmaps[kLed].get());
        leds[b]->bind(this, bandControlId(core::GroupActive, b));

        synSliders[b] = place<gui::FreqSlider>(container, parameterIndex(core::GroupSynFreq, b), bitmaps[kTrack].get(),
                                               bitmaps[kSynHandle].get());
        synSliders[b]->bind(this, bandControlId(core::GroupSynFreq, b));

        anaKnobs[b] = place<gui::FilmKnob>(container, parameterIndex(core::GroupAnaFreq, b), bitmaps[kAnaKnob].get(),
                                           kKnobFrames, 0, dsp::kMaxGridIndex, 0);
        anaKnobs[b]->bind(this, bandControlId(core::GroupAnaFreq, b));

        panKnobs[b] = place<gui::FilmKnob>(container, parameterIndex(core::GroupPanning, b), bitmaps[kPanKnob].get(),
                                           kKnobFrames, dsp::kMinPan, dsp::kMaxPan, 0);
        panKnobs[b]->bind(this, bandControlId(core::GroupPanning, b));

        volumeSliders[b] = place<gui::VolumeSlider>(container, parameterIndex(core::GroupVolume, b),
                                                    bitmaps[kTrack].get(), bitmaps[kVolumeHandle].get());
        volumeSliders[b]->bind(this, bandControlId(core::GroupVolume, b));
    }
}

}  // namespace editor
