// Guards each widget kind: what its events do, what it reports, and which
// rectangles of its artwork it draws where, read back from raster pixels
// through bitmaps whose pixels name their own coordinates.
#include "tests/gui/Probe.h"
#include "gui/widgets/BandCountStrip.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/StepButton.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace guitest {
namespace {

using namespace gui;

// A widget in a 60 x 220 raster, drawn at (0, 0), with a log of its reports and
// of its parent's repaint requests.
class WidgetHarness : public ::testing::Test {
protected:
    void attach(Widget& w, ControlListener* listenerUnused, int32_t width, int32_t height)
    {
        (void)listenerUnused;
        w.attach(&repaints, 7, width, height);
    }
    // Row y of the drawn widget, x 0..29, came from rows sourceY of the bitmap.
    void expectRowFrom(int32_t y, int32_t sourceY, int32_t width = 30)
    {
        for (int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(dc.pixel(x, y), coordinatePixel(x, sourceY)) << "pixel (" << x << ", " << y << ")";
        }
    }
    void redraw(Widget& w)
    {
        dc.fill(kUntouched);
        w.draw(dc);
    }

    ReportLog reports;
    RepaintLog repaints;
    RasterContext dc{60, 220, kUntouched};
};

using ToggleLedTest = WidgetHarness;

TEST_F(ToggleLedTest, PressFlipsReportsAndShowsTheMatchingFrame)
{
    auto bitmap = coordinateBitmap(32, 32);
    ToggleLed led(bitmap.get());
    led.bind(&reports, 5);
    attach(led, &reports, 32, 16);
    EXPECT_EQ(led.getFrameWidth(), 32);
    EXPECT_EQ(led.getFrameHeight(), 16);

    redraw(led);
    expectRowFrom(0, 0, 32);
    expectRowFrom(15, 15, 32);
    EXPECT_EQ(dc.pixel(0, 16), kUntouched);

    led.onEvent(LeftDown, 3, 3);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{5, 1}}));
    EXPECT_EQ(repaints.requests, (std::vector<int32_t>{7}));
    redraw(led);
    expectRowFrom(0, 16, 32);
    expectRowFrom(15, 31, 32);

    led.onEvent(LeftDown, 3, 3);
    led.onEvent(LeftDoubleClick, 3, 3);
    led.onEvent(LeftUp, 3, 3);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{5, 1}, {5, 0}}));

    reports.reports.clear();
    led.setState(1);
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(repaints.requests.size(), 3u);
    redraw(led);
    expectRowFrom(0, 16, 32);
}

TEST_F(ToggleLedTest, FrameSizeComesFromTheBitmapNotTheWidget)
{
    auto bitmap = coordinateBitmap(20, 11);
    ToggleLed led(nullptr);
    attach(led, nullptr, 32, 16);
    redraw(led);
    EXPECT_EQ(dc.pixel(0, 0), kUntouched);
    led.setBitmap(bitmap.get());
    EXPECT_EQ(led.getFrameHeight(), 5);  // 11 / 2, rounded down
    led.setState(1);
    redraw(led);
    EXPECT_EQ(dc.pixel(19, 0), coordinatePixel(19, 5));
    EXPECT_EQ(dc.pixel(20, 0), kUntouched);
    EXPECT_EQ(dc.pixel(0, 5), kUntouched);
}

struct FrameCase {
    int32_t minimum;
    int32_t maximum;
    int32_t value;
    int32_t frame;
};

class FilmKnobFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FilmKnobFrames, ValueShowsItsFrame)
{
    const FrameCase c = GetParam();
    auto film = coordinateBitmap(30, 930);
    FilmKnob knob(film.get(), 31, c.minimum, c.maximum, c.value);
    knob.attach(nullptr, 0, 32, 30);
    EXPECT_EQ(knob.frame(), c.frame);
    RasterContext dc(32, 30, kUntouched);
    knob.draw(dc);
    EXPECT_EQ(dc.pixel(0, 0), coordinatePixel(0, 30 * c.frame));
    EXPECT_EQ(dc.pixel(29, 29), coordinatePixel(29, 30 * c.frame + 29));
    // The knob copies 32 columns from a 30-column film: the last two stay.
    EXPECT_EQ(dc.pixel(30, 0), kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisAndPan, FilmKnobFrames,
    ::testing::Values(FrameCase{0, 200, 0, 0}, FrameCase{0, 200, 6, 0}, FrameCase{0, 200, 7, 1},
                      FrameCase{0, 200, 12, 1}, FrameCase{0, 200, 98, 15}, FrameCase{0, 200, 103, 15},
                      FrameCase{0, 200, 189, 29}, FrameCase{0, 200, 194, 29}, FrameCase{0, 200, 195, 30},
                      FrameCase{0, 200, 200, 30}, FrameCase{-50, 50, -50, 0}, FrameCase{-50, 50, -47, 0},
                      FrameCase{-50, 50, -46, 1}, FrameCase{-50, 50, -44, 1}, FrameCase{-50, 50, -1, 15},
                      FrameCase{-50, 50, 2, 15}, FrameCase{-50, 50, 45, 29}, FrameCase{-50, 50, 47, 29},
                      FrameCase{-50, 50, 48, 30}, FrameCase{-50, 50, 50, 30}));

using FilmKnobTest = WidgetHarness;

TEST_F(FilmKnobTest, HorizontalDragMovesAndClampsTheValue)
{
    auto film = coordinateBitmap(30, 930);
    FilmKnob knob(film.get(), 31, 0, 200, 195);
    knob.bind(&reports, 64);
    attach(knob, &reports, 32, 30);
    knob.onEvent(LeftDown, 10, 3);
    EXPECT_TRUE(reports.reports.empty());
    knob.onEvent(Drag, 20, 90);
    knob.onEvent(Drag, 15, -40);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{64, 200}, {64, 195}}));
    EXPECT_EQ(repaints.requests.size(), 2u);
    knob.onEvent(LeftUp, 15, 0);
    knob.onEvent(RightDown, 15, 0);
    knob.onEvent(LeftDoubleClick, 15, 0);
    EXPECT_FALSE(knob.isDragging());

    // Not dragging: a Drag reports the unchanged value and repaints.
    knob.onEvent(Drag, 100, 0);
    EXPECT_EQ(reports.reports.back(), (Report{64, 195}));
    EXPECT_EQ(repaints.requests.size(), 3u);

    reports.reports.clear();
    knob.setValue(12);
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_EQ(knob.getValue(), 12);
    EXPECT_EQ(repaints.requests.size(), 4u);
}

TEST_F(FilmKnobTest, LeftDragClampsAtTheMinimum)
{
    FilmKnob pan(nullptr, 31, -50, 50, -45);
    pan.bind(&reports, 96);
    attach(pan, &reports, 32, 30);
    pan.onEvent(LeftDown, 20, 0);
    pan.onEvent(Drag, 10, 0);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{96, -50}}));
}

using FreqSliderTest = WidgetHarness;

TEST_F(FreqSliderTest, PressStartsADragOnlyOnTheHandle)
{
    struct Press {
        int32_t y;
        bool grabs;
    };
    for (const Press press : {Press{49, false}, Press{67, false}, Press{50, true}, Press{66, true}}) {
        FreqSlider slider(nullptr, nullptr);
        slider.setValue(150);
        ASSERT_EQ(slider.getPosition(), 50);
        slider.onEvent(LeftDown, 5, press.y);
        EXPECT_EQ(slider.isDragging(), press.grabs) << "y " << press.y;
    }
}

TEST_F(FreqSliderTest, DragFollowsThePointerWithTheGrabOffsetAndClamps)
{
    FreqSlider slider(nullptr, nullptr);
    slider.bind(&reports, 32);
    attach(slider, &reports, 32, 215);
    slider.setValue(150);
    slider.onEvent(LeftDown, 5, 55);
    slider.onEvent(Drag, 5, 255);
    EXPECT_EQ(slider.getPosition(), 200);
    slider.onEvent(Drag, 5, 0);
    EXPECT_EQ(slider.getPosition(), 0);
    slider.onEvent(Drag, 5, 125);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{32, 0}, {32, 200}, {32, 80}}));
    slider.onEvent(LeftUp, 5, 125);
    slider.onEvent(Drag, 5, 10);
    EXPECT_EQ(slider.getPosition(), 120);
    EXPECT_EQ(reports.reports.size(), 3u);
}

TEST_F(FreqSliderTest, DrawsTrackAboveHandleAndTrackBelowLitWhenOnTheMarker)
{
    auto track = coordinateBitmap(30, 215);
    auto handle = coordinateBitmap(30, 32);
    FreqSlider slider(track.get(), handle.get());
    slider.bind(&reports, 33);
    attach(slider, &reports, 32, 215);
    slider.setValue(120);
    slider.setMarker(120);
    EXPECT_EQ(slider.getPosition(), 80);
    redraw(slider);
    expectRowFrom(0, 0);
    expectRowFrom(79, 79);
    expectRowFrom(80, 16);  // lit handle
    expectRowFrom(94, 30);
    expectRowFrom(95, 95);
    expectRowFrom(214, 214);
    EXPECT_EQ(dc.pixel(30, 100), kUntouched);

    slider.setMarker(121);
    redraw(slider);
    expectRowFrom(80, 0);  // normal handle
    expectRowFrom(94, 14);

    // Right click: the handle goes to the marker, which is reported.
    slider.onEvent(RightDown, 3, 200);
    EXPECT_EQ(slider.getPosition(), 79);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{33, 121}}));
    redraw(slider);
    expectRowFrom(79, 16);

    // At the ends the empty part of the track is not drawn.
    slider.setValueAndMarker(200, 0);
    redraw(slider);
    expectRowFrom(0, 0);  // handle rows 0..14 from the normal handle
    expectRowFrom(15, 15);
    slider.setValueAndMarker(0, 0);
    redraw(slider);
    expectRowFrom(199, 199);
    expectRowFrom(200, 16);
    EXPECT_EQ(dc.pixel(0, 215), kUntouched);
}

