// Guards the artwork's frame layouts where widgets depend on them, at both
// scales, and that each scale-2 twin is the same design drawn natively; renders
// every bitmap, alone and assembled into the full editor through the toolkit,
// to gui-test-output/artwork-sheet.png and artwork-sheet-2x.png (and the
// editor alone to editor-preview.png, editor-preview-2x.png) for a person to
// look at.
#include "tests/gui/Probe.h"
#include "gui/TopContainer.h"
#include "gui/raster/PngWriter.h"
#include "gui/widgets/BandCountStrip.h"
#include "gui/widgets/FilmKnob.h"
#include "gui/widgets/FreqSlider.h"
#include "gui/widgets/Panel.h"
#include "gui/widgets/StepButton.h"
#include "gui/widgets/TextLine.h"
#include "gui/widgets/ToggleLed.h"
#include "gui/widgets/VolumeSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

namespace guitest {
namespace {

using namespace gui;

constexpr uint32_t kPanel = 0x42424A;  // (66, 66, 74)

// One artwork id at scale 1 or 2: its pixels (the twin's at scale 2), read in
// that scale's own pixels; scale-1 coordinates times scale name the same place.
struct Loaded {
    explicit Loaded(int32_t id, int32_t scaleIn = 1) : bitmap(id), scale(scaleIn)
    {
        bitmap.getSize(width, height);
        width *= scale;
        height *= scale;
        data = scale == 2 ? bitmap.twinPixels() : bitmap.pixels();
    }
    uint32_t at(int32_t x, int32_t y) const { return data[static_cast<std::size_t>(y * width + x)]; }
    // Scale-1 row y: scale rows here.
    bool rowIsPanel(int32_t y) const
    {
        for (int32_t r = scale * y; r < scale * (y + 1); ++r) {
            for (int32_t x = 0; x < width; ++x) {
                if (at(x, r) != kPanel) {
                    return false;
                }
            }
        }
        return true;
    }
    // A scale-1 rectangle.
    std::vector<uint32_t> block(int32_t x0, int32_t y0, int32_t w, int32_t h) const
    {
        std::vector<uint32_t> out;
        for (int32_t y = scale * y0; y < scale * (y0 + h); ++y) {
            for (int32_t x = scale * x0; x < scale * (x0 + w); ++x) {
                out.push_back(at(x, y));
            }
        }
        return out;
    }
    Bitmap bitmap;
    int32_t scale;
    int32_t width = 0;
    int32_t height = 0;
    const uint32_t* data = nullptr;
};

TEST(ArtworkTest, RowsThatOtherPartsDrawOverOrSkipStayPanelColoured)
{
    for (int32_t scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // Handles: the row below each 15-row frame is never drawn.
        EXPECT_TRUE(Loaded(207, scale).rowIsPanel(15));
        EXPECT_TRUE(Loaded(207, scale).rowIsPanel(31));
        EXPECT_TRUE(Loaded(212, scale).rowIsPanel(15));
        // The header legends' last two rows are painted over the step buttons'
        // first two, so both are panel colour and either order looks the same.
        const Loaded headers(213, scale);
        EXPECT_TRUE(headers.rowIsPanel(18));
        EXPECT_TRUE(headers.rowIsPanel(19));
        const Loaded rocker(205, scale);
        for (int32_t state = 0; state < 3; ++state) {
            EXPECT_TRUE(rocker.rowIsPanel(28 * state));
            EXPECT_TRUE(rocker.rowIsPanel(28 * state + 1));
        }
    }
}

TEST(ArtworkTest, SeparatorMarksCoverColumnsElevenToNineteenOfEachBand)
{
    for (int32_t scale : {1, 2}) {
        const Loaded separator(210, scale);
        for (int32_t band = 0; band < 24; ++band) {
            for (int32_t x = 0; x < 32 * scale; ++x) {
                bool marked = false;
                for (int32_t y = 0; y < separator.height; ++y) {
                    marked = marked || separator.at(32 * scale * band + x, y) != kPanel;
                }
                EXPECT_EQ(marked, x >= 11 * scale && x < 20 * scale)
                    << "scale " << scale << " band " << band << " x " << x;
            }
        }
    }
}

TEST(ArtworkTest, EveryFrameOfEveryStripIsItsOwnPicture)
{
    for (int32_t scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        for (int32_t id : {208, 209}) {
            const Loaded film(id, scale);
            std::set<std::vector<uint32_t>> frames;
            for (int32_t f = 0; f < 31; ++f) {
                frames.insert(film.block(0, 30 * f, 30, 30));
            }
            EXPECT_EQ(frames.size(), 31u) << id;
        }
        const Loaded led(203, scale);
        EXPECT_NE(led.block(0, 0, 32, 16), led.block(0, 16, 32, 16));
        const Loaded handle(207, scale);
        EXPECT_NE(handle.block(0, 0, 30, 15), handle.block(0, 16, 30, 15));
        const Loaded rocker(205, scale);
        std::set<std::vector<uint32_t>> states;
        for (int32_t s = 0; s < 3; ++s) {
            states.insert(rocker.block(0, 28 * s, 50, 28));
        }
        EXPECT_EQ(states.size(), 3u);
        const Loaded cells(204, scale);
        std::set<std::vector<uint32_t>> counts;
        for (int32_t c = 0; c < 9; ++c) {
            counts.insert(cells.block(30 * c, 0, 30, 20));
        }
        EXPECT_EQ(counts.size(), 9u);
    }
}

// Mean absolute difference per channel between the w x h scale-1 rectangle
// at (x1, y1) and the twin's rectangle standing for scale-1 (x2, y2), averaged
// down by 2 x 2 blocks.
double meanDifference(const Loaded& one, int32_t x1, int32_t y1, const Loaded& two, int32_t x2, int32_t y2, int32_t w,
                      int32_t h)
{
    double sum = 0.0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t shift : {16, 8, 0}) {
                int32_t average = 0;
                for (int32_t d = 0; d < 4; ++d) {
                    const uint32_t p = two.at(2 * (x2 + x) + d % 2, 2 * (y2 + y) + d / 2);
                    average += static_cast<int32_t>(p >> shift & 0xFF);
                }
                const uint32_t q = one.at(x1 + x, y1 + y);
                sum += std::abs(average / 4.0 - static_cast<double>(q >> shift & 0xFF));
            }
        }
    }
    return sum / (3.0 * w * h);
}

