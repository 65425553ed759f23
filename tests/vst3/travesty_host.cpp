// A second host, written against another declaration set of the VST 3
// interface (Debian's travesty headers, from dpf-source) instead of ours, so
// that a fault our own declarations share on both sides of the interface
// shows: its structures and identifiers are held equal to ours at compile
// time, and its C virtual tables, with the platform's calling convention
// spelled out, drive the module: factory, component, processor, controller
// and view, and a render with a change inside a block, which must equal the
// VST 2 module's bit for bit.
//
//   vst3-travesty-host MODULE VST2_MODULE
//
// One PASS or FAIL line per check; the last line is "N passed, M failed".
#include "formats/vst3/vst3_interfaces.h"
#include "tests/vst3/Modules.h"
#include "tests/vst3/Renders.h"
#include "tests/vst3/Report.h"

#include <travesty/audio_processor.h>
#include <travesty/component.h>
#include <travesty/edit_controller.h>
#include <travesty/factory.h>
#include <travesty/view.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace vst3test {
namespace {

// --- the two declaration sets agree ----------------------------------------------

constexpr bool sameId(const v3_tuid& theirs, const vst3::Uid& ours)
{
    for (int i = 0; i < 16; ++i) {
        if (theirs[i] != static_cast<uint8_t>(ours.bytes[i])) {
            return false;
        }
    }
    return true;
}

static_assert(sameId(v3_funknown_iid, vst3::kFUnknownIid));
static_assert(sameId(v3_plugin_base_iid, vst3::kIPluginBaseIid));
static_assert(sameId(v3_plugin_factory_iid, vst3::kIPluginFactoryIid));
static_assert(sameId(v3_plugin_factory_2_iid, vst3::kIPluginFactory2Iid));
static_assert(sameId(v3_plugin_factory_3_iid, vst3::kIPluginFactory3Iid));
static_assert(sameId(v3_component_iid, vst3::kIComponentIid));
static_assert(sameId(v3_audio_processor_iid, vst3::kIAudioProcessorIid));
static_assert(sameId(v3_process_context_requirements_iid, vst3::kIProcessContextRequirementsIid));
static_assert(sameId(v3_edit_controller_iid, vst3::kIEditControllerIid));
static_assert(sameId(v3_component_handler_iid, vst3::kIComponentHandlerIid));
static_assert(sameId(v3_bstream_iid, vst3::kIBStreamIid));
static_assert(sameId(v3_param_value_queue_iid, vst3::kIParamValueQueueIid));
static_assert(sameId(v3_param_changes_iid, vst3::kIParameterChangesIid));
static_assert(sameId(v3_plugin_view_iid, vst3::kIPlugViewIid));
static_assert(sameId(v3_plugin_frame_iid, vst3::kIPlugFrameIid));
static_assert(sameId(v3_plugin_view_content_scale_iid, vst3::kIPlugViewContentScaleSupportIid));
static_assert(sameId(v3_event_handler_iid, vst3::kIEventHandlerIid));
static_assert(sameId(v3_timer_handler_iid, vst3::kITimerHandlerIid));
static_assert(sameId(v3_run_loop_iid, vst3::kIRunLoopIid));

static_assert(static_cast<int32_t>(V3_NO_INTERFACE) == vst3::kNoInterface &&
              static_cast<int32_t>(V3_INVALID_ARG) == vst3::kInvalidArgument &&
              static_cast<int32_t>(V3_NOT_IMPLEMENTED) == vst3::kNotImplemented &&
              static_cast<int32_t>(V3_FALSE) == vst3::kResultFalse &&
              static_cast<int32_t>(V3_NOMEM) == vst3::kOutOfMemory);

#define SAME_LAYOUT(theirs, ours) static_assert(sizeof(theirs) == sizeof(ours), #ours)
#define SAME_OFFSET(theirs, a, ours, b) static_assert(offsetof(theirs, a) == offsetof(ours, b), #ours "." #b)
SAME_LAYOUT(v3_factory_info, vst3::PFactoryInfo);
SAME_OFFSET(v3_factory_info, flags, vst3::PFactoryInfo, flags);
SAME_LAYOUT(v3_class_info, vst3::PClassInfo);
SAME_LAYOUT(v3_class_info_2, vst3::PClassInfo2);
SAME_OFFSET(v3_class_info_2, sub_categories, vst3::PClassInfo2, subCategories);
SAME_OFFSET(v3_class_info_2, sdk_version, vst3::PClassInfo2, sdkVersion);
SAME_LAYOUT(v3_class_info_3, vst3::PClassInfoW);
SAME_OFFSET(v3_class_info_3, class_flags, vst3::PClassInfoW, classFlags);
SAME_OFFSET(v3_class_info_3, sdk_version, vst3::PClassInfoW, sdkVersion);
SAME_LAYOUT(v3_bus_info, vst3::BusInfo);
SAME_OFFSET(v3_bus_info, bus_type, vst3::BusInfo, busType);
SAME_LAYOUT(v3_routing_info, vst3::RoutingInfo);
SAME_LAYOUT(v3_param_info, vst3::ParameterInfo);
SAME_OFFSET(v3_param_info, step_count, vst3::ParameterInfo, stepCount);
SAME_OFFSET(v3_param_info, default_normalised_value, vst3::ParameterInfo, defaultNormalizedValue);
SAME_OFFSET(v3_param_info, flags, vst3::ParameterInfo, flags);
SAME_LAYOUT(v3_process_setup, vst3::ProcessSetup);
SAME_OFFSET(v3_process_setup, sample_rate, vst3::ProcessSetup, sampleRate);
SAME_LAYOUT(v3_audio_bus_buffers, vst3::AudioBusBuffers);
SAME_OFFSET(v3_audio_bus_buffers, channel_buffers_32, vst3::AudioBusBuffers, channelBuffers32);
SAME_LAYOUT(v3_process_data, vst3::ProcessData);
SAME_OFFSET(v3_process_data, input_params, vst3::ProcessData, inputParameterChanges);
SAME_OFFSET(v3_process_data, ctx, vst3::ProcessData, processContext);
SAME_LAYOUT(v3_view_rect, vst3::ViewRect);
// --- a parameter change queue as a C object: its table pointer first ----------

struct Queue {
    const v3_param_value_queue_cpp* table;
    v3_param_id id;
    int32_t offset;
    double value;
};

struct Changes {
    const v3_param_changes_cpp* table;
    Queue* queue;
};

v3_result V3_API noInterface(void*, const v3_tuid, void** object)
{
    *object = nullptr;
    return V3_NO_INTERFACE;
}
uint32_t V3_API one(void*)
{
    return 1;
}
v3_param_id V3_API queueId(void* self)
{
    return static_cast<Queue*>(self)->id;
}
int32_t V3_API queuePoints(void*)
{
    return 1;
}
v3_result V3_API queuePoint(void* self, int32_t index, int32_t* offset, double* value)
{
    if (index != 0) {
        return V3_INVALID_ARG;
    }
    *offset = static_cast<Queue*>(self)->offset;
    *value = static_cast<Queue*>(self)->value;
    return V3_OK;
}
v3_result V3_API queueAdd(void*, int32_t, double, int32_t*)
{
    return V3_NOT_IMPLEMENTED;
}
int32_t V3_API changesCount(void*)
{
    return 1;
}
v3_param_value_queue** V3_API changesData(void* self, int32_t index)
{
    return index == 0 ? reinterpret_cast<v3_param_value_queue**>(static_cast<Changes*>(self)->queue) : nullptr;
}
v3_param_value_queue** V3_API changesAdd(void*, v3_param_id*, int32_t*)
{
    return nullptr;
}

const v3_param_value_queue_cpp kQueueTable = {{noInterface, one, one}, {queueId, queuePoints, queuePoint, queueAdd}};
const v3_param_changes_cpp kChangesTable = {{noInterface, one, one}, {changesCount, changesData, changesAdd}};

std::string narrow(const int16_t* text, std::size_t capacity)
{
    std::string out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        out += static_cast<char>(text[i]);
    }
    return out;
}

