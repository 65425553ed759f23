// Drives a VocoderPlugin directly, block by block, with stereo buffers.
#pragma once

#include "formats/vst2/VocoderPlugin.h"

#include <memory>
#include <vector>

namespace testing_support {

struct Stereo {
    std::vector<float> left, right;
};

class PluginDriver {
public:
    explicit PluginDriver(float sampleRateHz = 44100.0f) : plugin(std::make_unique<vst::VocoderPlugin>(nullptr))
    {
        plugin->setSampleRate(sampleRateHz);
        plugin->resume();
    }

    vst::VocoderPlugin& operator*() { return *plugin; }
    vst::VocoderPlugin* operator->() { return plugin.get(); }

    // Processes [start, start + frames) of the inputs into the outputs.
    void run(const std::vector<float>& modulator, const std::vector<float>& carrier, Stereo& out, size_t start,
             int frames, bool accumulate)
    {
        float* inputs[2] = {const_cast<float*>(modulator.data() + start), const_cast<float*>(carrier.data() + start)};
        float* outputs[2] = {out.left.data() + start, out.right.data() + start};
        if (accumulate) {
            plugin->process(inputs, outputs, frames);
        } else {
            plugin->processReplacing(inputs, outputs, frames);
        }
    }

    // Sets a band's setting through the host value, as a host would.
    void set(int group, int band, int setting)
    {
        plugin->setParameter(core::parameterIndex(group, band), core::valueFromSetting(group, setting));
    }

private:
    std::unique_ptr<vst::VocoderPlugin> plugin;
};

}  // namespace testing_support
