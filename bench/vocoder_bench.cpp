// The audio path's speed: the product on each band loop path this processor
// runs, side by side with the plain scalar reference of the tests, in one run,
// at 24, 16, 8 and 1 active bands, on speech-like input and on silence, in
// blocks of 32, 512 and 4096 frames at 44.1 kHz; plus the cost of a parameter
// change and of a table rebuild, and the latency floor of one band.
#include "dsp/BandLoop.h"
#include "core/Parameters.h"
#include "bench/RatioReporter.h"
#include "tests/core/ReferenceVocoder.h"
#include "tests/core/TestSignals.h"
#include "formats/vst2/VocoderPlugin.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kRateHz = 44100.0f;
constexpr int kInputFrames = 1 << 16;  // about 1.5 s, read round and round

struct Inputs {
    std::vector<float> modulator, carrier;
};

const Inputs& inputsFor(bool speech)
{
    static const Inputs voice{testsignals::voiceLike(kInputFrames, kRateHz),
                              testsignals::saw(kInputFrames, kRateHz, 110.0)};
    static const Inputs silence{std::vector<float>(kInputFrames), std::vector<float>(kInputFrames)};
    return speech ? voice : silence;
}

// 16 and 8 active bands are spread over the 24, as a user's choice would be.
bool bandOn(int activeBands, int band)
{
    switch (activeBands) {
    case 24: return true;
    case 16: return band % 3 != 2;
    case 8: return band % 3 == 0;
    default: return band == 12;
    }
}

struct Case {
    bool speech;
    int bands;
    int block;

    std::string name() const
    {
        return std::string(speech ? "speech" : "silence") + "/bands:" + std::to_string(bands) +
               "/block:" + std::to_string(block);
    }
};

// Steps through the input block by block, as a host does.
class BlockCursor {
public:
    BlockCursor(const Inputs& in, int block) : inputs(in), frames(block), left(size_t(block)), right(size_t(block)) {}

