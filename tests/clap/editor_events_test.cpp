// Guards the editor's way to the host: its gestures and values arrive in the
// order it made them, a host list that refuses an event gets it again, and
// after more changes than the ring holds the host still hears every setting
// as it is and no gesture stays open.
#include "formats/clap/ClapVocoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using clapface::EditorEvent;

struct Sent {
    uint16_t type;
    clap::Id id;
    double value;
};

// The host's output list: keeps what it takes, refuses once full.
struct Output {
    std::vector<Sent> sent;
    std::size_t capacity = SIZE_MAX;
    clap::OutputEvents list{this, push};

    static bool push(const clap::OutputEvents* l, const clap::EventHeader* e)
    {
        auto& self = *static_cast<Output*>(l->ctx);
        if (self.sent.size() >= self.capacity) {
            return false;
        }
        Sent s{e->type, 0, 0.0};
        if (e->type == clap::EventParamValue) {
            const auto* v = reinterpret_cast<const clap::ParamValueEvent*>(e);
            s.id = v->paramId;
            s.value = v->value;
        } else {
            s.id = reinterpret_cast<const clap::ParamGestureEvent*>(e)->paramId;
        }
        self.sent.push_back(s);
        return true;
    }
};

// A host with nothing but the callbacks the plug-in may use.
const void* noExtension(const clap::Host*, const char*)
{
    return nullptr;
}
void nothing(const clap::Host*) {}
const clap::Host kHost = {clap::kVersion, nullptr, "test", "", "", "1", noExtension, nothing, nothing, nothing};

class EditorEvents : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(plugin.init()); }
    clapface::ClapVocoder plugin{&clapface::vocoderDescriptor(), &kHost};
};

TEST_F(EditorEvents, ArriveInOrderAndARefusedOneComesAgain)
{
    plugin.editorEvent({EditorEvent::GestureBegin, 5, 0});
    plugin.editorEvent({EditorEvent::Value, 5, 0});
    plugin.editorEvent({EditorEvent::GestureEnd, 5, 0});
    Output full;
    full.capacity = 2;
    plugin.paramFlush(nullptr, &full.list);
    ASSERT_EQ(full.sent.size(), 2u);
    EXPECT_EQ(full.sent[0].type, clap::EventParamGestureBegin);
    EXPECT_EQ(full.sent[1].type, clap::EventParamValue);
    Output rest;
    plugin.paramFlush(nullptr, &rest.list);
    ASSERT_EQ(rest.sent.size(), 1u);
    EXPECT_EQ(rest.sent[0].type, clap::EventParamGestureEnd);
    EXPECT_EQ(rest.sent[0].id, 5u);
}

TEST_F(EditorEvents, AFullRingEndsInEverySettingAndNoOpenGesture)
{
    // A gesture opened and the host told, then far more changes than fit.
    plugin.editorEvent({EditorEvent::GestureBegin, 7, 0});
    Output first;
    plugin.paramFlush(nullptr, &first.list);
    ASSERT_EQ(first.sent.size(), 1u);
    const uint32_t n = clapface::EditorEventQueue::kCapacity + 100;
    for (uint32_t i = 0; i < n; ++i) {
        plugin.vocoderEngine().setSetting(96, static_cast<int32_t>(i % 101));
        plugin.editorEvent({EditorEvent::Value, 96, static_cast<int32_t>(i % 101)});
    }
    Output out;
    plugin.paramFlush(nullptr, &out.list);
    // The ring's events, then every parameter's setting as it is now, then the end of gesture 7.
    ASSERT_EQ(out.sent.size(), clapface::EditorEventQueue::kCapacity + 120 + 1);
    const Sent& lastOfRing = out.sent[clapface::EditorEventQueue::kCapacity - 1];
    EXPECT_EQ(lastOfRing.value, static_cast<double>((clapface::EditorEventQueue::kCapacity - 1) % 101));
    std::vector<double> heard(120, -1.0);
    int gestureEnds = 0;
    for (std::size_t i = clapface::EditorEventQueue::kCapacity; i < out.sent.size(); ++i) {
        if (out.sent[i].type == clap::EventParamValue) {
            heard[out.sent[i].id] = out.sent[i].value;
        } else {
            EXPECT_EQ(out.sent[i].type, clap::EventParamGestureEnd);
            EXPECT_EQ(out.sent[i].id, 7u);
            ++gestureEnds;
        }
    }
    EXPECT_EQ(gestureEnds, 1);
    for (int32_t i = 0; i < 120; ++i) {
        EXPECT_EQ(heard[static_cast<std::size_t>(i)], plugin.vocoderEngine().setting(i)) << "parameter " << i;
    }
    Output after;
    plugin.paramFlush(nullptr, &after.list);
    EXPECT_TRUE(after.sent.empty());
}

}  // namespace
