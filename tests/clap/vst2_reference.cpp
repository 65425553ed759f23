// Renders the CLAP case table through the VST 2 module (vocoder.so) as a VST 2
// host does, every change made between blocks at its frame, and writes the
// records the CLAP hosts' renders must equal bit for bit.
// Usage: clap_vst2_reference <vocoder.so> <output.bin>
#include "core/Parameters.h"
#include "formats/vst2/aeffect.h"
#include "tests/clap/ClapCases.h"
#include "tests/windows/RenderFile.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using EntryProc = vst::AEffect*(VST_CALL*)(vst::HostCallback host);

intptr_t VST_CALL hostCallback(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

intptr_t dispatch(vst::AEffect* e, int32_t opcode, intptr_t value = 0, float opt = 0.0f)
{
    return e->dispatcher(e, opcode, 0, value, nullptr, opt);
}

// The VST 2 host value that the module reads as the setting: the engine's
// own law, so the reference asks for exactly the setting the CLAP host sends.
float hostValue(uint32_t index, int32_t setting)
{
    return core::valueFromSetting(core::addressOf(static_cast<int32_t>(index)).group, setting);
}

// At most this many frames a block, and a block ends at every change.
constexpr uint32_t kReferenceBlock = 512;

bool renderCase(EntryProc entry, const claptest::ClapCase& c, render::Record& record)
{
    vst::AEffect* e = entry(hostCallback);
    if (e == nullptr) {
        return false;
    }
    dispatch(e, vst::effOpen);
    dispatch(e, vst::effSetSampleRate, 0, static_cast<float>(c.sampleRateHz));
    dispatch(e, vst::effSetBlockSize, kReferenceBlock);
    dispatch(e, vst::effMainsChanged, 1);
    const render::RenderInput input = claptest::inputOf(c);
    const auto frames = static_cast<uint32_t>(c.frames);
    std::vector<float> left(frames), right(frames);
    std::size_t next = 0;
    for (uint32_t position = 0; position < frames;) {
        for (; next < c.changes.size() && static_cast<uint32_t>(c.changes[next].frame) <= position; ++next) {
            const claptest::Change& change = c.changes[next];
            switch (change.kind) {
            case claptest::Change::Parameter: {
                // Ids that are not ours change nothing.
                if (change.paramId < static_cast<uint32_t>(render::kNumParams)) {
                    const int32_t setting = claptest::expectedSetting(change.paramId, change.value);
                    e->setParameter(e, static_cast<int32_t>(change.paramId), hostValue(change.paramId, setting));
                }
                break;
            }
            case claptest::Change::Reset:
                dispatch(e, vst::effMainsChanged, 0);
                dispatch(e, vst::effMainsChanged, 1);
                break;
            case claptest::Change::SampleRate:
                dispatch(e, vst::effMainsChanged, 0);
                dispatch(e, vst::effSetSampleRate, 0, static_cast<float>(change.value));
                dispatch(e, vst::effMainsChanged, 1);
                break;
            }
        }
        uint32_t end = std::min(position + kReferenceBlock, frames);
        if (next < c.changes.size()) {
            end = std::min(end, static_cast<uint32_t>(c.changes[next].frame));
        }
        float* inputs[2] = {const_cast<float*>(input.modulator.data()) + position,
                            const_cast<float*>(input.carrier.data()) + position};
        float* outputs[2] = {left.data() + position, right.data() + position};
        e->processReplacing(e, inputs, outputs, static_cast<int32_t>(end - position));
        position = end;
    }
    dispatch(e, vst::effMainsChanged, 0);
    dispatch(e, vst::effClose);
    record = {c.name, render::RecordKind::Audio, frames, {}};
    record.bytes.resize(2 * frames * sizeof(float));
    std::memcpy(record.bytes.data(), left.data(), frames * sizeof(float));
    std::memcpy(record.bytes.data() + frames * sizeof(float), right.data(), frames * sizeof(float));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <vocoder.so> <output.bin>\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::printf("FAIL dlopen(%s): %s\n", argv[1], dlerror());
        return 1;
    }
    const auto entry = reinterpret_cast<EntryProc>(dlsym(module, "VSTPluginMain"));
    if (entry == nullptr) {
        std::printf("FAIL no VSTPluginMain in %s\n", argv[1]);
        return 1;
    }
    std::vector<render::Record> records;
    for (const claptest::ClapCase& c : claptest::clapCases()) {
        render::Record record;
        if (!renderCase(entry, c, record)) {
            std::printf("FAIL %s: the VST 2 module made no plug-in\n", c.name.c_str());
            return 1;
        }
        records.push_back(std::move(record));
    }
    if (!render::writeRecords(argv[2], records)) {
        return 1;
    }
    std::printf("%zu reference renders written to %s\n", records.size(), argv[2]);
    return 0;
}
