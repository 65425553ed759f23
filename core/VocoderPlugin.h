// The plug-in object a host creates through the module's entry: 24 bands of
// settings behind 120 parameters, and the vocoder's signal path.
#pragma once

#include "dsp/BandLoop.h"
#include "core/GuiPlugBase.h"
#include "core/ParameterModel.h"
#include "core/TripleBuffer.h"
#include "gui/Widget.h"

#include <atomic>

namespace gui {
class Bitmap;
class BandCountStrip;
class FilmKnob;
class FreqSlider;
class StepButton;
class TextLine;
class ToggleLed;
class TopContainer;
class VolumeSlider;
}  // namespace gui

namespace core {

class VocoderPlugin : public GuiPlugBase, public gui::ControlListener {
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

    // Editor's GUI thread: a control moved by the user.
    void valueChanged(int32_t id, int32_t value) override;
    // Reset to count bands (16..24) spread evenly over the grid.
    void resetBands(int32_t count);
    // Any thread: the status line describes this band.
    void updateStatusLine(int32_t band);

    gui::TopContainer* getTopContainer() const { return topContainer; }
    gui::TextLine* statusLineWidget() const { return statusLine; }

    const BandSettings& bandSettings() const { return settings; }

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
    void processBlock(float** inputs, float** outputs, int32_t sampleFrames, dsp::OutputMode mode);
    // Audio thread: the design's per-band operations on the signal state.
    void selectAnalysisCoefficients(int32_t band, int32_t gridIndex);
    void selectSynthesisCoefficients(int32_t band, int32_t gridIndex);
    void updateBandGains(int32_t band);
    void markChanged() { settingsGeneration.fetch_add(1, std::memory_order_release); }

    // The editor: built once with the plug-in, torn down with it.
    void buildEditor();
    void destroyEditorTree();
    // Moves the band's control to the new setting, without a report back.
    void showSetting(int32_t group, int32_t band, int32_t setting);
    // The collective actions of the step buttons: +1 or -1 a press.
    void shiftBands(int32_t direction);
    void spreadBands(int32_t direction);
    void gainBands(int32_t direction);

    // Owned by the audio thread.
    dsp::SignalState signal{};
    dsp::BandLoop bandLoop;
    // Published by setSampleRate, taken by the audio thread.
    TripleBuffer<dsp::CoefficientTables> tables;
    BandSettings settings{};
    char programName[kProgramNameCapacity] = {};

    // The widget tree owns every widget; these references are for the bridge.
    gui::TopContainer* topContainer = nullptr;
    gui::TextLine* statusLine = nullptr;
    gui::FilmKnob* panKnobs[dsp::kBands] = {};
    gui::FilmKnob* anaKnobs[dsp::kBands] = {};
    gui::StepButton* gainButton = nullptr;
    gui::StepButton* spreadButton = nullptr;
    gui::StepButton* shiftButton = nullptr;
    gui::FreqSlider* synSliders[dsp::kBands] = {};
    gui::ToggleLed* leds[dsp::kBands] = {};
    gui::VolumeSlider* volumeSliders[dsp::kBands] = {};
    gui::Bitmap* bitmaps[9] = {};  // the artwork many widgets share; owned
    gui::BandCountStrip* bandCountStrip = nullptr;

    // Requests from other threads; the audio thread compares them with the
    // counts it has served.
    std::atomic<uint32_t> settingsGeneration{0};
    std::atomic<uint32_t> suspendRequests{0};
    std::atomic<uint32_t> clearRequests[dsp::kBands] = {};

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
    uint32_t suspendsServed = 0;
    dsp::ActiveBands activeBands{};
    dsp::VolumeTable volumeTable;
};

}  // namespace core