// Each twin is drawn, not blown up (many of its 2 x 2 blocks hold more than
// one colour), and is the same design: averaged down it is close to the
// scale-1 picture (texts, drawn in a larger font, differ the most), and each
// frame of a multi-frame picture comes nearest the scale-1 frame it stands
// for. Frames: how many, and the scale-1 step from one to the next (the
// separator's 24 marks are alike; their columns are checked above).
TEST(ArtworkTest, EveryTwinIsTheSameDesignDrawnAtTwiceTheResolution)
{
    struct Frames {
        int32_t id;
        int32_t count;
        int32_t stepX;
        int32_t stepY;
    };
    const Frames artwork[] = {{202, 1, 0, 0}, {203, 2, 0, 16}, {204, 9, 30, 0},  {205, 3, 0, 28},
                              {206, 1, 0, 0}, {207, 2, 0, 16}, {208, 31, 0, 30}, {209, 31, 0, 30},
                              {210, 1, 0, 0}, {211, 1, 0, 0},  {212, 1, 0, 0},   {213, 1, 0, 0}};
    for (const Frames& a : artwork) {
        const Loaded one(a.id, 1);
        const Loaded two(a.id, 2);
        ASSERT_TRUE(two.bitmap.hasDrawnTwin()) << a.id;
        ASSERT_EQ(two.width, 2 * one.width);
        ASSERT_EQ(two.height, 2 * one.height);
        int32_t mixedBlocks = 0;
        for (int32_t y = 0; y < one.height; ++y) {
            for (int32_t x = 0; x < one.width; ++x) {
                const uint32_t p = two.at(2 * x, 2 * y);
                const bool mixed =
                    p != two.at(2 * x + 1, 2 * y) || p != two.at(2 * x, 2 * y + 1) || p != two.at(2 * x + 1, 2 * y + 1);
                mixedBlocks += mixed ? 1 : 0;
            }
        }
        EXPECT_GT(mixedBlocks, one.width * one.height / 20) << a.id;
        EXPECT_LT(meanDifference(one, 0, 0, two, 0, 0, one.width, one.height), 20.0) << a.id;
        const int32_t frameWidth = a.stepX > 0 ? a.stepX : one.width;
        const int32_t frameHeight = a.stepY > 0 ? a.stepY : one.height;
        for (int32_t f = 0; f < a.count && a.count > 1; ++f) {
            int32_t nearest = -1;
            double best = 1e9;
            for (int32_t g = 0; g < a.count; ++g) {
                const double d = meanDifference(one, g * a.stepX, g * a.stepY, two, f * a.stepX, f * a.stepY,
                                                frameWidth, frameHeight);
                if (d < best) {
                    best = d;
                    nearest = g;
                }
            }
            EXPECT_EQ(nearest, f) << a.id << " frame " << f;
        }
    }
}

