// Guards the routing of mouse events through a container: who receives each
// event, in which coordinates, and how press and hover tracking move.
#include "tests/gui/Probe.h"
#include "gui/TopContainer.h"

#include <gtest/gtest.h>

#include <string>

namespace guitest {
namespace {

using namespace gui;

// Slots: 0 a dragging child (a knob), 1 a non-dragging child (an LED), 2 a
// child overlapping both; everything else is empty background.
constexpr int32_t kKnob = 0;
constexpr int32_t kLed = 1;
constexpr int32_t kOverlap = 2;
const ChildRect kRects[] = {
    {10, 10, 40, 40},
    {50, 10, 80, 40},
    {30, 30, 60, 60},
};

struct Step {
    int32_t type;
    int32_t x;
    int32_t y;
    std::vector<Delivery> expected;
};

struct Sequence {
    std::string name;
    std::vector<Step> steps;
    int32_t capturedAfter;
    bool dragsOffAfter;
    int32_t hoveredAfter;
};

class ContainerEvents : public ::testing::TestWithParam<Sequence> {
protected:
    void SetUp() override
    {
        top.setOwning(true);
        top.setChildRects(3, kRects);
        top.addChild(kKnob, new Probe(kKnob, &log, 4));
        top.addChild(kLed, new Probe(kLed, &log, 0));
        top.addChild(kOverlap, new Probe(kOverlap, &log, 0));
        top.attach(&editor, 0, 200, 100);
    }

    std::vector<Delivery> log;
    RepaintLog editor;
    TopContainer top;
};

TEST_P(ContainerEvents, DeliversEachEventToTheRightChildInItsCoordinates)
{
    const Sequence& sequence = GetParam();
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        const Step& step = sequence.steps[i];
        log.clear();
        top.onEvent(step.type, step.x, step.y);
        EXPECT_EQ(log, step.expected) << "step " << i;
    }
    EXPECT_EQ(top.getCaptured(), sequence.capturedAfter);
    EXPECT_EQ(top.getDragsOff(), sequence.dragsOffAfter);
    EXPECT_EQ(top.getHovered(), sequence.hoveredAfter);
}

const Sequence kSequences[] = {
    {"KnobPressedDraggedAndReleasedOverLed",
     {{LeftDown, 15, 20, {{kKnob, LeftDown, 5, 10}}},
      {Drag, 45, 20, {{kKnob, Drag, 35, 10}}},
      {Drag, 150, -30, {{kKnob, Drag, 140, -40}}},
      {LeftUp, 60, 20, {{kLed, LeftUp, 10, 10}}}},
     kKnob,
     false,
     -1},
    {"LedPressedMovedAndReleasedElsewhereGetsTheRelease",
     {{LeftDown, 55, 15, {{kLed, LeftDown, 5, 5}}},
      {Drag, 20, 15, {}},
      // The release goes to the LED, with coordinates relative to the child
      // under the pointer (the knob).
      {LeftUp, 20, 15, {{kLed, LeftUp, 10, 5}}}},
     kLed,
     false,
     -1},
    {"BackgroundPressedAndReleasedOnChildReachesNobody",
     {{LeftDown, 150, 80, {}}, {Drag, 20, 20, {}}, {LeftUp, 20, 20, {}}},
     -1,
     false,
     -1},
    {"DragBeforeAnyPressIsDropped", {{Drag, 20, 20, {}}}, -1, false, -1},
    {"AfterReleaseDragsStillReachTheLastPressedDraggingChild",
     {{LeftDown, 15, 15, {{kKnob, LeftDown, 5, 5}}},
      {LeftUp, 15, 15, {{kKnob, LeftUp, 5, 5}}},
      {Drag, 100, 90, {{kKnob, Drag, 90, 80}}}},
     kKnob,
     false,
     -1},
    {"OverlapHitsTheLowerSlot",
     {{LeftDown, 35, 35, {{kKnob, LeftDown, 25, 25}}},
      {RightDown, 55, 35, {{kLed, RightDown, 5, 25}}},
      {LeftDoubleClick, 45, 45, {{kOverlap, LeftDoubleClick, 15, 15}}}},
     kKnob,
     false,
     -1},
    {"ClicksOtherThanLeftDownLeavePressTrackingAlone",
     {{LeftDown, 55, 15, {{kLed, LeftDown, 5, 5}}},
      {RightDown, 15, 15, {{kKnob, RightDown, 5, 5}}},
      {RightUp, 15, 15, {{kKnob, RightUp, 5, 5}}},
      {RightDoubleClick, 150, 50, {}},
      {LeftDoubleClick, 15, 15, {{kKnob, LeftDoubleClick, 5, 5}}}},
     kLed,
     true,
     -1},
    {"HoverMovesFromChildToChildAndOntoBackground",
     {{MouseMove, 15, 15, {{kKnob, Enter, 5, 5}}},
      {MouseMove, 16, 15, {{kKnob, MouseMove, 6, 5}}},
      {MouseMove, 55, 15, {{kKnob, Leave, 0, 0}, {kLed, Enter, 5, 5}}},
      {Enter, 56, 15, {{kLed, MouseMove, 6, 5}}},
      {MouseMove, 150, 80, {{kLed, Leave, 0, 0}}}},
     -1,
     false,
     -1},
    {"LeavingTheContainerLeavesTheHoveredChild",
     {{Enter, 55, 15, {{kLed, Enter, 5, 5}}}, {Leave, 0, 0, {{kLed, Leave, 0, 0}}}, {Leave, 0, 0, {}}},
     -1,
     false,
     -1},
    {"UnknownCodesAreIgnored", {{10, 15, 15, {}}, {-1, 15, 15, {}}}, -1, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Sequences, ContainerEvents, ::testing::ValuesIn(kSequences),
                         [](const auto& param) { return param.param.name; });

TEST(ContainerAttach, ResetsPressAndHoverTracking)
{
    std::vector<Delivery> log;
    RepaintLog editor;
    TopContainer top;
    top.setOwning(true);
    top.setChildRects(3, kRects);
    top.addChild(kKnob, new Probe(kKnob, &log, 4));
    top.addChild(kLed, new Probe(kLed, &log, 0));
    top.addChild(kOverlap, new Probe(kOverlap, &log, 0));
    top.attach(&editor, 0, 200, 100);
    top.onEvent(MouseMove, 15, 15);
    top.onEvent(LeftDown, 55, 15);
    ASSERT_EQ(top.getHovered(), kKnob);
    ASSERT_TRUE(top.getDragsOff());

    top.attach(&editor, 0, 200, 100);
    EXPECT_EQ(top.getCaptured(), -1);
    EXPECT_EQ(top.getHovered(), -1);
    EXPECT_FALSE(top.getDragsOff());
    log.clear();
    top.onEvent(Drag, 15, 15);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace guitest
