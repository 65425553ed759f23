#include "core/VocoderEngine.h"

#include <algorithm>

namespace core {
namespace {

constexpr float kDefaultSampleRateHz = 44100.0f;

// The envelope follower: it rises by 1 % of the gap a frame and falls to
// 0.999 of its value a frame (1/e in about 23 ms at 44.1 kHz).
constexpr float kEnvelopeAttack = 0.01f;
constexpr float kEnvelopeRelease = 0.999f;

}  // namespace

VocoderEngine::VocoderEngine()
{
    // The tables and band sets start out built for the default rate, so nothing
    // before the host's first rate runs on undefined coefficients.
    dsp::designFilterTables(kDefaultSampleRateHz, tables.initialSlot());
    signal.envAttack = kEnvelopeAttack;
    signal.envRelease = kEnvelopeRelease;
    applyDefaults();
    applyPendingChanges();
    dsp::clearSignalState(signal);
}

void VocoderEngine::applyDefaults()
{
    for (int32_t index = 0; index < kNumParams; ++index) {
        const ParameterAddress at = addressOf(index);
        settings.set(at.group, at.band, defaultSetting(index));
    }
    lastBand.store(-1, std::memory_order_relaxed);
    markChanged();
}

void VocoderEngine::setSetting(int32_t index, int32_t setting)
{
    if (!isParameterIndex(index)) {
        return;
    }
    const ParameterAddress at = addressOf(index);
    const int32_t s = clampSetting(at.group, setting);
    // Switching a band on from off restarts it from cleared memories. The
    // request is counted before the flag is stored, so a block that sees the
    // band on also sees the request.
    if (at.group == GroupActive && s == 1 && settings.active[at.band].load(std::memory_order_acquire) == 0) {
        clearRequests[at.band].fetch_add(1, std::memory_order_release);
    }
    settings.set(at.group, at.band, s);
    lastBand.store(at.band, std::memory_order_relaxed);
    markChanged();
}

int32_t VocoderEngine::setting(int32_t index) const
{
    if (!isParameterIndex(index)) {
        return 0;
    }
    const ParameterAddress at = addressOf(index);
    return settings.get(at.group, at.band);
}

float VocoderEngine::value(int32_t index) const
{
    if (!isParameterIndex(index)) {
        return 0.0f;
    }
    return valueFromSetting(addressOf(index).group, setting(index));
}

void VocoderEngine::setSampleRate(double sampleRateHz)
{
    const float rate = static_cast<float>(sampleRateHz);
    if (!(rate > 0.0f)) {
        return;  // no usable rate (zero, negative, NaN): the tables stay as they are
    }
    auto writer = tables.lockWriter();
    dsp::designFilterTables(std::min(rate, dsp::kHighestDesignRateHz), tables.writeSlot());
    tables.publish();
}

void VocoderEngine::process(const float* modulator, const float* carrier, float* left, float* right, int32_t frames,
                            dsp::OutputMode mode)
{
    if (frames <= 0 || modulator == nullptr || carrier == nullptr || left == nullptr || right == nullptr) {
        return;
    }
    applyPendingChanges();
    const dsp::DenormalGuard flushSubnormals;
    bandLoop.run(signal, activeBands, modulator, carrier, left, right, frames, mode);
}

void VocoderEngine::applyPendingChanges()
{
    const bool newTables = tables.acquire();
    const uint32_t resets = resetRequests.load(std::memory_order_acquire);
    if (resets != resetsServed) {
        resetsServed = resets;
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

void VocoderEngine::selectAnalysisCoefficients(int32_t band, int32_t gridIndex)
{
    applied[band].anaIndex = gridIndex;
    signal.anaCoefs[band] = tables.readSlot().at(gridIndex);
}

void VocoderEngine::selectSynthesisCoefficients(int32_t band, int32_t gridIndex)
{
    applied[band].synIndex = gridIndex;
    signal.synCoefs[band] = tables.readSlot().at(gridIndex);
}

void VocoderEngine::updateBandGains(int32_t band)
{
    const dsp::BandGains gains = dsp::computeBandGains(volumeTable, applied[band].volume, applied[band].pan);
    signal.gainLeft[band] = gains.left;
    signal.gainRight[band] = gains.right;
}

}  // namespace core
