#include "core/VocoderPlugin.h"

#include "vst/AEffEditor.h"

#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <algorithm>
#include <cstdio>

namespace core {
namespace {

constexpr float kDefaultSampleRateHz = 44100.0f;

// Copies at most capacity - 1 characters and always terminates.
void copyText(char* destination, const char* source, std::size_t capacity)
{
    std::size_t n = 0;
    while (n + 1 < capacity && source[n] != '\0') {
        destination[n] = source[n];
        ++n;
    }
    destination[n] = '\0';
}

}  // namespace

VocoderPlugin::VocoderPlugin(vst::HostCallback host) : GuiPlugBase(host, 1, kNumParams)
{
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    buildEditor();
    // The tables and band sets start out built for the default rate, so nothing
    // before the host's first effSetSampleRate runs on undefined coefficients.
    dsp::designFilterTables(kDefaultSampleRateHz, tables.initialSlot());
    applyDefaults();
    canProcessReplacing(true);
    copyText(programName, "Default", sizeof(programName));
    applyPendingChanges();
    dsp::clearSignalState(signal);
}

VocoderPlugin::~VocoderPlugin()
{
    // A plug-in deleted directly rather than through effClose: its window goes
    // first, so nothing paints the widget tree while it is torn down.
    if (editor != nullptr) {
        editor->close();
    }
    destroyEditorTree();
}

void VocoderPlugin::applyDefaults()
{
    signal.envAttack = 0.01f;
    signal.envRelease = 0.999f;
    constexpr auto relaxed = std::memory_order_relaxed;
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        settings.anaIndex[b].store(8 + 8 * b, relaxed);
        settings.synIndex[b].store(8 + 8 * b, relaxed);
        settings.volume[b].store(dsp::kUnityVolume, relaxed);
        settings.pan[b].store(0, relaxed);
        settings.active[b].store(1, relaxed);
        leds[b]->setState(1);
        synSliders[b]->setValueAndMarker(8 + 8 * b, 8 + 8 * b);
        anaKnobs[b]->setValue(8 + 8 * b);
        panKnobs[b]->setValue(0);
        volumeSliders[b]->setValue(dsp::kUnityVolume);
    }
    statusLine->setText("");
    markChanged();
}

void VocoderPlugin::setParameter(int32_t index, float value)
{
    if (!isParameterIndex(index)) {
        return;
    }
    const ParameterAddress at = addressOf(index);
    const int32_t setting = settingFromValue(at.group, value);
    const int32_t b = at.band;
    switch (at.group) {
    case GroupActive:
        // Switching a band on from off restarts it from cleared memories. The
        // request is counted before the flag is stored, so a block that sees
        // the band on also sees the request.
        if (setting == 1 && settings.active[b].load(std::memory_order_acquire) == 0) {
            clearRequests[b].fetch_add(1, std::memory_order_release);
        }
        settings.active[b].store(static_cast<uint8_t>(setting), std::memory_order_release);
        break;
    case GroupSynFreq:
        settings.synIndex[b].store(setting, std::memory_order_relaxed);
        break;
    case GroupAnaFreq:
        settings.anaIndex[b].store(setting, std::memory_order_relaxed);
        break;
    case GroupPanning:
        settings.pan[b].store(setting, std::memory_order_relaxed);
        break;
    default:
        settings.volume[b].store(setting, std::memory_order_relaxed);
        break;
    }
    markChanged();
    showSetting(at.group, b, setting);
    updateStatusLine(b);
}

float VocoderPlugin::getParameter(int32_t index)
{
    if (!isParameterIndex(index)) {
        return 0.0f;
    }
    const ParameterAddress at = addressOf(index);
    return valueFromSetting(at.group, settings.get(at.group, at.band));
}

void VocoderPlugin::setProgramName(char* name)
{
    copyText(programName, name, sizeof(programName));
}

void VocoderPlugin::getProgramName(char* name)
{
    copyText(name, programName, vst::kMaxProgNameLen);
}

void VocoderPlugin::getParameterLabel(int32_t, char* label)
{
    label[0] = '\0';
}

void VocoderPlugin::getParameterDisplay(int32_t index, char* text)
{
    if (!isParameterIndex(index)) {
        return;
    }
    const ParameterAddress at = addressOf(index);
    // Right-aligned in seven characters; every setting's range fits.
    char formatted[16];
    std::snprintf(formatted, sizeof(formatted), "%7d", static_cast<int>(settings.get(at.group, at.band)));
    copyText(text, formatted, vst::kMaxParamStrLen);
}

