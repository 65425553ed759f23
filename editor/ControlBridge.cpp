// Between the editor's controls and the parameters, both ways: a control's
// report becomes an automated parameter change or one of the collective
// actions (reset to N bands, Shift, Spread, Gain); a parameter change moves its
// control and rewrites the status line.
#include "editor/EditorLayout.h"
#include "editor/StatusLine.h"
#include "core/VocoderPlugin.h"

#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <algorithm>

namespace core {
namespace {

constexpr auto relaxed = std::memory_order_relaxed;

struct BandSpread {
    int32_t start, step;
};

// Start index and step on the frequency grid for 16 to 24 bands.
constexpr BandSpread kBandCountTable[] = {
    {10, 12}, {10, 11}, {10, 11}, {10, 10}, {12, 9}, {10, 9}, {8, 8}, {12, 8}, {8, 8},
};
constexpr int32_t kFewestBands = 16;
constexpr int32_t kMostBands = 24;

// Pans move 3 a press; even bands belong to the right, odd ones to the left.
constexpr int32_t kSpreadStep = 3;

float frequencyValue(int32_t index)
{
    return static_cast<float>(index * static_cast<double>(0.005f));
}
// In double from the start: a report of any int cannot overflow.
float panValue(int32_t pan)
{
    return static_cast<float>((static_cast<double>(pan) + 50.0) * static_cast<double>(0.01f));
}
float volumeValue(int32_t volume)
{
    return static_cast<float>(volume * static_cast<double>(0.01f));
}

}  // namespace

void VocoderPlugin::valueChanged(int32_t id, int32_t value)
{
    switch (id) {
    case editor::kBandCountId:
        // The strip reports 0..8; anything else is no band count (and value + 16 could overflow).
        if (value >= 0 && value <= kMostBands - kFewestBands) {
            resetBands(value + kFewestBands);
        }
        return;
    case editor::kShiftId: shiftBands(value); return;
    case editor::kSpreadId: spreadBands(value); return;
    case editor::kGainId: gainBands(value); return;
    default: break;
    }
    const int32_t kind = id >> 5;
    const int32_t band = id & 31;
    if (kind < 0 || kind > GroupVolume || band >= dsp::kBands) {
        return;
    }
    const int32_t index = parameterIndex(kind, band);
    switch (kind) {
    case GroupActive: setParameterAutomated(index, static_cast<float>(value)); break;
    case GroupSynFreq:
    case GroupAnaFreq: setParameterAutomated(index, frequencyValue(value)); break;
    case GroupPanning: setParameterAutomated(index, panValue(value)); break;
    default: setParameterAutomated(index, volumeValue(value)); break;
    }
}

void VocoderPlugin::shiftBands(int32_t direction)
{
    if (direction != 1 && direction != -1) {
        return;
    }
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t s = settings.synIndex[b].load(relaxed);
        const bool canMove = direction > 0 ? s < dsp::kMaxGridIndex : s > 0;
        if (settings.active[b].load(relaxed) != 0 && canMove) {
            setParameterAutomated(parameterIndex(GroupSynFreq, b), frequencyValue(s + direction));
        }
    }
}

void VocoderPlugin::spreadBands(int32_t direction)
{
    if (direction != 1 && direction != -1) {
        return;
    }
    // Wider: every band moves outward to its side's edge. Narrower: a band on
    // its own side moves toward the centre and stops there.
    const auto movePans = [&](int32_t firstBand, bool towardLeft) {
        for (int32_t b = firstBand; b < dsp::kBands; b += 2) {
            const int32_t p = settings.pan[b].load(relaxed);
            int32_t target;
            if (direction > 0) {
                target = towardLeft ? std::max(p - kSpreadStep, dsp::kMinPan) : std::min(p + kSpreadStep, dsp::kMaxPan);
            } else {
                target = towardLeft ? std::max(p - kSpreadStep, 0) : std::min(p + kSpreadStep, 0);
            }
            if (target != p && (towardLeft ? target < p : target > p)) {
                setParameterAutomated(parameterIndex(GroupPanning, b), panValue(target));
            }
        }
    };
    if (direction > 0) {
        movePans(1, true);    // odd bands to the left
        movePans(0, false);   // even bands to the right
    } else {
        movePans(0, true);    // even bands back from the right
        movePans(1, false);   // odd bands back from the left
    }
}

void VocoderPlugin::gainBands(int32_t direction)
{
    if (direction != 1 && direction != -1) {
        return;
    }
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        const int32_t v = settings.volume[b].load(relaxed);
        const int32_t target = std::clamp(v + direction, dsp::kMinVolume, dsp::kMaxVolume);
        if (target != v) {
            setParameterAutomated(parameterIndex(GroupVolume, b), volumeValue(target));
        }
    }
}

void VocoderPlugin::resetBands(int32_t count)
{
    if (count < kFewestBands || count > kMostBands) {
        return;
    }
    const BandSpread spread = kBandCountTable[count - kFewestBands];
    for (int32_t b = 0; b < count; ++b) {
        const int32_t f = spread.start + spread.step * b;
        settings.anaIndex[b].store(f, relaxed);
        settings.synIndex[b].store(f, relaxed);
        setParameterAutomated(parameterIndex(GroupActive, b), 1.0f);
        setParameterAutomated(parameterIndex(GroupAnaFreq, b), frequencyValue(f));
        setParameterAutomated(parameterIndex(GroupSynFreq, b), frequencyValue(f));
        settings.volume[b].store(dsp::kUnityVolume, relaxed);
        settings.pan[b].store(0, relaxed);
        markChanged();
        volumeSliders[b]->setValue(dsp::kUnityVolume);
        panKnobs[b]->setValue(0);
        setParameterAutomated(parameterIndex(GroupPanning, b), 0.5f);
        setParameterAutomated(parameterIndex(GroupVolume, b), 0.8f);
    }
    for (int32_t b = count; b < dsp::kBands; ++b) {
        setParameterAutomated(parameterIndex(GroupActive, b), 0.0f);
    }
    statusLine->setText("");
}

void VocoderPlugin::showSetting(int32_t group, int32_t band, int32_t setting)
{
    switch (group) {
    case GroupActive: leds[band]->setState(setting); break;
    case GroupSynFreq: synSliders[band]->setValue(setting); break;
    case GroupAnaFreq:
        anaKnobs[band]->setValue(setting);
        synSliders[band]->setMarker(setting);
        break;
    case GroupPanning: panKnobs[band]->setValue(setting); break;
    default: volumeSliders[band]->setValue(setting); break;
    }
}

void VocoderPlugin::updateStatusLine(int32_t band)
{
    const editor::BandView view{band, settings.synIndex[band].load(relaxed), settings.anaIndex[band].load(relaxed),
                                settings.pan[band].load(relaxed), settings.volume[band].load(relaxed)};
    char line[editor::kStatusBufferSize];
    editor::formatStatusLine(view, line, sizeof(line));
    statusLine->setText(line);
}

}  // namespace core