template <class Table>
Table* tableOf(void* object)
{
    return *static_cast<Table**>(object);
}

}  // namespace
}  // namespace vst3test

int main(int argc, char** argv)
{
    using namespace vst3test;
    if (argc < 3) {
        std::fprintf(stderr, "usage: vst3-travesty-host MODULE VST2_MODULE\n");
        return 2;
    }
    Report r;
    std::string error;
    Vst3Module module;
    Vst2Module vst2;
    const bool loaded = module.load(argv[1], error) && vst2.load(argv[2], error);
    r.check(loaded, "travesty host: both modules load", error);
    if (!loaded) {
        return r.summary();
    }
    void* factory = module.factory();
    auto* f = tableOf<v3_plugin_factory_cpp>(factory);
    v3_factory_info info{};
    v3_class_info_2 c2{};
    r.check(f->v1.get_factory_info(factory, &info) == V3_OK && std::strcmp(info.vendor, "Vocoder Project") == 0 &&
                f->v1.num_classes(factory) == 1 && f->v2.get_class_info_2(factory, 0, &c2) == V3_OK &&
                sameId(c2.class_id, kExpectedClassId) && std::strcmp(c2.name, "Vocoder") == 0 &&
                std::strncmp(c2.sub_categories, "Fx", 2) == 0,
            "travesty host: factory info and class info 2 through their tables");

    void* component = nullptr;
    const bool made =
        f->v1.create_instance(factory, c2.class_id, v3_component_iid, &component) == V3_OK && component != nullptr;
    r.check(made, "travesty host: createInstance with their component id");
    if (!made) {
        return r.summary();
    }
    auto* c = tableOf<v3_component_cpp>(component);
    void* processor = nullptr;
    void* controller = nullptr;
    const bool interfaces = c->base.initialize(component, nullptr) == V3_OK &&
                            c->query_interface(component, v3_audio_processor_iid, &processor) == V3_OK &&
                            c->query_interface(component, v3_edit_controller_iid, &controller) == V3_OK &&
                            processor != nullptr && controller != nullptr;
    r.check(interfaces, "travesty host: the processor and the controller by their ids");
    if (!interfaces) {
        return r.summary();
    }
    auto* p = tableOf<v3_audio_processor_cpp>(processor);
    auto* e = tableOf<v3_edit_controller_cpp>(controller);
    void* requirements = nullptr;
    const bool asked = c->query_interface(component, v3_process_context_requirements_iid, &requirements) == V3_OK &&
                       requirements != nullptr &&
                       tableOf<v3_process_context_requirements_cpp>(requirements)
                               ->req.get_process_context_requirements(requirements) == 0;
    r.check(asked, "travesty host: the processor needs nothing of the transport");
    if (requirements != nullptr) {
        tableOf<v3_process_context_requirements_cpp>(requirements)->unref(requirements);
    }

    v3_bus_info bus{};
    const bool buses = c->comp.get_bus_count(component, V3_AUDIO, V3_INPUT) == 2 &&
                       c->comp.get_bus_info(component, V3_AUDIO, V3_INPUT, 1, &bus) == V3_OK &&
                       bus.bus_type == V3_AUX && bus.channel_count == 1 && narrow(bus.bus_name, 128) == "Carrier";
    r.check(buses, "travesty host: two input buses, the second the auxiliary mono Carrier");

    v3_param_info param{};
    v3_str_128 text = {};
    const bool params = e->ctrl.get_parameter_count(controller) == 120 &&
                        e->ctrl.get_parameter_info(controller, 119, &param) == V3_OK && param.param_id == 119 &&
                        narrow(param.title, 128) == "Band 24 Volume" && param.step_count == 100 &&
                        param.default_normalised_value == 0.8 &&
                        e->ctrl.get_parameter_string_for_value(controller, 72, 0.25, text) == V3_OK &&
                        narrow(text, 128) == "25L" &&
                        e->ctrl.normalised_parameter_to_plain(controller, 72, 0.25) == -25.0;
    r.check(params, "travesty host: 120 parameters, Band 24 Volume with 100 steps at 0.8, "
                    "texts and plain values (doubles across the interface)");

    // A render: the six settings, then band 1's volume to 60 at frame 700,
    // inside the second block of 512.
    const double rate = 48000.0;
    const Signal in = makeSignal(rate, 4096);
    const std::vector<Change> change = {{700, 96, 60}};
    for (const Setting& s : kSettings) {
        e->ctrl.set_parameter_normalised(controller, static_cast<v3_param_id>(s.index), normalized(s.index, s.setting));
    }
    v3_speaker_arrangement ins[2] = {V3_SPEAKER_M, V3_SPEAKER_M};
    v3_speaker_arrangement outs[1] = {V3_SPEAKER_L | V3_SPEAKER_R};
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, 512, rate};
    const bool started = p->proc.set_bus_arrangements(processor, ins, 2, outs, 1) == V3_TRUE &&
                         p->proc.setup_processing(processor, &setup) == V3_OK &&
                         c->comp.set_active(component, 1) == V3_OK && p->proc.set_processing(processor, 1) == V3_OK;
    Stereo out{std::vector<float>(in.voice.size()), std::vector<float>(in.voice.size())};
    Queue queue{&kQueueTable, 96, 700 - 512, normalized(96, 60)};
    Changes changes{&kChangesTable, &queue};
    bool processed = started;
    for (int32_t at = 0; at < 4096 && processed; at += 512) {
        float* modulator = const_cast<float*>(in.voice.data()) + at;
        float* carrier = const_cast<float*>(in.carrier.data()) + at;
        float* lr[2] = {out.left.data() + at, out.right.data() + at};
        v3_audio_bus_buffers inputs[2] = {};
        inputs[0].num_channels = 1;
        inputs[0].channel_buffers_32 = &modulator;
        inputs[1].num_channels = 1;
        inputs[1].channel_buffers_32 = &carrier;
        v3_audio_bus_buffers outputs[1] = {};
        outputs[0].num_channels = 2;
        outputs[0].channel_buffers_32 = lr;
        v3_process_data data{};
        data.process_mode = V3_REALTIME;
        data.symbolic_sample_size = V3_SAMPLE_32;
        data.nframes = 512;
        data.num_input_buses = 2;
        data.num_output_buses = 1;
        data.inputs = inputs;
        data.outputs = outputs;
        data.input_params = at == 512 ? reinterpret_cast<v3_param_changes**>(&changes) : nullptr;
        processed = p->proc.process(processor, &data) == V3_OK;
    }
    const Stereo reference = renderVst2(vst2, rate, in, kSettings, change, 512);
    const int64_t d = firstDifference(reference, out);
    r.check(processed && d < 0 && anySound(out),
            "travesty host: a render at 48 kHz with a change inside a block equals the VST 2 module "
            "bit for bit",
            "first difference at frame " + std::to_string(d));

    void* view = e->ctrl.create_view(controller, "editor");
    if (view != nullptr) {
        auto* v = tableOf<v3_plugin_view_cpp>(view);
        v3_view_rect rect{};
#if defined(_WIN32)
        const char* type = V3_VIEW_PLATFORM_TYPE_HWND;
#else
        const char* type = V3_VIEW_PLATFORM_TYPE_X11;
#endif
        r.check(v->view.is_platform_type_supported(view, type) == V3_TRUE && v->view.get_size(view, &rect) == V3_OK &&
                    rect.right == 790 && rect.bottom == 550 && v->view.can_resize(view) != V3_TRUE,
                "travesty host: the view's platform type and size");
        v->unref(view);
    } else {
        r.check(false, "travesty host: createView(\"editor\")");
    }

    c->comp.set_active(component, 0);
    c->base.terminate(component);
    e->unref(controller);
    p->unref(processor);
    c->unref(component);
    return r.summary();
}
