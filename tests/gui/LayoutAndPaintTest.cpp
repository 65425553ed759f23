// Guards where a top container places its children (edge-relative rows,
// stretching, hiding), what drawAll and draw paint and leave alone, how repaint
// requests travel up, and that an owning container destroys its children.
#include "tests/gui/Probe.h"
#include "gui/SolidBrush.h"
#include "gui/TopContainer.h"

#include <gtest/gtest.h>

namespace guitest {
namespace {

using namespace gui;

struct LayoutCase {
    ChildRect row;
    Rect placement;
    int32_t width;
    int32_t height;
    bool visible;
    bool stretched;
};

// In a 790 x 550 container.
const LayoutCase kLayoutCases[] = {
    {{20, 62, 52, 78}, {20, 62, 52, 78}, 32, 16, true, false},
    // The status line: right 0 is the right edge.
    {{0, 530, 0, 550}, {0, 530, 790, 550}, 790, 20, true, true},
    {{-40, -30, -10, 0}, {750, 520, 780, 550}, 30, 30, true, false},
    {{5, 0, 100, 0}, {5, 0, 100, 550}, 95, 550, true, true},
    // Pulled back past the near edge, left stops at 0.
    {{-900, 10, 10, 20}, {0, 10, 10, 20}, 10, 10, true, false},
    // Zero width or height hides; so does starting at or beyond the far edge.
    {{30, 10, 30, 20}, {30, 10, 30, 20}, 0, 10, false, false},
    {{30, 10, 40, 10}, {30, 10, 40, 10}, 10, 0, false, false},
    {{790, 10, 800, 20}, {790, 10, 800, 20}, 10, 10, false, false},
    {{10, 550, 20, 560}, {10, 550, 20, 560}, 10, 10, false, false},
    // A negative size does not hide.
    {{100, 10, 50, 20}, {100, 10, 50, 20}, -50, 10, true, false},
    // right -800 counts back past the left edge: 0.
    {{0, 0, -800, 10}, {0, 0, 0, 10}, 0, 10, false, true},
};

TEST(TopContainerLayout, PlacesEveryKindOfRow)
{
    std::vector<ChildRect> rows;
    for (const LayoutCase& c : kLayoutCases) {
        rows.push_back(c.row);
    }
    std::vector<Delivery> log;
    TopContainer top;
    top.setOwning(true);
    top.setChildRects(static_cast<int32_t>(rows.size()), rows.data());
    for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
        top.addChild(i, new Probe(i, &log));
    }
    top.attach(nullptr, 0, 790, 550);
    for (int32_t i = 0; i < static_cast<int32_t>(rows.size()); ++i) {
        const LayoutCase& c = kLayoutCases[i];
        const Rect p = top.getPlacement(i);
        SCOPED_TRACE(::testing::Message() << "row " << i);
        EXPECT_EQ(p.left, c.placement.left);
        EXPECT_EQ(p.top, c.placement.top);
        EXPECT_EQ(p.right, c.placement.right);
        EXPECT_EQ(p.bottom, c.placement.bottom);
        EXPECT_EQ(top.getChildWidth(i), c.width);
        EXPECT_EQ(top.getChildHeight(i), c.height);
        EXPECT_EQ(top.isVisible(i), c.visible);
        EXPECT_EQ(top.isStretched(i), c.stretched);
        // attach hands every child its computed size.
        EXPECT_EQ(top.getChild(i)->getWidth(), c.width);
        EXPECT_EQ(top.getChild(i)->getHeight(), c.height);
        EXPECT_EQ(top.getChild(i)->getIndex(), i);
    }
}

TEST(TopContainerLayout, ResizingStretchesOnlyStretchedChildrenAndHidesWhatFallsOff)
{
    const ChildRect rows[] = {{0, 530, 0, 550}, {20, 62, 52, 78}, {-40, -30, -10, 0}};
    std::vector<Delivery> log;
    TopContainer top;
    top.setOwning(true);
    top.setChildRects(3, rows);
    auto* status = new Probe(0, &log);
    auto* led = new Probe(1, &log);
    auto* corner = new Probe(2, &log);
    top.addChild(0, status);
    top.addChild(1, led);
    top.addChild(2, corner);
    top.attach(nullptr, 0, 790, 550);

    top.setSize(600, 550);
    EXPECT_EQ(status->resizes, (std::vector<Probe::Point>{{600, 20}}));
    EXPECT_EQ(status->getWidth(), 600);
    EXPECT_TRUE(led->resizes.empty());
    // The corner child moves with the edges but keeps its size from attach.
    EXPECT_TRUE(corner->resizes.empty());
    EXPECT_EQ(top.getPlacement(2).left, 560);
    EXPECT_EQ(corner->getWidth(), 30);

    top.setSize(600, 400);
    EXPECT_FALSE(top.isVisible(0));
    EXPECT_TRUE(top.isVisible(1));
    // Layout marks nothing dirty.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(top.isDirty(i));
    }
}

TEST(TopContainerLayout, IgnoresEmptyTablesAndSlotsOutOfRange)
{
    const ChildRect rows[] = {{0, 0, 10, 10}, {10, 0, 20, 10}};
    std::vector<Delivery> log;
    TopContainer top;
    top.setOwning(true);
    top.setChildRects(2, rows);
    top.setChildRects(0, rows);
    EXPECT_EQ(top.getChildCount(), 2);
    Probe outside(9, &log);
    top.addChild(2, &outside);
    top.addChild(-1, &outside);
    top.addChild(0, new Probe(0, &log));
    top.addChild(1, new Probe(1, &log));
    EXPECT_NE(top.getChild(0), &outside);
    EXPECT_NE(top.getChild(1), &outside);
    top.attach(nullptr, 0, 100, 100);
    // A hidden-or-not hit test over placements only.
    EXPECT_EQ(top.hitTest(15, 5), 1);
    EXPECT_EQ(top.hitTest(20, 5), -1);
}

