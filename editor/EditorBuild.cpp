// Builds the editor once per plug-in: the shared artwork, the 132 widgets of
// the top container in their slots, each control bound under its id, and the
// editor window's owner.
#include "editor/EditorLayout.h"
#include "editor/PluginEditor.h"
#include "editor/StatusLine.h"
#include "core/VocoderPlugin.h"

#include "gui/Bitmap.h"
#include "gui/widgets/BandCountStrip.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/StepButton.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

namespace core {

using namespace editor;

void VocoderPlugin::buildEditor()
{
    for (size_t i = 0; i < kSharedBitmaps.size(); ++i) {
        bitmaps[i] = new gui::Bitmap(kSharedBitmaps[i]);
    }
    topContainer = new gui::TopContainer();
    topContainer->setOwning(true);
    topContainer->setChildRects(kSlotCount, editorRects().data());
    topContainer->setBackgroundColor(kBackgroundRed, kBackgroundGreen, kBackgroundBlue);

    for (int32_t slot = kFirstSeparatorSlot; slot < kFirstSeparatorSlot + 4; ++slot) {
        topContainer->addChild(slot, new gui::Panel(bitmaps[kSeparator]));
    }
    topContainer->addChild(kRowLabelSlot, new gui::Panel(bitmaps[kRowLabel]));

    statusLine = new gui::TextLine(static_cast<int32_t>(kStatusLineCapacity), "");
    topContainer->addChild(kStatusLineSlot, statusLine);

    auto* title = new gui::Panel(new gui::Bitmap(kTitleBitmap));
    title->setOwning(true);
    topContainer->addChild(kTitleSlot, title);

    bandCountStrip = new gui::BandCountStrip(new gui::Bitmap(kBandCountBitmap));
    bandCountStrip->bind(this, kBandCountId);
    bandCountStrip->setOwning(true);
    topContainer->addChild(kBandCountSlot, bandCountStrip);

    shiftButton = new gui::StepButton(bitmaps[kRocker]);
    shiftButton->bind(this, kShiftId);
    topContainer->addChild(kShiftSlot, shiftButton);
    spreadButton = new gui::StepButton(bitmaps[kRocker]);
    spreadButton->bind(this, kSpreadId);
    topContainer->addChild(kSpreadSlot, spreadButton);
    gainButton = new gui::StepButton(bitmaps[kRocker]);
    gainButton->bind(this, kGainId);
    topContainer->addChild(kGainSlot, gainButton);

    auto* header = new gui::Panel(new gui::Bitmap(kHeaderBitmap));
    header->setOwning(true);
    topContainer->addChild(kHeaderSlot, header);

    for (int32_t b = 0; b < dsp::kBands; ++b) {
        leds[b] = new gui::ToggleLed(bitmaps[kLed]);
        leds[b]->bind(this, bandControlId(GroupActive, b));
        topContainer->addChild(parameterIndex(GroupActive, b), leds[b]);

        synSliders[b] = new gui::FreqSlider(bitmaps[kTrack], bitmaps[kSynHandle]);
        synSliders[b]->bind(this, bandControlId(GroupSynFreq, b));
        topContainer->addChild(parameterIndex(GroupSynFreq, b), synSliders[b]);

        anaKnobs[b] = new gui::FilmKnob(bitmaps[kAnaKnob], 31, 0, dsp::kMaxGridIndex, 0);
        anaKnobs[b]->bind(this, bandControlId(GroupAnaFreq, b));
        topContainer->addChild(parameterIndex(GroupAnaFreq, b), anaKnobs[b]);

        panKnobs[b] = new gui::FilmKnob(bitmaps[kPanKnob], 31, dsp::kMinPan, dsp::kMaxPan, 0);
        panKnobs[b]->bind(this, bandControlId(GroupPanning, b));
        topContainer->addChild(parameterIndex(GroupPanning, b), panKnobs[b]);

        volumeSliders[b] = new gui::VolumeSlider(bitmaps[kTrack], bitmaps[kVolumeHandle]);
        volumeSliders[b]->bind(this, bandControlId(GroupVolume, b));
        topContainer->addChild(parameterIndex(GroupVolume, b), volumeSliders[b]);
    }

    setEditor(new PluginEditor(this, topContainer, kEditorWidth, kEditorHeight));
}

void VocoderPlugin::destroyEditorTree()
{
    delete topContainer;
    topContainer = nullptr;
    for (gui::Bitmap*& bitmap : bitmaps) {
        delete bitmap;
        bitmap = nullptr;
    }
}

}  // namespace core