// The editor's picture: 132 slots as the editor lays them out, with the
// controls set to a spread of values so every kind of frame shows.
class EditorPreview : public ControlListener {
public:
    EditorPreview()
        : track(206), synHandle(207), panFilm(208), anaFilm(209), separator(210), labels(211), volumeHandle(212),
          led(203), rocker(205)
    {
        std::vector<ChildRect> rects;
        for (int32_t group = 0; group < 5; ++group) {
            static const int32_t tops[] = {62, 95, 325, 355, 400};
            static const int32_t bottoms[] = {78, 310, 355, 385, 515};
            for (int32_t b = 0; b < 24; ++b) {
                rects.push_back({20 + 32 * b, tops[group], 52 + 32 * b, bottoms[group]});
            }
        }
        const ChildRect others[] = {{20, 80, 788, 95},  {20, 310, 788, 325}, {20, 385, 788, 400}, {20, 515, 788, 530},
                                    {0, 80, 20, 530},   {0, 530, 0, 550},    {5, 5, 315, 55},     {330, 25, 600, 45},
                                    {610, 22, 660, 50}, {670, 22, 720, 50},  {730, 22, 780, 50},  {380, 4, 780, 24}};
        rects.insert(rects.end(), std::begin(others), std::end(others));
        top.setOwning(true);
        top.setChildRects(132, rects.data());
        top.setBackgroundColor(66, 66, 74);
        for (int32_t s = 120; s < 124; ++s) {
            top.addChild(s, new Panel(&separator.bitmap));
        }
        top.addChild(124, new Panel(&labels.bitmap));
        status = new TextLine(100, nullptr);
        top.addChild(125, status);
        auto* title = new Panel(new Bitmap(202));
        title->setOwning(true);
        top.addChild(126, title);
        auto* strip = new BandCountStrip(new Bitmap(204));
        strip->setOwning(true);
        top.addChild(127, strip);
        for (int32_t s = 128; s < 131; ++s) {
            buttons[s - 128] = new StepButton(&rocker.bitmap);
            top.addChild(s, buttons[s - 128]);
        }
        auto* headers = new Panel(new Bitmap(213));
        headers->setOwning(true);
        top.addChild(131, headers);
        for (int32_t b = 0; b < 24; ++b) {
            leds[b] = new ToggleLed(&led.bitmap);
            top.addChild(b, leds[b]);
            synSliders[b] = new FreqSlider(&track.bitmap, &synHandle.bitmap);
            top.addChild(24 + b, synSliders[b]);
            anaKnobs[b] = new FilmKnob(&anaFilm.bitmap, 31, 0, 200, 0);
            top.addChild(48 + b, anaKnobs[b]);
            panKnobs[b] = new FilmKnob(&panFilm.bitmap, 31, -50, 50, 0);
            top.addChild(72 + b, panKnobs[b]);
            volumeSliders[b] = new VolumeSlider(&track.bitmap, &volumeHandle.bitmap);
            top.addChild(96 + b, volumeSliders[b]);
        }
        top.attach(&repaints, 0, 790, 550);
        for (int32_t b = 0; b < 24; ++b) {
            const int32_t frequency = 8 + 8 * b;
            leds[b]->setState(b % 7 == 3 ? 0 : 1);
            synSliders[b]->setValueAndMarker(b % 5 == 2 ? frequency + 20 : frequency, frequency);
            anaKnobs[b]->setValue(frequency);
            panKnobs[b]->setValue(b % 2 == 0 ? -b * 2 : b * 2);
            volumeSliders[b]->setValue(b == 0 ? 100 : b == 23 ? 0 : 60 + (b * 13) % 40);
        }
        status->setText(" Band  1   Ana 75 Hz   Syn 75 Hz   Pan Ctr   Gain  0.0 dB");
        buttons[1]->onEvent(LeftDown, 40, 10);  // Spread's plus side held
    }
    void valueChanged(int32_t, int32_t) override {}

