#include "formats/vst2/VocoderPlugin.h"

#include "formats/vst2/PluginEditor.h"

#include <cstdio>
#include <memory>

namespace vst {
namespace {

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

VocoderPlugin::VocoderPlugin(HostCallback host) : GuiPlugBase(host, 1, core::kNumParams)
{
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    buildEditor();
    canProcessReplacing(true);
    copyText(programName, "Default", sizeof(programName));
}

// The editor, built once with the plug-in: the view with its widgets, owned
// by the editor the host sees.
void VocoderPlugin::buildEditor()
{
    auto built = std::make_unique<PluginEditor>(this, *this);
    view = &built->getView();
    setEditor(built.release());
}

// The editor goes here rather than in the base classes: its view ends open
// gestures through this object, which must still be whole.
VocoderPlugin::~VocoderPlugin()
{
    if (editor != nullptr) {
        editor->close();
    }
    delete editor;
    editor = nullptr;
    view = nullptr;
}

void VocoderPlugin::setParameter(int32_t index, float value)
{
    engine.setValue(index, value);
}

float VocoderPlugin::getParameter(int32_t index)
{
    return engine.value(index);
}

void VocoderPlugin::setSetting(int32_t index, int32_t setting)
{
    if (core::isParameterIndex(index)) {
        setParameterAutomated(index, core::valueFromSetting(core::addressOf(index).group, setting));
    }
}

void VocoderPlugin::valueChanged(int32_t id, int32_t value)
{
    view->valueChanged(id, value);
}

void VocoderPlugin::resetBands(int32_t count)
{
    view->resetBands(count);
}

gui::TopContainer* VocoderPlugin::getTopContainer() const
{
    return view->getTop();
}

gui::TextLine* VocoderPlugin::statusLineWidget() const
{
    return view->statusLineWidget();
}

void VocoderPlugin::setProgramName(char* name)
{
    copyText(programName, name, sizeof(programName));
}

void VocoderPlugin::getProgramName(char* name)
{
    copyText(name, programName, kMaxProgNameLen);
}

void VocoderPlugin::getParameterLabel(int32_t, char* label)
{
    label[0] = '\0';
}

void VocoderPlugin::getParameterDisplay(int32_t index, char* text)
{
    if (!core::isParameterIndex(index)) {
        return;
    }
    // Right-aligned in seven characters; every setting's range fits.
    char formatted[16];
    std::snprintf(formatted, sizeof(formatted), "%7d", static_cast<int>(engine.setting(index)));
    copyText(text, formatted, kMaxParamStrLen);
}

void VocoderPlugin::getParameterName(int32_t index, char* text)
{
    if (!core::isParameterIndex(index)) {
        return;
    }
    copyText(text, core::groupName(core::addressOf(index).group), kMaxParamStrLen);
}

void VocoderPlugin::setSampleRate(float sampleRateHz)
{
    storeSampleRate(sampleRateHz);
    rebuildFilterTables();
}

void VocoderPlugin::suspend()
{
    engine.requestReset();
}

void VocoderPlugin::resume()
{
    engine.requestReset();
}

intptr_t VocoderPlugin::vendorSpecific(int32_t index, intptr_t value, void*, float opt)
{
    if (index != kVendorScaleIndex || value != kVendorScaleValue || editor == nullptr) {
        return 0;
    }
    // The plug-in's editor is always the one its constructor made.
    static_cast<PluginEditor*>(editor)->setHostScale(opt);
    return 1;
}

void VocoderPlugin::process(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, dsp::OutputMode::Accumulate);
}

void VocoderPlugin::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, dsp::OutputMode::Replace);
}

void VocoderPlugin::processBlock(float** inputs, float** outputs, int32_t sampleFrames, dsp::OutputMode mode)
{
    if (sampleFrames <= 0 || inputs == nullptr || outputs == nullptr) {
        return;
    }
    engine.process(inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames, mode);
}

}  // namespace vst