using VolumeSliderTest = WidgetHarness;

TEST_F(VolumeSliderTest, DrawsBothEndsOfTheLongTrack)
{
    auto track = coordinateBitmap(30, 215);
    auto handle = coordinateBitmap(30, 16);
    VolumeSlider slider(track.get(), handle.get());
    attach(slider, nullptr, 32, 115);

    slider.setValue(100);  // position 0
    redraw(slider);
    expectRowFrom(0, 0);  // the handle
    expectRowFrom(14, 14);
    expectRowFrom(15, 115);  // then track rows 115..214
    expectRowFrom(114, 214);
    EXPECT_EQ(dc.pixel(0, 115), kUntouched);

    slider.setValue(0);  // position 100
    redraw(slider);
    expectRowFrom(0, 0);
    expectRowFrom(99, 99);
    expectRowFrom(100, 0);  // the handle
    expectRowFrom(114, 14);
    EXPECT_EQ(dc.pixel(0, 115), kUntouched);

    slider.setValue(80);  // position 20
    redraw(slider);
    expectRowFrom(19, 19);
    expectRowFrom(20, 0);
    expectRowFrom(35, 135);
    expectRowFrom(114, 214);
}

TEST_F(VolumeSliderTest, RightClickReturnsToUnityAndDragClampsAtTheEnds)
{
    VolumeSlider slider(nullptr, nullptr);
    slider.bind(&reports, 128);
    attach(slider, &reports, 32, 115);
    slider.setValue(3);
    slider.onEvent(RightDown, 0, 0);
    EXPECT_EQ(slider.getPosition(), 20);
    slider.onEvent(LeftDown, 0, 36);
    EXPECT_TRUE(slider.isDragging());
    slider.onEvent(Drag, 0, 500);
    slider.onEvent(Drag, 0, -500);
    slider.onEvent(Drag, 0, 66);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{128, 80}, {128, 0}, {128, 100}, {128, 50}}));
    EXPECT_EQ(repaints.requests.size(), 5u);  // setValue, right click, three drags
}

using StepButtonTest = WidgetHarness;

TEST_F(StepButtonTest, HalvesReportMinusAndPlusAndTheReleaseReportsZero)
{
    auto bitmap = coordinateBitmap(50, 84);
    StepButton button(bitmap.get());
    button.bind(&reports, 161);
    attach(button, &reports, 50, 28);
    redraw(button);
    EXPECT_EQ(dc.pixel(0, 0), coordinatePixel(0, 28));

    button.onEvent(LeftDown, 24, 10);
    redraw(button);
    EXPECT_EQ(dc.pixel(0, 0), coordinatePixel(0, 0));
    button.onEvent(LeftUp, 24, 10);
    button.onEvent(LeftDoubleClick, 25, 10);
    redraw(button);
    EXPECT_EQ(dc.pixel(49, 27), coordinatePixel(49, 83));
    button.onEvent(LeftUp, 300, 300);
    button.onEvent(RightDown, 25, 10);
    redraw(button);
    EXPECT_EQ(dc.pixel(0, 0), coordinatePixel(0, 28));
    EXPECT_EQ(reports.reports, (std::vector<Report>{{161, -1}, {161, 0}, {161, 1}, {161, 0}}));
    EXPECT_EQ(repaints.requests.size(), 4u);
}

using BandCountStripTest = WidgetHarness;

TEST_F(BandCountStripTest, ReportsTheCellUnderThePointerWithoutRepainting)
{
    auto bitmap = coordinateBitmap(270, 20);
    BandCountStrip strip(bitmap.get());
    strip.bind(&reports, 160);
    attach(strip, &reports, 270, 20);
    for (int32_t x : {0, 29, 30, 240, 269}) {
        strip.onEvent(LeftDown, x, 5);
    }
    strip.onEvent(LeftDoubleClick, 100, 5);
    strip.onEvent(LeftUp, 100, 5);
    strip.onEvent(RightDown, 100, 5);
    EXPECT_EQ(reports.reports, (std::vector<Report>{{160, 0}, {160, 0}, {160, 1}, {160, 8}, {160, 8}, {160, 3}}));
    EXPECT_TRUE(repaints.requests.empty());
    RasterContext wide(270, 20, kUntouched);
    strip.draw(wide);
    EXPECT_EQ(wide.pixel(269, 19), coordinatePixel(269, 19));
}

