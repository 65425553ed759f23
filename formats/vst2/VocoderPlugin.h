// The plug-in object a VST 2 host creates through the module's entry: the
// engine's 24 bands of settings behind 120 parameters, its signal path, and
// the editor. Each operation forwards to the engine or the editor.
#pragma once

#include "core/StateRecord.h"
#include "core/VocoderEngine.h"
#include "editor/Controller.h"
#include "formats/vst2/GuiPlugBase.h"

namespace editor {
class EditorView;
}
namespace gui {
class TextLine;
class TopContainer;
}  // namespace gui

namespace vst {

class VocoderPlugin : public GuiPlugBase, public editor::Controller {
public:
    static constexpr int32_t kUniqueId = fourCC("KwRb");
    static constexpr std::size_t kProgramNameCapacity = core::kProgramNameCapacity;

    // Host's thread that creates the plug-in. Throws std::bad_alloc when
    // memory runs out; the entry turns that into a null answer.
    explicit VocoderPlugin(HostCallback host);
    ~VocoderPlugin() override;

    // Any thread, the audio thread included: stores the setting for the audio
    // thread to take at its next block start; no text, no lock.
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    // Audio thread: no allocation, no locks, no system calls.
    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    // Dispatcher thread.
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
    // Host's GUI thread: the editor's scale request ('PreS', 'AeCs', the
    // factor in opt) answers 1; anything else 0.
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) override;

    void applyDefaults() { engine.applyDefaults(); }
    void rebuildFilterTables() { engine.setSampleRate(getSampleRate()); }

    // Editor's GUI thread: a control moved by the user.
    void valueChanged(int32_t id, int32_t value);
    // Editor's GUI thread: reset to count bands (16..24) spread evenly over the grid.
    void resetBands(int32_t count);
    // Any thread: the status line describes this band from the next paint on.
    void updateStatusLine(int32_t band) { engine.setLastChangedBand(band); }

    // The editor's controller. Editor's thread; changeCount and
    // lastChangedBand any thread.
    int32_t setting(int32_t index) const override { return engine.setting(index); }
    void beginGesture(int32_t index) override { beginEdit(index); }
    void setSetting(int32_t index, int32_t setting) override;
    void endGesture(int32_t index) override { endEdit(index); }
    uint32_t changeCount() const override { return engine.changeCount(); }
    int32_t lastChangedBand() const override { return engine.lastChangedBand(); }

    editor::EditorView& editorView() const { return *view; }
    gui::TopContainer* getTopContainer() const;
    gui::TextLine* statusLineWidget() const;

    const core::VocoderEngine& getEngine() const { return engine; }
    const core::BandSettings& bandSettings() const { return engine.bandSettings(); }
    // Audio thread (or a test with no audio running).
    void applyPendingChanges() { engine.applyPendingChanges(); }
    const dsp::SignalState& signalState() const { return engine.signalState(); }
    const dsp::CoefficientTables& currentTables() const { return engine.currentTables(); }
    // Tests and benchmarks, with no audio running.
    bool selectKernelPath(dsp::KernelPath path) { return engine.selectKernelPath(path); }
    dsp::KernelPath kernelPath() const { return engine.kernelPath(); }

private:
    void processBlock(float** inputs, float** outputs, int32_t sampleFrames, dsp::OutputMode mode);
    void buildEditor();

    core::VocoderEngine engine;
    char programName[kProgramNameCapacity] = {};
    // Owned by the editor the host sees (the AEffEditor), which the plug-in owns.
    editor::EditorView* view = nullptr;
};

}  // namespace vst