    template <class Process>
    void next(Process&& process)
    {
        process(inputs.modulator.data() + position, inputs.carrier.data() + position, left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
        position += size_t(frames);
        if (position + size_t(frames) > size_t(kInputFrames)) {
            position = 0;
        }
    }

private:
    const Inputs& inputs;
    int frames;
    std::vector<float> left, right;
    size_t position = 0;
};

std::unique_ptr<vst::VocoderPlugin> makePlugin(dsp::KernelPath path)
{
    auto plugin = std::make_unique<vst::VocoderPlugin>(nullptr);
    plugin->setSampleRate(kRateHz);
    plugin->resume();
    plugin->selectKernelPath(path);
    return plugin;
}

void processProduct(benchmark::State& state, dsp::KernelPath path, Case c)
{
    auto plugin = makePlugin(path);
    for (int b = 0; b < 24; ++b) {
        plugin->setParameter(core::parameterIndex(core::GroupActive, b), bandOn(c.bands, b) ? 1.0f : 0.0f);
    }
    BlockCursor cursor(inputsFor(c.speech), c.block);
    const auto run = [&](const float* in0, const float* in1, float* out0, float* out1) {
        float* inputs[2] = {const_cast<float*>(in0), const_cast<float*>(in1)};
        float* outputs[2] = {out0, out1};
        plugin->processReplacing(inputs, outputs, c.block);
    };
    cursor.next(run);  // the hand-off of the settings above happens here
    for (auto _ : state) {
        cursor.next(run);
    }
    state.counters["units"] = c.block;
}

void processReference(benchmark::State& state, Case c)
{
    reference::ReferenceVocoder ref(kRateHz);
    for (int b = 0; b < 24; ++b) {
        ref.setActive(b, bandOn(c.bands, b));
    }
    BlockCursor cursor(inputsFor(c.speech), c.block);
    const auto run = [&](const float* in0, const float* in1, float* out0, float* out1) {
        ref.run(in0, in1, out0, out1, c.block, false);
    };
    for (auto _ : state) {
        cursor.next(run);
    }
    state.counters["units"] = c.block;
}

// One band setting per call, cycling through all 120 parameters. The product
// also pays the audio thread's take-over of the change at the next block start.
void setParameterProduct(benchmark::State& state, bool withHandOff)
{
    auto plugin = makePlugin(dsp::fastestKernelPath());
    int32_t index = 0;
    float value = 0.0f;
    for (auto _ : state) {
        plugin->setParameter(index, value);
        if (withHandOff) {
            plugin->applyPendingChanges();
        }
        index = index == 119 ? 0 : index + 1;
        value = value >= 1.0f ? 0.0f : value + 0.013f;
    }
    state.counters["units"] = 1;
}

void setParameterReference(benchmark::State& state)
{
    reference::ReferenceVocoder ref(kRateHz);
    int step = 0;
    for (auto _ : state) {
        const int band = step % 24;
        switch (step % 5) {
        case 0: ref.setActive(band, step % 2 == 0); break;
        case 1: ref.setSynthesisIndex(band, step % 201); break;
        case 2: ref.setAnalysisIndex(band, (step * 7) % 201); break;
        case 3: ref.setPan(band, step % 101 - 50); break;
        default: ref.setVolume(band, step % 101); break;
        }
        step = step == 119 ? 0 : step + 1;
    }
    state.counters["units"] = 1;
}

constexpr float kRates[2] = {44100.0f, 48000.0f};

// 402 tangents and the re-selection of every band's sets; the product also
// hands the new tables to the audio thread.
void sampleRateProduct(benchmark::State& state)
{
    auto plugin = makePlugin(dsp::fastestKernelPath());
    int i = 0;
    for (auto _ : state) {
        plugin->setSampleRate(kRates[i ^= 1]);
        plugin->applyPendingChanges();
    }
    state.counters["units"] = 1;
}

void sampleRateReference(benchmark::State& state)
{
    reference::ReferenceVocoder ref(kRateHz);
    int i = 0;
    for (auto _ : state) {
        ref.setSampleRate(kRates[i ^= 1]);
    }
    state.counters["units"] = 1;
}

// One allpass section's recurrence and nothing else: each frame's output needs
// the previous one through a subtraction, a multiplication, two additions and
// the rounding to float and back. No band can run faster than this chain.
void sectionChain(benchmark::State& state)
{
    constexpr int kFrames = 512;
    dsp::CoefficientTables tables;
    dsp::designFilterTables(kRateHz, tables);
    const dsp::AllpassCoefficients c = tables.upperTable[100];
    const std::vector<float>& x = inputsFor(true).modulator;
    float y1 = 0.0f, y2 = 0.0f;
    for (auto _ : state) {
        for (int n = 2; n < kFrames + 2; ++n) {
            const float y = static_cast<float>(
                ((double(x[size_t(n - 1)]) - y1) * c.a1 + (double(x[size_t(n)]) - y2) * c.a2) + x[size_t(n - 2)]);
            y2 = y1;
            y1 = y;
        }
        benchmark::DoNotOptimize(y1);
    }
    state.counters["units"] = kFrames;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::vector<dsp::KernelPath> paths;
    std::vector<std::string> names;
    for (const dsp::KernelPath path : dsp::kKernelPaths) {
        if (dsp::kernelPathRuns(path)) {
            paths.push_back(path);
            names.push_back(dsp::kernelPathName(path));
        }
    }
    // Case by case, the reference beside every path. scripts/bench.sh runs the
    // repetitions of all of them interleaved at random.
    std::vector<std::string> cases;
    for (const bool speech : {true, false}) {
        for (const int bands : {24, 16, 8, 1}) {
            for (const int block : {32, 512, 4096}) {
                const Case c{speech, bands, block};
                cases.push_back(c.name());
                benchmark::RegisterBenchmark(("reference/" + c.name()).c_str(), processReference, c);
                for (const dsp::KernelPath path : paths) {
                    benchmark::RegisterBenchmark((std::string(dsp::kernelPathName(path)) + "/" + c.name()).c_str(),
                                                 processProduct, path, c);
                }
            }
        }
    }
    const std::string fastest = dsp::kernelPathName(dsp::fastestKernelPath());
    benchmark::RegisterBenchmark("reference/setParameter", setParameterReference);
    benchmark::RegisterBenchmark((fastest + "/setParameter").c_str(), setParameterProduct, false);
    benchmark::RegisterBenchmark("reference/setParameter+hand-off", setParameterReference);
    benchmark::RegisterBenchmark((fastest + "/setParameter+hand-off").c_str(), setParameterProduct, true);
    benchmark::RegisterBenchmark("reference/setSampleRate+hand-off", sampleRateReference);
    benchmark::RegisterBenchmark((fastest + "/setSampleRate+hand-off").c_str(), sampleRateProduct);
    benchmark::RegisterBenchmark("chain/section", sectionChain);

    cases.insert(cases.end(), {"setParameter", "setParameter+hand-off", "setSampleRate+hand-off"});
    bench::RatioReporter reporter(names, cases);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTables();
    benchmark::Shutdown();
    return 0;
}
