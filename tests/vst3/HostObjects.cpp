#include "tests/vst3/HostObjects.h"

#include <algorithm>
#include <cstring>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace vst3test {

using namespace vst3;

bool sameUid(const char* a, const Uid& b)
{
    return b.matches(a);
}

namespace {

template <class Interface>
tresult answer(Interface* self, const Uid& own, const TUID iid, void** object)
{
    if (object == nullptr) {
        return kInvalidArgument;
    }
    if (kFUnknownIid.matches(iid) || own.matches(iid)) {
        self->addRef();
        *object = self;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

}  // namespace

tresult MemoryStream::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIBStreamIid, iid, object);
}

tresult MemoryStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead)
{
    if (numBytesRead != nullptr) {
        *numBytesRead = 0;
    }
    if (buffer == nullptr || numBytes < 0) {
        return kInvalidArgument;
    }
    if (failAfter >= 0 && static_cast<int64_t>(position) >= failAfter) {
        return kInternalError;
    }
    std::size_t n = std::min(static_cast<std::size_t>(numBytes), bytes.size() - std::min(position, bytes.size()));
    if (chunk > 0) {
        n = std::min(n, static_cast<std::size_t>(chunk));
    }
    if (failAfter >= 0) {
        n = std::min(n, static_cast<std::size_t>(failAfter) - position);
    }
    if (n > 0) {
        std::memcpy(buffer, bytes.data() + position, n);
    }
    position += n;
    if (numBytesRead != nullptr) {
        *numBytesRead = static_cast<int32_t>(n) + (overReport && n > 0 ? 1000 : 0);
    }
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32_t numBytes, int32_t* numBytesWritten)
{
    if (buffer == nullptr || numBytes < 0) {
        return kInvalidArgument;
    }
    const auto* p = static_cast<const uint8_t*>(buffer);
    if (bytes.size() < position + static_cast<std::size_t>(numBytes)) {
        bytes.resize(position + static_cast<std::size_t>(numBytes));
    }
    std::copy(p, p + numBytes, bytes.begin() + static_cast<std::ptrdiff_t>(position));
    position += static_cast<std::size_t>(numBytes);
    if (numBytesWritten != nullptr) {
        *numBytesWritten = numBytes;
    }
    return kResultOk;
}

tresult MemoryStream::seek(int64_t pos, int32_t mode, int64_t* result)
{
    int64_t base = mode == kSeekSet   ? 0
                   : mode == kSeekCur ? static_cast<int64_t>(position)
                                      : static_cast<int64_t>(bytes.size());
    const int64_t to = base + pos;
    if (to < 0) {
        return kInvalidArgument;
    }
    position = static_cast<std::size_t>(to);
    if (result != nullptr) {
        *result = to;
    }
    return kResultOk;
}

tresult MemoryStream::tell(int64_t* pos)
{
    if (pos == nullptr) {
        return kInvalidArgument;
    }
    *pos = static_cast<int64_t>(position);
    return kResultOk;
}

tresult ValueQueue::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIParamValueQueueIid, iid, object);
}

tresult ValueQueue::getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= static_cast<int32_t>(points.size())) {
        return kInvalidArgument;
    }
    sampleOffset = points[static_cast<std::size_t>(index)].first;
    value = points[static_cast<std::size_t>(index)].second;
    return kResultOk;
}

tresult ValueQueue::addPoint(int32_t sampleOffset, ParamValue value, int32_t& index)
{
    index = static_cast<int32_t>(points.size());
    points.emplace_back(sampleOffset, value);
    return kResultOk;
}

tresult ParameterChanges::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIParameterChangesIid, iid, object);
}

IParamValueQueue* ParameterChanges::getParameterData(int32_t index)
{
    if (nullQueues || index < 0 || index >= static_cast<int32_t>(queues.size())) {
        return nullptr;
    }
    return &queues[static_cast<std::size_t>(index)];
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32_t& index)
{
    for (std::size_t i = 0; i < queues.size(); ++i) {
        if (queues[i].id == id) {
            index = static_cast<int32_t>(i);
            return &queues[i];
        }
    }
    index = static_cast<int32_t>(queues.size());
    queues.emplace_back(id);
    return &queues.back();
}

void ParameterChanges::add(ParamID id, int32_t offset, double value)
{
    int32_t index = 0;
    int32_t point = 0;
    addParameterData(id, index)->addPoint(offset, value, point);
}

tresult ComponentHandler::queryInterface(const TUID iid, void** object)
{
    return answer(this, kIComponentHandlerIid, iid, object);
}

tresult ComponentHandler::beginEdit(ParamID id)
{
    edits.push_back({'b', id, 0.0});
    return kResultOk;
}

tresult ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    edits.push_back({'p', id, valueNormalized});
    return kResultOk;
}

tresult ComponentHandler::endEdit(ParamID id)
{
    edits.push_back({'e', id, 0.0});
    return kResultOk;
}

tresult ComponentHandler::restartComponent(int32_t flags)
{
    edits.push_back({'r', 0, static_cast<double>(flags)});
    return kResultOk;
}

tresult HostFrame::queryInterface(const TUID iid, void** object)
{
    if (object == nullptr) {
        return kInvalidArgument;
    }
    *object = nullptr;
    if (kFUnknownIid.matches(iid) || kIPlugFrameIid.matches(iid)) {
        *object = static_cast<IPlugFrame*>(this);
    } else if (offerRunLoop && kIRunLoopIid.matches(iid)) {
        *object = static_cast<IRunLoop*>(this);
    } else {
        return kNoInterface;
    }
    addRef();
    return kResultOk;
}

tresult HostFrame::resizeView(IPlugView*, ViewRect*)
{
    ++resizeRequests;
    return kResultOk;
}

tresult HostFrame::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
    if (handler == nullptr) {
        return kInvalidArgument;
    }
    handlers.emplace_back(handler, fd);
    return kResultOk;
}

tresult HostFrame::unregisterEventHandler(IEventHandler* handler)
{
    const auto before = handlers.size();
    std::erase_if(handlers, [handler](const auto& h) { return h.first == handler; });
    return handlers.size() < before ? kResultOk : kInvalidArgument;
}

tresult HostFrame::registerTimer(ITimerHandler* handler, TimerInterval)
{
    if (handler == nullptr || refuseTimers) {
        return kInvalidArgument;
    }
    timers.push_back(handler);
    return kResultOk;
}

tresult HostFrame::unregisterTimer(ITimerHandler* handler)
{
    const auto before = timers.size();
    std::erase(timers, handler);
    return timers.size() < before ? kResultOk : kInvalidArgument;
}

void HostFrame::serve(int waitMs)
{
#if !defined(_WIN32)
    // Copies: a handler may unregister itself while being called.
    const auto watched = handlers;
    std::vector<pollfd> fds;
    for (const auto& h : watched) {
        fds.push_back({h.second, POLLIN, 0});
    }
    if (!fds.empty() && poll(fds.data(), fds.size(), waitMs) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if ((fds[i].revents & POLLIN) != 0) {
                watched[i].first->onFDIsSet(fds[i].fd);
            }
        }
    }
#else
    (void)waitMs;
#endif
    const auto due = timers;
    for (ITimerHandler* t : due) {
        t->onTimer();
    }
}

}  // namespace vst3test
