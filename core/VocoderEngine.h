// The vocoder as every plug-in face sees it: 120 settings written from any
// thread, the hand-off that gives the audio thread a consistent view of them
// at each block start, and the signal path. Knows no plug-in format.
#pragma once

#include "core/BandSettings.h"
#include "core/Parameters.h"
#include "core/TripleBuffer.h"
#include "dsp/BandLoop.h"
#include "dsp/FilterDesign.h"

#include <atomic>

namespace core {

class VocoderEngine {
public:
    // The host's creating thread: tables for 44100 Hz, the defaults, cleared
    // signal state. Nothing allocates after this.
    VocoderEngine();

    // Any thread, the audio thread included: stores the setting (clamped to
    // its group's range) and counts a request; no text, no lock, no
    // allocation. Indices outside 0..119 are ignored.
    void setSetting(int32_t index, int32_t setting);
    // The VST 2 host value 0..1 of the parameter.
    void setValue(int32_t index, float value) { setSetting(index, settingFromValue(addressOf(index).group, value)); }
    // Any thread; 0 for an index outside 0..119.
    int32_t setting(int32_t index) const;
    float value(int32_t index) const;
    const BandSettings& bandSettings() const { return settings; }

    // Any thread: every band back to its default setting.
    void applyDefaults();
    // Any thread: grows with every change, so a reader on another thread can
    // tell that something changed since it last looked.
    uint32_t changeCount() const { return settingsGeneration.load(std::memory_order_acquire); }
    // Any thread: the band changed last, or -1 when none has been since the
    // defaults were applied or the band was cleared.
    int32_t lastChangedBand() const { return lastBand.load(std::memory_order_relaxed); }
    void setLastChangedBand(int32_t band) { lastBand.store(band, std::memory_order_relaxed); }

    // Host's set-up thread, never the audio thread: designs the tables for the
    // rate and publishes them. A rate that is not above 0 is ignored.
    void setSampleRate(double sampleRateHz);
    // Any thread: the whole signal state is cleared at the next block start.
    void requestReset() { resetRequests.fetch_add(1, std::memory_order_release); }

    // Audio thread: no allocation, no locks, no system calls. Takes every
    // change made since the last block, then runs the band loop over frames.
    // Nothing happens for frames <= 0 or a missing buffer; any buffers may be
    // the same.
    void process(const float* modulator, const float* carrier, float* left, float* right, int32_t frames,
                 dsp::OutputMode mode);
    // Audio thread (or a test with no audio running): takes every change made
    // since the last block start, so the signal state is what the next frame sees.
    void applyPendingChanges();

    const dsp::SignalState& signalState() const { return signal; }
    const dsp::CoefficientTables& currentTables() const { return tables.readSlot(); }
    // Tests and benchmarks, with no audio running: the band loop's instruction
    // set (the fastest this processor runs unless chosen); false if refused.
    bool selectKernelPath(dsp::KernelPath path) { return bandLoop.selectPath(path); }
    dsp::KernelPath kernelPath() const { return bandLoop.path(); }

private:
    // Audio thread: the per-band operations on the signal state.
    void selectAnalysisCoefficients(int32_t band, int32_t gridIndex);
    void selectSynthesisCoefficients(int32_t band, int32_t gridIndex);
    void updateBandGains(int32_t band);
    void markChanged() { settingsGeneration.fetch_add(1, std::memory_order_release); }

    // Owned by the audio thread.
    dsp::SignalState signal{};
    dsp::BandLoop bandLoop;
    // Published by setSampleRate, taken by the audio thread.
    TripleBuffer<dsp::CoefficientTables> tables;
    BandSettings settings{};

    // Requests from other threads; the audio thread compares them with the
    // counts it has served.
    std::atomic<uint32_t> settingsGeneration{0};
    std::atomic<uint32_t> resetRequests{0};
    std::atomic<uint32_t> clearRequests[dsp::kBands] = {};
    std::atomic<int32_t> lastBand{-1};

    // The settings the signal state reflects; audio thread only.
    struct AppliedBand {
        uint8_t active = 0;
        // -1 is no setting: the first block start selects every band's sets
        // and computes every band's gains.
        int32_t anaIndex = -1, synIndex = -1, pan = 0, volume = -1;
        uint32_t clearsServed = 0;
    };
    AppliedBand applied[dsp::kBands];
    uint32_t generationServed = 0;
    uint32_t resetsServed = 0;
    dsp::ActiveBands activeBands{};
    dsp::VolumeTable volumeTable;
};

}  // namespace core
