#include "tests/clap/ClapCases.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace claptest {
namespace {

using render::kBands;
using render::param;

// The host's view of the ranges: on 0..1, grid 0..200, pan -50..50, volume 0..100.
constexpr int32_t kMin[5] = {0, 0, 0, -50, 0};
constexpr int32_t kMax[5] = {1, 200, 200, 50, 100};

Change set(int32_t frame, int32_t index, double value, Change::Delivery delivery = Change::InBlock)
{
    return {frame, Change::Parameter, static_cast<uint32_t>(index), value, delivery};
}

std::vector<Change> shiftedAndPanned(int32_t frame = 0)
{
    std::vector<Change> changes;
    for (int32_t b = 0; b < kBands; ++b) {
        const int32_t ana = 8 + 8 * b;
        changes.push_back(set(frame, param(render::SynFreq, b), std::min(ana + 20, 200)));
        changes.push_back(set(frame, param(render::Panning, b), b % 2 == 0 ? -50 : 50));
        changes.push_back(set(frame, param(render::Volume, b), b == 7 ? 0 : 40 + (b * 5) % 61));
    }
    return changes;
}

std::vector<Change> topOfGrid()
{
    std::vector<Change> changes;
    for (int32_t b = 16; b < kBands; ++b) {
        changes.push_back(set(0, param(render::AnaFreq, b), 200 - (kBands - 1 - b) * 3));
        changes.push_back(set(0, param(render::SynFreq, b), 200));
    }
    return changes;
}

std::vector<Change> everyBand(render::Group group, double value)
{
    std::vector<Change> changes;
    for (int32_t b = 0; b < kBands; ++b) {
        changes.push_back(set(0, param(group, b), value));
    }
    return changes;
}

// Layout k of five that together give every grid point and every volume to some band.
std::vector<Change> sweep(int32_t k)
{
    std::vector<Change> changes;
    for (int32_t b = 0; b < kBands; ++b) {
        const int32_t ana = std::min(200, k * 48 + 2 * b);
        changes.push_back(set(0, param(render::AnaFreq, b), ana));
        changes.push_back(set(0, param(render::SynFreq, b), std::min(200, ana + 1)));
        changes.push_back(set(0, param(render::Volume, b), std::min(100, k * 24 + b)));
        changes.push_back(set(0, param(render::Panning, b), (b * 13) % 101 - 50));
    }
    return changes;
}

// Values no well-behaved host sends, and ids that are not ours.
std::vector<Change> outOfRange()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {-1.0, 1.0e9, nan, inf, -inf, 0.4999, 0.5, 199.5, -50.5, 1.0e-300};
    std::vector<Change> changes;
    for (int32_t b = 0; b < kBands; ++b) {
        changes.push_back(set(0, param(render::Active, b), values[(b + 7) % 10]));
        changes.push_back(set(0, param(render::SynFreq, b), values[b % 10]));
        changes.push_back(set(0, param(render::AnaFreq, b), values[(b + 3) % 10]));
        changes.push_back(set(0, param(render::Panning, b), values[(b + 1) % 10]));
        changes.push_back(set(0, param(render::Volume, b), values[(b + 5) % 10]));
    }
    for (uint32_t id : {120u, 1u << 30, 0xFFFFFFFFu}) {
        changes.push_back({0, Change::Parameter, id, 1.0});
    }
    return changes;
}

// Changes at frames that fall inside blocks, at their edges, twice on one
// frame (the later wins) and at the last frame.
std::vector<Change> automation(Change::Delivery delivery, int32_t step)
{
    return {
        set(0, param(render::Volume, 3), 100, delivery),
        set(1 * step, param(render::Active, 5), 0, delivery),
        set(3 * step, param(render::Active, 5), 1, delivery),
        set(4 * step, param(render::Panning, 9), -30, delivery),
        set(5 * step, param(render::Panning, 9), 10, delivery),
        set(5 * step, param(render::Panning, 9), 45, delivery),
        set(7 * step, param(render::AnaFreq, 12), 3, delivery),
        set(7 * step, param(render::Volume, 12), 100, delivery),
        set(8 * step, param(render::SynFreq, 0), 150, delivery),
        set(9 * step, param(render::Active, 0), 0, delivery),
        set(9 * step + 1, param(render::Active, 1), 0, delivery),
        set(8999, param(render::Volume, 2), 0, delivery),
    };
}