    Loaded track, synHandle, panFilm, anaFilm, separator, labels, volumeHandle, led, rocker;
    RepaintLog repaints;
    TopContainer top;
    TextLine* status = nullptr;
    StepButton* buttons[3] = {};
    ToggleLed* leds[24] = {};
    FreqSlider* synSliders[24] = {};
    FilmKnob* anaKnobs[24] = {};
    FilmKnob* panKnobs[24] = {};
    VolumeSlider* volumeSliders[24] = {};
};

std::string outputPath(const std::string& name)
{
    std::filesystem::create_directories(GUI_TEST_OUTPUT_DIR);
    return std::string(GUI_TEST_OUTPUT_DIR) + "/" + name;
}

TEST(ArtworkTest, EditorPicturePartialRedrawEqualsFullPaintAtBothScales)
{
    for (int32_t scale : {1, 2}) {
        const int32_t width = 790 * scale;
        const int32_t height = 550 * scale;
        EditorPreview editor;
        RasterContext full(width, height, 0, scale);
        editor.top.drawAll(full);
        // Move every control, redraw only what changed, and compare with a
        // full paint of the same state: partial redraws leave no stale pixels.
        for (int32_t b = 0; b < 24; ++b) {
            editor.anaKnobs[b]->setValue(200 - 8 * b);
            editor.volumeSliders[b]->setValue(b * 4);
            editor.synSliders[b]->setValueAndMarker(200 - 8 * b, 200 - 8 * b);
            editor.leds[b]->setState(b % 2);
        }
        editor.buttons[1]->onEvent(LeftUp, 0, 0);
        editor.status->setText(" Band 24");
        editor.top.draw(full);
        RasterContext fresh(width, height, 0, scale);
        editor.top.drawAll(fresh);
        int32_t differing = 0;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                differing += full.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
            }
        }
        const std::string name = scale == 2 ? "partial-redraw-2x.png" : "partial-redraw.png";
        if (differing != 0) {
            writePng(outputPath(name), width, height, full.pixels());
        }
        EXPECT_EQ(differing, 0) << "see " << name;
        // Gaps between rectangles show the panel colour.
        EXPECT_EQ(fresh.pixel(320 * scale, 10 * scale), kPanel);
        EXPECT_EQ(fresh.pixel(789 * scale + scale - 1, 300 * scale), kPanel);
    }
}

// The sheet at one scale: left, the tall strips side by side; right, the wide
// pieces above the assembled editor.
void writeSheet(int32_t scale)
{
    RasterContext sheet(1160 * scale, 950 * scale, 0x2A2A30, scale);
    struct Placed {
        int32_t id;
        int32_t x;
        int32_t y;
    };
    const Placed placed[] = {{209, 10, 10},  {208, 50, 10},  {206, 90, 10},  {207, 130, 10},
                             {212, 130, 52}, {203, 170, 10}, {205, 212, 10}, {211, 272, 10},
                             {202, 360, 10}, {213, 690, 10}, {204, 690, 40}, {210, 360, 70}};
    for (const Placed& p : placed) {
        const Loaded art(p.id);
        art.bitmap.copyTo(sheet, p.x, p.y, art.width, art.height, 0, 0);
    }
    EditorPreview editor;
    RasterContext picture(790 * scale, 550 * scale, 0, scale);
    editor.top.drawAll(picture);
    // The picture goes onto the sheet as a twin, so it lands unscaled.
    const std::vector<uint32_t> once(790 * 550, 0);
    const Bitmap editorImage(790, 550, scale == 2 ? once.data() : picture.pixels(),
                             scale == 2 ? picture.pixels() : nullptr);
    editorImage.copyTo(sheet, 360, 100, 790, 550, 0, 0);
    const std::string suffix = scale == 2 ? "-2x.png" : ".png";
    const std::string sheetPath = outputPath("artwork-sheet" + suffix);
    const std::string editorPath = outputPath("editor-preview" + suffix);
    EXPECT_TRUE(writePng(sheetPath, sheet.getWidth(), sheet.getHeight(), sheet.pixels()));
    EXPECT_TRUE(writePng(editorPath, picture.getWidth(), picture.getHeight(), picture.pixels()));
    std::printf("artwork sheet: %s\neditor preview: %s\n", sheetPath.c_str(), editorPath.c_str());
}

TEST(ArtworkTest, WritesTheArtworkSheetAtBothScales)
{
    writeSheet(1);
    writeSheet(2);
}

}  // namespace
}  // namespace guitest