// A 100 x 50 container with three children: 0 and 1 side by side, 2 off the
// right edge (hidden).
class Painting : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const ChildRect rows[] = {{10, 10, 30, 30}, {40, 10, 60, 30}, {100, 0, 120, 10}};
        top.setOwning(true);
        top.setChildRects(3, rows);
        top.setBackgroundColor(66, 66, 0x14A);  // blue uses its low 8 bits: 0x4A
        for (int32_t i = 0; i < 3; ++i) {
            probes[i] = new Probe(i, &log);
            top.addChild(i, probes[i]);
        }
        top.attach(&editor, 0, 100, 50);
    }

    std::vector<Delivery> log;
    RepaintLog editor;
    TopContainer top;
    Probe* probes[3] = {};
    RasterContext dc{100, 50, kUntouched};
};

TEST_F(Painting, DrawAllPaintsBackgroundAndEveryVisibleChildAtItsPlace)
{
    top.drawAll(dc);
    EXPECT_EQ(dc.pixel(0, 0), 0x42424Au);
    EXPECT_EQ(dc.pixel(99, 49), 0x42424Au);
    EXPECT_EQ(probes[0]->draws, (std::vector<Probe::Point>{{10, 10}}));
    EXPECT_EQ(probes[1]->draws, (std::vector<Probe::Point>{{40, 10}}));
    EXPECT_EQ(probes[0]->fullDraws, 1);
    EXPECT_TRUE(probes[2]->draws.empty());
    EXPECT_EQ(dc.getOriginX(), 0);
    EXPECT_EQ(dc.getOriginY(), 0);
}

TEST_F(Painting, DrawPaintsOnlyDirtyVisibleChildrenAndNoBackground)
{
    top.drawAll(dc);
    dc.fill(kUntouched);
    probes[0]->draws.clear();
    probes[1]->draws.clear();

    // Right after a full paint nothing is dirty.
    top.draw(dc);
    EXPECT_TRUE(probes[0]->draws.empty());
    EXPECT_TRUE(probes[1]->draws.empty());

    probes[1]->requestRepaint();
    probes[2]->requestRepaint();
    EXPECT_EQ(editor.requests, (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(top.isDirty(1));
    top.draw(dc);
    EXPECT_TRUE(probes[0]->draws.empty());
    EXPECT_EQ(probes[1]->draws, (std::vector<Probe::Point>{{40, 10}}));
    EXPECT_EQ(probes[1]->fullDraws, 1);  // draw, not drawAll
    EXPECT_EQ(dc.pixel(0, 0), kUntouched);
    EXPECT_FALSE(top.isDirty(1));
    // Hidden and dirty: not drawn, stays dirty, even through a full paint.
    EXPECT_TRUE(probes[2]->draws.empty());
    EXPECT_TRUE(top.isDirty(2));
    top.drawAll(dc);
    EXPECT_TRUE(top.isDirty(2));
    EXPECT_EQ(dc.getOriginX(), 0);
}

TEST_F(Painting, BackgroundBitmapReplacesTheBrushAndBrushReplacesTheBitmap)
{
    auto bitmap = coordinateBitmap(100, 50);
    top.setBackgroundBitmap(bitmap.get());
    top.drawAll(dc);
    EXPECT_EQ(dc.pixel(70, 40), coordinatePixel(70, 40));
    top.setBackgroundColor(1, 2, 3);
    top.drawAll(dc);
    EXPECT_EQ(dc.pixel(70, 40), 0x010203u);
}

TEST(RepaintRequests, TravelUpMarkingTheSlotOnTheWay)
{
    std::vector<ChildRect> rows(40, ChildRect{0, 0, 10, 10});
    std::vector<Delivery> log;
    RepaintLog editor;
    TopContainer top;
    top.setOwning(true);
    top.setChildRects(40, rows.data());
    for (int32_t i = 0; i < 40; ++i) {
        top.addChild(i, new Probe(i, &log));
    }
    top.attach(&editor, 0, 790, 550);
    top.getChild(37)->requestRepaint();
    EXPECT_TRUE(top.isDirty(37));
    EXPECT_FALSE(top.isDirty(36));
    EXPECT_EQ(editor.requests, (std::vector<int32_t>{0}));

    // Without a parent, only the flag changes; out-of-range slots are ignored.
    TopContainer lone;
    lone.setOwning(true);
    lone.setChildRects(1, rows.data());
    lone.addChild(0, new Probe(0, &log));
    lone.attach(nullptr, 0, 10, 10);
    lone.getChild(0)->requestRepaint();
    EXPECT_TRUE(lone.isDirty(0));
    lone.childChanged(5);
    lone.childChanged(-1);
}

TEST(ContainerOwnership, OwningDestroysChildrenAndNonOwningLeavesThem)
{
    const ChildRect rows[] = {{0, 0, 10, 10}, {10, 0, 20, 10}};
    std::vector<Delivery> log;
    int destroyed = 0;
    {
        TopContainer top;
        top.setOwning(true);
        top.setChildRects(2, rows);
        top.addChild(0, new Probe(0, &log, 0, &destroyed));
        top.addChild(1, new Probe(1, &log, 0, &destroyed));
    }
    EXPECT_EQ(destroyed, 2);

    Probe kept(0, &log, 0, &destroyed);
    {
        TopContainer top;
        top.setChildRects(2, rows);
        top.addChild(0, &kept);
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace guitest