std::vector<Change> joined(std::vector<Change> a, const std::vector<Change>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::stable_sort(a.begin(), a.end(), [](const Change& x, const Change& y) { return x.frame < y.frame; });
    return a;
}

}  // namespace

const std::vector<ClapCase>& clapCases()
{
    using render::Expect;
    static const std::vector<ClapCase> cases = [] {
        std::vector<ClapCase> list = {
            {"defaults 44100", 44100.0, 8192, {512}, {}, Expect::Sound, false},
            {"defaults 48000 odd blocks", 48000.0, 8192, {37, 1, 255, 100}, {}, Expect::Sound, false},
            {"defaults 96000 one block", 96000.0, 8192, {8192}, {}, Expect::Sound, false},
            {"shifted panned 44100", 44100.0, 8192, {128}, shiftedAndPanned(), Expect::Sound, false},
            {"top of grid 22050", 22050.0, 6000, {64}, topOfGrid(), Expect::Sound, false},
            {"odd bands off 48000", 48000.0, 6000, {200}, everyBand(render::Active, 0), Expect::Silence, false},
            {"values out of range", 44100.0, 6000, {500}, outOfRange(), Expect::Sound, false},
            {"automation inside blocks", 44100.0, 9000, {4096}, automation(Change::InBlock, 700), Expect::Sound, false},
            {"automation inside odd blocks",
             44100.0,
             9000,
             {333, 1, 1000},
             automation(Change::InBlock, 701),
             Expect::Sound,
             false},
            {"automation by flush between blocks",
             44100.0,
             9000,
             {512},
             automation(Change::Flush, 640),
             Expect::Sound,
             false},
            {"reset and rate change",
             44100.0,
             9000,
             {480, 33, 1, 511},
             joined(automation(Change::InBlock, 300), {{4800, Change::Reset, 0, 0.0},
                                                       {6720, Change::SampleRate, 0, 48000.0},
                                                       set(6720, param(render::SynFreq, 4), 100)}),
             Expect::Sound,
             false},
            {"hostile input samples",
             44100.0,
             8192,
             {256, 19},
             joined(shiftedAndPanned(), {set(512, param(render::Active, 3), 0)}),
             Expect::Sound,
             true},
        };
        // Only the even bands are switched back on: odd bands off, yet sound.
        for (const Change& c : everyBand(render::Active, 1)) {
            if ((c.paramId % 2) == 0) {
                list[5].changes.push_back(c);
            }
        }
        list[5].expect = Expect::Sound;
        for (int32_t k = 0; k < 5; ++k) {
            list.push_back(
                {"sweep " + std::to_string(k) + " 44100", 44100.0, 2048, {256}, sweep(k), Expect::Sound, false});
        }
        list.push_back({"all volumes 0", 44100.0, 4096, {300}, everyBand(render::Volume, 0), Expect::Silence, false});
        return list;
    }();
    return cases;
}

render::RenderInput inputOf(const ClapCase& c)
{
    render::RenderCase r{c.name.c_str(), static_cast<float>(c.sampleRateHz), c.frames, c.blockSizes, {}, c.expect,
                         c.hostileInput};
    return render::makeInput(r);
}

int32_t expectedSetting(uint32_t paramId, double value)
{
    const auto group = static_cast<int32_t>(paramId) / kBands;
    if (std::isnan(value)) {
        return kMin[group];
    }
    const double nearest = std::floor(value + 0.5);
    return static_cast<int32_t>(
        std::clamp(nearest, static_cast<double>(kMin[group]), static_cast<double>(kMax[group])));
}

uint32_t largestBlock(const ClapCase& c)
{
    return static_cast<uint32_t>(*std::max_element(c.blockSizes.begin(), c.blockSizes.end()));
}

}  // namespace claptest
