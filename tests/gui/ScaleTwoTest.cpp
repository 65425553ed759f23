// Guards drawing at scale 2 on the software raster: widgets keep drawing in
// scale-1 coordinates while every copy lands doubled and comes from the
// bitmap's twin, fills and origins double, clipping stays in buffer pixels, a
// bitmap without a twin shows its scale-1 pixels doubled, the status panel
// gets a two-pixel border and the 16 x 26 font; and a requested scale factor
// rounds to the nearer of 1 and 2.
#include "gui/SolidBrush.h"
#include "gui/TopContainer.h"
#include "gui/raster/FixedFont.h"
#include "gui/widgets/BandCountStrip.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/StepButton.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"
#include "tests/gui/Probe.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace guitest {
namespace {

using namespace gui;

TEST(SupportedScaleTest, FactorsRoundToTheNearerOfOneAndTwo)
{
    const struct {
        double factor;
        int32_t scale;
    } cases[] = {{1.0, 1},
                 {1.25, 1},
                 {1.49, 1},
                 {1.5, 2},
                 {1.75, 2},
                 {2.0, 2},
                 {3.0, 2},
                 {0.5, 1},
                 {0.0, 1},
                 {-2.0, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1},
                 {std::numeric_limits<double>::infinity(), 2},
                 {-std::numeric_limits<double>::infinity(), 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(supportedScale(c.factor), c.scale) << c.factor;
    }
}

TEST(RasterScaleTwoTest, CopiesComeFromTheTwinAtDoubledPlacesAndClipInBufferPixels)
{
    auto bitmap = coordinateBitmap(30, 30, true);
    RasterContext dc(80, 80, kUntouched, 2);
    EXPECT_EQ(dc.getScale(), 2);
    dc.setViewportOrigin(5, 5);
    // 32 wide from a 30-wide bitmap, starting one row above it: the origin
    // lands on (10, 10), the bitmap's first row on buffer row 12.
    bitmap->copyTo(dc, 0, 0, 32, 10, 0, -1);
    EXPECT_EQ(dc.pixel(10, 11), kUntouched);
    EXPECT_EQ(dc.pixel(10, 12), twinPixel(0, 0));
    EXPECT_EQ(dc.pixel(11, 13), twinPixel(1, 1));
    EXPECT_EQ(dc.pixel(69, 29), twinPixel(59, 17));
    EXPECT_EQ(dc.pixel(70, 29), kUntouched);
    EXPECT_EQ(dc.pixel(10, 30), kUntouched);

    // A clip rectangle with odd edges cuts through doubled pixels.
    dc.fill(kUntouched);
    dc.setViewportOrigin(0, 0);
    dc.setClipRect(Rect{3, 3, 7, 5});
    bitmap->copyTo(dc, 0, 0, 30, 30, 0, 0);
    EXPECT_EQ(dc.pixel(3, 3), twinPixel(3, 3));
    EXPECT_EQ(dc.pixel(6, 4), twinPixel(6, 4));
    EXPECT_EQ(dc.pixel(7, 4), kUntouched);
    EXPECT_EQ(dc.pixel(2, 3), kUntouched);
    EXPECT_EQ(dc.pixel(3, 5), kUntouched);
    dc.clearClipRect();

    // Arguments whose doubles overflow 32 bits draw nothing and do not crash.
    dc.fill(kUntouched);
    bitmap->copyTo(dc, 2000000000, 0, 2000000000, 30, 0, 0);
    bitmap->copyTo(dc, -2000000000, -2000000000, 30, 30, 0, 0);
    bitmap->copyTo(dc, 0, 0, 30, 30, 2000000000, 0);
    for (int32_t y = 0; y < 80; y += 7) {
        for (int32_t x = 0; x < 80; x += 7) {
            ASSERT_EQ(dc.pixel(x, y), kUntouched) << x << ", " << y;
        }
    }

    // At scale 1 the same bitmap draws its own pixels, never the twin's.
    RasterContext one(40, 40, kUntouched);
    bitmap->copyTo(one, 1, 1, 30, 30, 0, 0);
    EXPECT_EQ(one.pixel(1, 1), coordinatePixel(0, 0));
    EXPECT_EQ(one.pixel(30, 30), coordinatePixel(29, 29));
}

TEST(RasterScaleTwoTest, FillsOriginsAndTheBufferRectangleDouble)
{
    RasterContext dc(20, 20, kUntouched, 2);
    const SolidBrush brush(rgbColour(1, 2, 3));
    dc.setViewportOrigin(2, 3);
    dc.fillRect(Rect{0, 0, 2, 1}, brush);
    for (const auto& [x, y, filled] :
         {std::tuple{4, 6, true}, {7, 7, true}, {8, 6, false}, {4, 8, false}, {3, 6, false}, {4, 5, false}}) {
        EXPECT_EQ(dc.pixel(x, y), filled ? 0x010203u : kUntouched) << x << ", " << y;
    }
    const Rect placed = dc.toBuffer(Rect{0, 0, 2, 1});
    EXPECT_EQ((std::vector<int32_t>{placed.left, placed.top, placed.right, placed.bottom}),
              (std::vector<int32_t>{4, 6, 8, 8}));
    const Rect cut = dc.toBuffer(Rect{-100, 0, 100, 1});
    EXPECT_EQ(cut.left, 0);
    EXPECT_EQ(cut.right, 20);
    // Any scale but 2 is 1.
    EXPECT_EQ(RasterContext(4, 4, 0, 3).getScale(), 1);
    EXPECT_EQ(RasterContext(4, 4, 0, 0).getScale(), 1);
}

TEST(RasterScaleTwoTest, ABitmapWithoutTwinShowsItsPixelsDoubled)
{
    auto plain = coordinateBitmap(10, 10);
    RasterContext dc(40, 40, kUntouched, 2);
    plain->copyTo(dc, 1, 1, 5, 5, 2, 3);
    EXPECT_FALSE(plain->hasDrawnTwin());
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
            ASSERT_EQ(dc.pixel(2 + x, 2 + y), coordinatePixel(2 + x / 2, 3 + y / 2)) << x << ", " << y;
        }
    }
    EXPECT_EQ(dc.pixel(12, 2), kUntouched);

