// Test doubles shared by the toolkit tests: a widget that logs what reaches
// it, listeners that log reports and repaint requests, and bitmaps whose every
// pixel names its own coordinates (and those of their scale-2 twins, theirs,
// told apart by a flag), so a drawn pixel tells where it came from.
#pragma once

#include "gui/Bitmap.h"
#include "gui/Widget.h"
#include "gui/raster/RasterContext.h"

#include <memory>
#include <ostream>
#include <vector>

namespace guitest {

struct Delivery {
    int32_t slot;
    int32_t type;
    int32_t x;
    int32_t y;
    bool operator==(const Delivery&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Delivery& d)
{
    return os << "{slot " << d.slot << ", event " << d.type << ", " << d.x << ", " << d.y << "}";
}

// Logs every event, draw and resize it receives, naming itself by a tag.
class Probe : public gui::Widget {
public:
    Probe(int32_t tagIn, std::vector<Delivery>* logIn, int32_t dragModeIn = 0, int* destroyedIn = nullptr)
        : tag(tagIn), log(logIn), mode(dragModeIn), destroyed(destroyedIn)
    {
    }
    ~Probe() override
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    void onEvent(int32_t type, int32_t x, int32_t y) override { log->push_back({tag, type, x, y}); }
    int32_t dragMode() const override { return mode; }
    void draw(gui::DeviceContext& dc) override
    {
        auto* raster = dynamic_cast<gui::RasterContext*>(&dc);
        draws.push_back({raster ? raster->getOriginX() : -1, raster ? raster->getOriginY() : -1});
    }
    void drawAll(gui::DeviceContext& dc) override
    {
        ++fullDraws;
        draw(dc);
    }
    void setSize(int32_t w, int32_t h) override
    {
        resizes.push_back({w, h});
        Widget::setSize(w, h);
    }

    struct Point {
        int32_t x;
        int32_t y;
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> draws;  // viewport origin at each draw
    std::vector<Point> resizes;
    int fullDraws = 0;

private:
    int32_t tag;
    std::vector<Delivery>* log;
    int32_t mode;
    int* destroyed;
};

struct Report {
    int32_t id;
    int32_t value;
    bool operator==(const Report&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Report& r)
{
    return os << "{id " << r.id << ", value " << r.value << "}";
}

class ReportLog : public gui::ControlListener {
public:
    void valueChanged(int32_t id, int32_t value) override { reports.push_back({id, value}); }
    std::vector<Report> reports;
};

// Stands in for the editor window above a top container.
class RepaintLog : public gui::ChildListener {
public:
    void childChanged(int32_t index) override { requests.push_back(index); }
    std::vector<int32_t> requests;
};

// Pixel (x, y) holds 0x00XXXYYY: a drawn pixel decodes to its source.
constexpr uint32_t coordinatePixel(int32_t x, int32_t y)
{
    return (static_cast<uint32_t>(x) << 12) | static_cast<uint32_t>(y);
}
// The raster's untouched colour; decodes to (4095, 4095), which no test
// bitmap has.
constexpr uint32_t kUntouched = 0xFFFFFF;

// Pixel (x, y) of a twin holds 0x800000 | x << 11 | y (x below 4096, y below
// 2048; no scale-1 test bitmap is 2048 wide).
constexpr uint32_t twinPixel(int32_t x, int32_t y)
{
    return 0x800000u | (static_cast<uint32_t>(x) << 11) | static_cast<uint32_t>(y);
}

inline std::vector<uint32_t> coordinatePixels(int32_t width, int32_t height, uint32_t (*code)(int32_t, int32_t))
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(code(x, y));
        }
    }
    return pixels;
}

// withTwin: with a twin of 2 width x 2 height twinPixels.
inline std::unique_ptr<gui::Bitmap> coordinateBitmap(int32_t width, int32_t height, bool withTwin = false)
{
    const std::vector<uint32_t> pixels =
        coordinatePixels(width, height, [](int32_t x, int32_t y) { return coordinatePixel(x, y); });
    if (!withTwin) {
        return std::make_unique<gui::Bitmap>(width, height, pixels.data());
    }
    const std::vector<uint32_t> twin =
        coordinatePixels(2 * width, 2 * height, [](int32_t x, int32_t y) { return twinPixel(x, y); });
    return std::make_unique<gui::Bitmap>(width, height, pixels.data(), twin.data());
}

}  // namespace guitest