TEST(PanelTest, ShowsItsBitmapOrItsColour)
{
    auto bitmap = coordinateBitmap(40, 40);
    Panel picture(bitmap.get());
    picture.attach(nullptr, 0, 20, 10);
    Panel plain(0x4A4242u);  // red in the lowest byte
    plain.attach(nullptr, 0, 20, 10);
    Panel rgb(66 + 256, 66, 74);
    rgb.attach(nullptr, 0, 20, 10);
    RasterContext dc(30, 15, kUntouched);
    picture.draw(dc);
    EXPECT_EQ(dc.pixel(19, 9), coordinatePixel(19, 9));
    EXPECT_EQ(dc.pixel(20, 9), kUntouched);
    plain.draw(dc);
    EXPECT_EQ(dc.pixel(19, 9), 0x42424Au);
    EXPECT_EQ(dc.pixel(19, 10), kUntouched);
    dc.fill(kUntouched);
    rgb.draw(dc);
    EXPECT_EQ(dc.pixel(0, 0), 0x42424Au);
}

TEST(TextLineTest, KeepsAtMostItsCapacityAndRepaintsOnEveryText)
{
    RepaintLog repaints;
    TextLine line(8, "start");
    line.attach(&repaints, 125, 790, 20);
    EXPECT_EQ(line.getText(), "start");
    line.setText("Band 12 of 24");
    EXPECT_EQ(line.getText(), "Band 12 ");
    line.setText(nullptr);
    EXPECT_EQ(line.getText(), "");
    line.setText("ok");
    EXPECT_EQ(line.getText(), "ok");
    EXPECT_EQ(repaints.requests, (std::vector<int32_t>{125, 125, 125}));
    EXPECT_EQ(TextLine(100, nullptr).getText(), "");
}

TEST(TextLineTest, EmptyTextDrawsAnEmptyRaisedPanelOverTheWholeRectangle)
{
    TextLine line(100, "AAAA");
    line.attach(nullptr, 0, 60, 20);
    RasterContext dc(70, 25, kUntouched);
    line.setText("");
    line.draw(dc);
    EXPECT_EQ(dc.pixel(0, 0), RasterContext::kHighlightColour);
    EXPECT_EQ(dc.pixel(0, 18), RasterContext::kHighlightColour);
    EXPECT_EQ(dc.pixel(59, 19), RasterContext::kShadowColour);
    EXPECT_EQ(dc.pixel(59, 1), RasterContext::kShadowColour);
    EXPECT_EQ(dc.pixel(30, 19), RasterContext::kShadowColour);
    for (int32_t y = 1; y < 19; ++y) {
        for (int32_t x = 1; x < 59; ++x) {
            ASSERT_EQ(dc.pixel(x, y), RasterContext::kFaceColour) << x << ", " << y;
        }
    }
    EXPECT_EQ(dc.pixel(60, 5), kUntouched);
    EXPECT_EQ(dc.pixel(5, 20), kUntouched);
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

// The setters take any int a bridge might pass; the widget arithmetic is
// 64-bit, so nothing overflows (the sanitizer build traps if it does) and a
// draw or a right-click after them reports a value within int.
TEST_F(WidgetHarness, SettersAtTheEndsOfIntDrawAndReportWithoutOverflow)
{
    auto strip = coordinateBitmap(30, 930);
    auto track = coordinateBitmap(30, 215);
    auto handle = coordinateBitmap(30, 32);
    FilmKnob knob(strip.get(), 31, 0, 200, 0);
    FreqSlider freq(track.get(), handle.get());
    VolumeSlider volume(track.get(), handle.get());
    freq.bind(&reports, 40);
    attach(knob, nullptr, 30, 30);
    attach(freq, &reports, 30, 215);
    attach(volume, nullptr, 30, 115);
    for (const int32_t v : {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX - 1, INT32_MAX}) {
        SCOPED_TRACE(v);
        knob.setValue(v);
        redraw(knob);
        if (v == INT32_MIN || v == INT32_MAX) {
            EXPECT_EQ(knob.frame() > 30, v == INT32_MAX) << "a frame past the strip's end, not a wrapped one";
        }
        freq.setValueAndMarker(v, v);
        freq.setValue(v);
        freq.setMarker(v);
        redraw(freq);
        volume.setValue(v);
        redraw(volume);
        freq.onEvent(RightDown, 0, 0);
        // The marker row travel - v saturates at INT32_MAX for the lowest values.
        const int64_t row = std::min<int64_t>(int64_t{FreqSlider::kTravel} - v, INT32_MAX);
        EXPECT_EQ(reports.reports.back().value, FreqSlider::kTravel - row);
    }
}

}  // namespace
}  // namespace guitest