    EXPECT_TRUE(coordinateBitmap(10, 10, true)->hasDrawnTwin());
    // An empty bitmap has no twin either and draws nothing.
    Bitmap empty(0, 0, nullptr);
    EXPECT_EQ(empty.twinPixels(), nullptr);
    empty.copyTo(dc, 0, 0, 20, 20, 0, 0);
    EXPECT_EQ(dc.pixel(20, 20), kUntouched);
}

TEST(RasterScaleTwoTest, StatusPanelHasATwoPixelBorderAndTheLargerFont)
{
    RasterContext dc(240, 40, kUntouched, 2);
    dc.drawStatusText(Rect{0, 0, 120, 20}, "!A");
    for (const auto& [x, y, colour] : {std::tuple{0, 0, RasterContext::kHighlightColour},
                                       {1, 1, RasterContext::kHighlightColour},
                                       {1, 37, RasterContext::kHighlightColour},
                                       {239, 39, RasterContext::kShadowColour},
                                       {238, 2, RasterContext::kShadowColour},
                                       {2, 38, RasterContext::kShadowColour},
                                       {2, 2, RasterContext::kFaceColour},
                                       {237, 37, RasterContext::kFaceColour}}) {
        EXPECT_EQ(dc.pixel(x, y), colour) << x << ", " << y;
    }
    // Text starts 2 * (1 + 3) pixels in; the 26-row cell is centred in the
    // 36 rows inside the border: top 2 + (36 - 26) / 2.
    const int32_t left = 8;
    const int32_t top = 7;
    int32_t inked = 0;
    int32_t unlikeDoubled = 0;
    for (int32_t cell = 0; cell < 2; ++cell) {
        const int32_t code = cell == 0 ? '!' : 'A';
        for (int32_t row = 0; row < kFixedFont2xHeight; ++row) {
            for (int32_t col = 0; col < kFixedFont2xWidth; ++col) {
                const bool ink = fixedFontInk(2, code, col, row);
                inked += ink ? 1 : 0;
                unlikeDoubled += ink != fixedFontInk(1, code, col / 2, row / 2) ? 1 : 0;
                ASSERT_EQ(dc.pixel(left + kFixedFont2xWidth * cell + col, top + row),
                          ink ? RasterContext::kTextColour : RasterContext::kFaceColour)
                    << "cell " << cell << " col " << col << " row " << row;
            }
        }
    }
    EXPECT_GT(inked, 40);
    // A font of its own, not the scale-1 glyphs blown up.
    EXPECT_GT(unlikeDoubled, 20);

    // A long text stops inside the border.
    const std::string longText(40, 'W');
    dc.drawStatusText(Rect{0, 0, 120, 20}, longText.c_str());
    for (int32_t y = 2; y < 38; ++y) {
        EXPECT_EQ(dc.pixel(238, y), RasterContext::kShadowColour) << y;
        EXPECT_EQ(dc.pixel(239, y), RasterContext::kShadowColour) << y;
    }
}

// One widget kind in one state, over coordinate bitmaps with twins.
struct Scene {
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
    std::unique_ptr<Widget> widget;
    int32_t width = 0;
    int32_t height = 0;

