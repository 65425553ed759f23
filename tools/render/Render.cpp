#include "tools/render/Render.h"

#include "tools/render/AudioFiles.h"
#include "tools/render/Errors.h"
#include "core/Parameters.h"
#include "tools/render/OutputCheck.h"
#include "tools/render/PluginHost.h"
#include "tools/render/Progress.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace render {
namespace {

// Where the carrier comes from, by the rules of the command line.
std::unique_ptr<SignalSource> chooseCarrier(const Options& options, InputFile& modulator,
                                            std::unique_ptr<InputFile>& carrierFile)
{
    if (!options.carrierPath.empty()) {
        carrierFile = std::make_unique<InputFile>(options.carrierPath);
        if (carrierFile->sampleRateHz() != modulator.sampleRateHz()) {
            throw RenderError(options.carrierPath + ": sample rate " + std::to_string(carrierFile->sampleRateHz()) +
                              " Hz differs from the modulator's " + std::to_string(modulator.sampleRateHz()) + " Hz");
        }
        if (carrierFile->frames() <= 0) {
            throw RenderError(options.carrierPath + ": holds no audio to use as the carrier");
        }
        return std::make_unique<LoopingChannel>(*carrierFile);
    }
    if (options.carrier) {
        return makeCarrier(*options.carrier, modulator.sampleRateHz());
    }
    if (modulator.channels() == 2) {
        return nullptr;  // channel 1 of the modulator file
    }
    throw UsageError(options.modulatorPath + ": has " + std::to_string(modulator.channels()) + " channel" +
                     (modulator.channels() == 1 ? "" : "s") +
                     " and no carrier is given; add a CARRIER file or --carrier saw:FREQ, "
                     "chord:NOTE or noise");
}

std::string modulePathOf(const Options& options)
{
    return options.modulePath.empty() ? defaultModulePath() : options.modulePath;
}

// A sample the plug-in should never produce: the render stops and nothing is
// written.
[[noreturn]] void failNonFinite(const Options& options, const OutputCheck& check)
{
    const float value = check.badValue();
    const char* what = std::isnan(value) ? "NaN" : value > 0.0f ? "+infinity" : "-infinity";
    throw RenderError(modulePathOf(options) + ": the plug-in's output is not finite (" + what + " at frame " +
                      std::to_string(check.badFrame()) + " of the " + (check.badChannel() == 0 ? "left" : "right") +
                      " channel); no file written");
}

// The steps go through the in-process plug-in's own operations and reach the
// module as the parameter changes it announces; the snapshot shows the result.
void applySettings(const Options& options, PluginHost* host)
{
    EditorSteps editorSteps;
    editorSteps.apply(options.steps, host);
    if (!options.snapshotPath.empty()) {
        editorSteps.writeSnapshot(options.snapshotPath, options.snapshotScale);
    }
}

}  // namespace

RenderSummary renderFile(const Options& options)
{
    InputFile modulator(options.modulatorPath);
    if (modulator.frames() <= 0) {
        throw RenderError(options.modulatorPath + ": holds no audio to vocode (0 frames)");
    }
    std::unique_ptr<InputFile> carrierFile;
    std::unique_ptr<SignalSource> carrier = chooseCarrier(options, modulator, carrierFile);

    PluginHost host(modulePathOf(options));
    if (!options.accumulate && !host.canReplace()) {
        throw RenderError(modulePathOf(options) + ": the plug-in has no replacing entry; render with --accumulate");
    }
    const int32_t rateHz = modulator.sampleRateHz();
    const int32_t block = options.blockFrames;
    host.open(rateHz, block);
    host.resume();
    applySettings(options, &host);

    OutputFile output(options.outputPath, 2, rateHz);
    const auto frames = static_cast<std::size_t>(block);
    const auto modulatorChannels = static_cast<std::size_t>(modulator.channels());
    std::vector<float> modulatorFrames(frames * modulatorChannels);
    std::vector<float> in0(frames), in1(frames), out0(frames), out1(frames);
    std::vector<float> outputFrames(frames * 2);
    float* const inputs[2] = {in0.data(), in1.data()};
    float* const outputs[2] = {out0.data(), out1.data()};

    ProgressBar progress(modulator.frames(), rateHz);
    OutputCheck check;
    int64_t done = 0;
    for (;;) {
        const int32_t got = modulator.read(modulatorFrames.data(), block);
        if (got == 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < count; ++i) {
            in0[i] = modulatorFrames[i * modulatorChannels];
        }
        if (carrier) {
            carrier->fill(in1.data(), got);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                in1[i] = modulatorFrames[i * modulatorChannels + 1];
            }
        }
        if (options.accumulate) {
            std::fill(out0.begin(), out0.end(), 0.0f);
            std::fill(out1.begin(), out1.end(), 0.0f);
        }
        host.process(inputs, outputs, got, options.accumulate);
        check.take(out0.data(), out1.data(), got);
        if (!check.allFinite()) {
            failNonFinite(options, check);
        }
        for (std::size_t i = 0; i < count; ++i) {
            outputFrames[2 * i] = out0[i];
            outputFrames[2 * i + 1] = out1[i];
        }
        output.write(outputFrames.data(), got);
        done += got;
        progress.update(done);
    }
    host.suspend();
    host.close();
    output.commit();
    return {done, rateHz, check.peak()};
}

void writeSnapshotOnly(const Options& options)
{
    applySettings(options, nullptr);
}

void listParameters(const Options& options, std::FILE* out)
{
    PluginHost host(modulePathOf(options));
    // Display texts do not depend on the rate; a common one keeps the module's
    // tables in their usual state.
    host.open(44100.0, options.blockFrames);
    applySettings(options, &host);
    std::fprintf(out, "index  name      band  value     display\n");
    for (int32_t index = 0; index < host.parameterCount(); ++index) {
        const std::string name = host.parameterName(index);
        std::string display = host.parameterDisplay(index);
        display.erase(0, display.find_first_not_of(' '));
        const int32_t band = core::addressOf(index).band + 1;
        std::fprintf(out, "%5d  %-8s  %4d  %-8.6f  %s\n", index, name.c_str(), band,
                     static_cast<double>(host.getParameter(index)), display.c_str());
    }
    host.close();
}

}  // namespace render
