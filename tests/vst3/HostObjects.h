// The host's side of the VST 3 interface for our test host: a memory stream
// (with hostile variants), parameter change queues, a component handler that
// records gestures, and (Linux) a frame with a run loop the host serves.
// Written against our own declarations only; test code, so it may allocate.
#pragma once

#include "formats/vst3/vst3_interfaces.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vst3test {

// Shared reference counting for host objects that live on the test's stack:
// the count is tracked so a leak or an extra release shows.
template <class Interface>
class HostObject : public Interface {
public:
    uint32_t VST3_CALL addRef() override { return ++references; }
    uint32_t VST3_CALL release() override { return --references; }
    int32_t referenceCount() const { return static_cast<int32_t>(references); }

protected:
    uint32_t references = 1;
};

bool sameUid(const char* a, const vst3::Uid& b);

// A stream over a byte vector. chunk > 0 hands out at most that many bytes
// a call (a host whose stream splits reads); failAfter >= 0 makes every read
// after that many bytes fail.
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytesIn) : bytes(std::move(bytesIn)) {}

    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::tresult VST3_CALL read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override;
    vst3::tresult VST3_CALL write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override;
    vst3::tresult VST3_CALL seek(int64_t pos, int32_t mode, int64_t* result) override;
    vst3::tresult VST3_CALL tell(int64_t* pos) override;

    std::vector<uint8_t> bytes;
    std::size_t position = 0;
    int32_t chunk = 0;
    int64_t failAfter = -1;
    // Reports more bytes read than were asked for (and copies only those asked).
    bool overReport = false;
};

class ValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    explicit ValueQueue(vst3::ParamID idIn) : id(idIn) {}
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::ParamID VST3_CALL getParameterId() override { return id; }
    int32_t VST3_CALL getPointCount() override { return static_cast<int32_t>(points.size()); }
    vst3::tresult VST3_CALL getPoint(int32_t index, int32_t& sampleOffset, vst3::ParamValue& value) override;
    vst3::tresult VST3_CALL addPoint(int32_t sampleOffset, vst3::ParamValue value, int32_t& index) override;

    vst3::ParamID id;
    std::vector<std::pair<int32_t, double>> points;
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    int32_t VST3_CALL getParameterCount() override { return static_cast<int32_t>(queues.size()); }
    vst3::IParamValueQueue* VST3_CALL getParameterData(int32_t index) override;
    vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID& id, int32_t& index) override;

    // A point at offset for the parameter, in the parameter's queue.
    void add(vst3::ParamID id, int32_t offset, double value);
    void clear() { queues.clear(); }
    // A queue that getParameterData hands out as null (a broken host).
    bool nullQueues = false;

    std::vector<ValueQueue> queues;
};

struct Edit {
    char kind;  // 'b' begin, 'p' perform, 'e' end, 'r' restart
    vst3::ParamID id;
    double value;
};

class ComponentHandler final : public HostObject<vst3::IComponentHandler> {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    vst3::tresult VST3_CALL beginEdit(vst3::ParamID id) override;
    vst3::tresult VST3_CALL performEdit(vst3::ParamID id, vst3::ParamValue valueNormalized) override;
    vst3::tresult VST3_CALL endEdit(vst3::ParamID id) override;
    vst3::tresult VST3_CALL restartComponent(int32_t flags) override;

    std::vector<Edit> edits;
};

// The frame a host gives the view; on Linux it offers the host's run loop,
// which the test serves itself (timers by count, descriptors by poll).
class HostFrame final : public vst3::IPlugFrame, public vst3::IRunLoop {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** object) override;
    uint32_t VST3_CALL addRef() override { return ++references; }
    uint32_t VST3_CALL release() override { return --references; }
    vst3::tresult VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;
    vst3::tresult VST3_CALL registerEventHandler(vst3::IEventHandler* handler, vst3::FileDescriptor fd) override;
    vst3::tresult VST3_CALL unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult VST3_CALL registerTimer(vst3::ITimerHandler* handler, vst3::TimerInterval milliseconds) override;
    vst3::tresult VST3_CALL unregisterTimer(vst3::ITimerHandler* handler) override;

    // One turn of the host's loop: every descriptor that is readable within
    // waitMs gets its handler called, then every timer fires once.
    void serve(int waitMs);

    bool offerRunLoop = true;
    // A run loop that takes no timers (a host's loop that is full, say).
    bool refuseTimers = false;
    uint32_t references = 1;
    std::vector<std::pair<vst3::IEventHandler*, int>> handlers;
    std::vector<vst3::ITimerHandler*> timers;
    int32_t resizeRequests = 0;
};

}  // namespace vst3test