    Bitmap* art(int32_t w, int32_t h)
    {
        bitmaps.push_back(coordinateBitmap(w, h, true));
        return bitmaps.back().get();
    }
    template <typename W>
    W* place(W* w, int32_t widthIn, int32_t heightIn)
    {
        widget.reset(w);
        width = widthIn;
        height = heightIn;
        w->attach(nullptr, 0, widthIn, heightIn);
        return w;
    }
};

// A container whose one child sits at (5, 7): origins set while drawing
// double too.
class OneChild : public TopContainer {
public:
    explicit OneChild(Bitmap* background, Widget* child)
    {
        const ChildRect rect{5, 7, 25, 17};
        setOwning(true);
        setChildRects(1, &rect);
        setBackgroundBitmap(background);
        addChild(0, child);
    }
};

struct SceneCase {
    const char* name;
    void (*make)(Scene&);
};

const SceneCase kScenes[] = {
    {"lit LED", [](Scene& s) { s.place(new ToggleLed(s.art(32, 32)), 32, 16)->setState(1); }},
    {"analysis knob at 12",
     [](Scene& s) { s.place(new FilmKnob(s.art(30, 930), 31, 0, 200, 0), 32, 30)->setValue(12); }},
    {"synthesis slider on its marker",
     [](Scene& s) { s.place(new FreqSlider(s.art(30, 215), s.art(30, 32)), 32, 215)->setValueAndMarker(120, 120); }},
    {"synthesis slider off its marker",
     [](Scene& s) { s.place(new FreqSlider(s.art(30, 215), s.art(30, 32)), 32, 215)->setValueAndMarker(50, 10); }},
    {"volume slider at 80",
     [](Scene& s) { s.place(new VolumeSlider(s.art(30, 215), s.art(30, 16)), 32, 115)->setValue(80); }},
    {"step button, plus held",
     [](Scene& s) { s.place(new StepButton(s.art(50, 84)), 50, 28)->onEvent(LeftDown, 40, 10); }},
    {"band-count strip", [](Scene& s) { s.place(new BandCountStrip(s.art(270, 20)), 270, 20); }},
    {"picture panel", [](Scene& s) { s.place(new Panel(s.art(40, 40)), 20, 10); }},
    {"container with a background and a child",
     [](Scene& s) {
         Bitmap* background = s.art(40, 30);
         s.place(new OneChild(background, new Panel(s.art(30, 20))), 40, 30);
     }},
};

// The scale-2 picture a scale-1 pixel stands for: a copy of bitmap pixel
// (x, y) becomes the twin's (2x + dx, 2y + dy); the untouched colour stays.
uint32_t expectedAtScaleTwo(uint32_t scaleOne, int32_t dx, int32_t dy)
{
    if (scaleOne == kUntouched) {
        return kUntouched;
    }
    const int32_t x = static_cast<int32_t>(scaleOne >> 12);
    const int32_t y = static_cast<int32_t>(scaleOne & 0xFFFu);
    return twinPixel(2 * x + dx, 2 * y + dy);
}

TEST(WidgetsAtScaleTwoTest, EveryKindDrawsItsScaleOnePictureFromTheTwinDoubled)
{
    for (const SceneCase& c : kScenes) {
        Scene scene;
        c.make(scene);
        RasterContext one(scene.width, scene.height, kUntouched);
        RasterContext two(2 * scene.width, 2 * scene.height, kUntouched, 2);
        scene.widget->drawAll(one);
        scene.widget->drawAll(two);
        int32_t drawn = 0;
        int32_t wrong = 0;
        std::string first;
        for (int32_t y = 0; y < scene.height; ++y) {
            for (int32_t x = 0; x < scene.width; ++x) {
                const uint32_t p = one.pixel(x, y);
                ASSERT_TRUE(p == kUntouched || (p & 0x800000u) == 0)
                    << c.name << ": scale 1 drew a twin pixel at " << x << ", " << y;
                drawn += p != kUntouched ? 1 : 0;
                for (int32_t d = 0; d < 4; ++d) {
                    const int32_t dx = d % 2;
                    const int32_t dy = d / 2;
                    if (two.pixel(2 * x + dx, 2 * y + dy) != expectedAtScaleTwo(p, dx, dy)) {
                        if (wrong++ == 0) {
                            first = "(" + std::to_string(2 * x + dx) + ", " + std::to_string(2 * y + dy) + ")";
                        }
                    }
                }
            }
        }
        EXPECT_GT(drawn, scene.width * scene.height / 2) << c.name;
        EXPECT_EQ(wrong, 0) << c.name << ": first wrong buffer pixel " << first;
    }
}

}  // namespace
}  // namespace guitest