void VocoderPlugin::getParameterName(int32_t index, char* text)
{
    if (!isParameterIndex(index)) {
        return;
    }
    copyText(text, groupName(addressOf(index).group), vst::kMaxParamStrLen);
}

void VocoderPlugin::setSampleRate(float sampleRateHz)
{
    storeSampleRate(sampleRateHz);
    rebuildFilterTables();
}

void VocoderPlugin::rebuildFilterTables()
{
    const float rate = getSampleRate();
    if (!(rate > 0.0f)) {
        return;  // no usable rate (zero, negative, NaN): the tables stay as they are
    }
    auto writer = tables.lockWriter();
    dsp::designFilterTables(std::min(rate, dsp::kHighestDesignRateHz), tables.writeSlot());
    tables.publish();
}

void VocoderPlugin::suspend()
{
    suspendRequests.fetch_add(1, std::memory_order_release);
}

void VocoderPlugin::resume()
{
    suspend();
}

void VocoderPlugin::process(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, dsp::OutputMode::Accumulate);
}

void VocoderPlugin::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, dsp::OutputMode::Replace);
}

void VocoderPlugin::processBlock(float** inputs, float** outputs, int32_t sampleFrames,
                                 dsp::OutputMode mode)
{
    if (sampleFrames <= 0 || inputs == nullptr || outputs == nullptr || inputs[0] == nullptr ||
        inputs[1] == nullptr || outputs[0] == nullptr || outputs[1] == nullptr) {
        return;
    }
    applyPendingChanges();
    const dsp::DenormalGuard flushSubnormals;
    bandLoop.run(signal, activeBands, inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames, mode);
}

void VocoderPlugin::applyPendingChanges()
{
    const bool newTables = tables.acquire();
    const uint32_t suspends = suspendRequests.load(std::memory_order_acquire);
    if (suspends != suspendsServed) {
        suspendsServed = suspends;
        dsp::clearSignalState(signal);
    }
    const uint32_t generation = settingsGeneration.load(std::memory_order_acquire);
    if (!newTables && generation == generationServed) {
        return;
    }
    generationServed = generation;
    activeBands.count = 0;
    for (int32_t b = 0; b < dsp::kBands; ++b) {
        AppliedBand& band = applied[b];
        band.active = settings.active[b].load(std::memory_order_acquire);
        const uint32_t clears = clearRequests[b].load(std::memory_order_acquire);
        if (clears != band.clearsServed) {
            band.clearsServed = clears;
            dsp::clearBandState(signal, b);
        }
        const int32_t ana = settings.anaIndex[b].load(std::memory_order_relaxed);
        if (newTables || ana != band.anaIndex) {
            selectAnalysisCoefficients(b, ana);
        }
        const int32_t syn = settings.synIndex[b].load(std::memory_order_relaxed);
        if (newTables || syn != band.synIndex) {
            selectSynthesisCoefficients(b, syn);
        }
        const int32_t pan = settings.pan[b].load(std::memory_order_relaxed);
        const int32_t volume = settings.volume[b].load(std::memory_order_relaxed);
        if (pan != band.pan || volume != band.volume) {
            band.pan = pan;
            band.volume = volume;
            updateBandGains(b);
        }
        if (band.active != 0) {
            activeBands.band[activeBands.count++] = b;
        }
    }
}

void VocoderPlugin::selectAnalysisCoefficients(int32_t band, int32_t gridIndex)
{
    applied[band].anaIndex = gridIndex;
    signal.anaCoefs[band] = tables.readSlot().at(gridIndex);
}

void VocoderPlugin::selectSynthesisCoefficients(int32_t band, int32_t gridIndex)
{
    applied[band].synIndex = gridIndex;
    signal.synCoefs[band] = tables.readSlot().at(gridIndex);
}

void VocoderPlugin::updateBandGains(int32_t band)
{
    const dsp::BandGains gains = dsp::computeBandGains(volumeTable, applied[band].volume, applied[band].pan);
    signal.gainLeft[band] = gains.left;
    signal.gainRight[band] = gains.right;
}

}  // namespace core
