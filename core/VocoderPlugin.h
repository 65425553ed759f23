// The plug-in object a host creates through the module's entry: 24 bands of
// settings behind 120 parameters, and the vocoder's signal path.
#pragma once

#include "BandLoop.h"
#include "GuiPlugBase.h"
#include "ParameterModel.h"
#include "TripleBuffer.h"

#include <atomic>

namespace core {

class VocoderPlugin : public GuiPlugBase {
public:
    static constexpr int32_t kUniqueId = vst::fourCC("KwRb");
    static constexpr std::size_t kProgramNameCapacity = 40;

    // Host's thread that creates the plug-in.
    explicit VocoderPlugin(vst::HostCallback host);
    ~VocoderPlugin() override;

    // Any thread, the audio thread included: stores the setting for the audio
    // thread to take at its next block start.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    // Audio thread: no allocation, no locks, no system calls.
    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    // Dispatcher thread: rebuilds the coefficient tables for the rate.
    void setSampleRate(float sampleRateHz) override;
    // Dispatcher thread: the signal state is cleared at the next block start.
    void suspend() override;
    void resume() override;

    void applyDefaults();
    void rebuildFilterTables();

    const BandSettings& bandSettings() const { return settings; }

    // Audio thread (or a test with no audio running): takes every change made
    // since the last block start, so the signal state is what the next frame sees.
    void applyPendingChanges();
    const dsp::SignalState& signalState() const { return signal; }
    const dsp::CoefficientTables& currentTables() const { return tables.readSlot(); }

private:
    void processBlock(float** inputs, float** outputs, int32_t sampleFrames, dsp::OutputMode mode);
    // Audio thread: the design's per-band operations on the signal state.
    void selectAnalysisCoefficients(int32_t band, int32_t gridIndex);
    void selectSynthesisCoefficients(int32_t band, int32_t gridIndex);
    void updateBandGains(int32_t band);
    void markChanged() { settingsGeneration.fetch_add(1, std::memory_order_release); }

    // Owned by the audio thread.
    dsp::SignalState signal{};
    // Published by setSampleRate, taken by the audio thread.
    TripleBuffer<dsp::CoefficientTables> tables;
    BandSettings settings{};
    char programName[kProgramNameCapacity] = {};

    // Requests from other threads; the audio thread compares them with the
    // counts it has served.
    std::atomic<uint32_t> settingsGeneration{0};
    std::atomic<uint32_t> suspendRequests{0};
    std::atomic<uint32_t> clearRequests[dsp::kBands] = {};

    // The settings the signal state reflects; audio thread only.
    struct AppliedBand {
        uint8_t active;
        int32_t anaIndex, synIndex, pan, volume;
        uint32_t clearsServed;
    };
    AppliedBand applied[dsp::kBands] = {};
    uint32_t generationServed = 0;
    uint32_t suspendsServed = 0;
    dsp::ActiveBands activeBands{};
    dsp::VolumeTable volumeTable;
};

}  // namespace core
