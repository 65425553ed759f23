#include "tests/windows/RenderCases.h"

#include <algorithm>
#include <limits>

namespace render {
namespace {

using E = HostEvent;

E setParam(int32_t block, int32_t index, float value)
{
    return {block, E::Parameter, index, value};
}

std::vector<E> allBands(Group group, float value)
{
    std::vector<E> events;
    for (int32_t b = 0; b < kBands; ++b) {
        events.push_back(setParam(0, param(group, b), value));
    }
    return events;
}

// Band b's synthesis moved 20 grid steps above its analysis, pans alternating
// hard left and right, volumes spread over 40..100 with band 7 muted.
std::vector<E> shiftedAndPanned()
{
    std::vector<E> events;
    for (int32_t b = 0; b < kBands; ++b) {
        const int32_t ana = 8 + 8 * b;
        const int32_t syn = ana + 20 > 200 ? 200 : ana + 20;
        events.push_back(setParam(0, param(SynFreq, b), gridValue(syn)));
        events.push_back(setParam(0, param(Panning, b), panValue(b % 2 == 0 ? -50 : 50)));
        events.push_back(setParam(0, param(Volume, b), volumeValue(b == 7 ? 0 : 40 + (b * 5) % 61)));
    }
    return events;
}

// The top bands at 16 kHz and above the Nyquist frequency of low rates.
std::vector<E> topOfGrid()
{
    std::vector<E> events;
    for (int32_t b = 16; b < kBands; ++b) {
        events.push_back(setParam(0, param(AnaFreq, b), gridValue(200 - (kBands - 1 - b) * 3)));
        events.push_back(setParam(0, param(SynFreq, b), gridValue(200)));
    }
    return events;
}

std::vector<E> oddBandsOff()
{
    std::vector<E> events;
    for (int32_t b = 1; b < kBands; b += 2) {
        events.push_back(setParam(0, param(Active, b), 0.0f));
    }
    return events;
}

// Values no well-behaved host sends: they must land on the edges of each range.
std::vector<E> outOfRange()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {-1.0f, 2.0f, nan, inf, -inf, 1.0e30f, -0.0f, 0.4999999f};
    std::vector<E> events;
    for (int32_t b = 0; b < kBands; ++b) {
        const float v = values[b % 8];
        events.push_back(setParam(0, param(SynFreq, b), v));
        events.push_back(setParam(0, param(AnaFreq, b), values[(b + 3) % 8]));
        events.push_back(setParam(0, param(Panning, b), v));
        events.push_back(setParam(0, param(Volume, b), values[(b + 5) % 8]));
    }
    events.push_back(setParam(0, -1, 0.5f));
    events.push_back(setParam(0, kNumParams, 0.5f));
    events.push_back(setParam(0, 1 << 30, 0.5f));
    return events;
}

// Changes between blocks: a band off and back on (restarting from cleared
// memories), a pan sweep, an analysis jump, a suspend and resume, a new rate.
std::vector<E> automation()
{
    return {
        setParam(3, param(Active, 5), 0.0f),
        setParam(6, param(Active, 5), 1.0f),
        setParam(4, param(Panning, 9), panValue(-30)),
        setParam(5, param(Panning, 9), panValue(10)),
        setParam(6, param(Panning, 9), panValue(45)),
        setParam(8, param(AnaFreq, 12), gridValue(3)),
        setParam(8, param(Volume, 12), volumeValue(100)),
        {10, E::Mains, 0, 0.0f},
        {10, E::Mains, 1, 0.0f},
        {14, E::SampleRate, 0, 48000.0f},
        setParam(14, param(SynFreq, 0), gridValue(150)),
    };
}

// Layout k of five that together give every grid point (analysis even,
// synthesis odd) and every volume 0..100 to some band.
std::vector<E> sweep(int32_t k)
{
    std::vector<E> events;
    for (int32_t b = 0; b < kBands; ++b) {
        const int32_t ana = std::min(200, k * 48 + 2 * b);
        events.push_back(setParam(0, param(AnaFreq, b), gridValue(ana)));
        events.push_back(setParam(0, param(SynFreq, b), gridValue(std::min(200, ana + 1))));
        events.push_back(setParam(0, param(Volume, b), volumeValue(std::min(100, k * 24 + b))));
        events.push_back(setParam(0, param(Panning, b), panValue((b * 13) % 101 - 50)));
    }
    return events;
}

std::vector<E> joined(std::vector<E> a, const std::vector<E>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

const std::vector<RenderCase>& renderCases()
{
    static const std::vector<RenderCase> cases = {
        {"defaults 44100", 44100.0f, 8192, {512}, {}, Expect::Sound, false},
        {"defaults 48000 odd blocks", 48000.0f, 8192, {37, 1, 255, 0, 100}, {}, Expect::Sound, false},
        {"defaults 96000 one block", 96000.0f, 8192, {8192}, {}, Expect::Sound, false},
        // Band 23 (grid point 184) designs its upper section a hair below half
        // of 21492 Hz, where the rounded design is moved inside the unit circle.
        {"defaults 21492", 21492.0f, 8192, {512}, {}, Expect::Sound, false},
        {"top of grid 22050", 22050.0f, 6000, {64}, topOfGrid(), Expect::Sound, false},
        {"top of grid 8000", 8000.0f, 4000, {333}, topOfGrid(), Expect::Sound, false},
        {"shifted panned 192000", 192000.0f, 8192, {1024, 7}, shiftedAndPanned(), Expect::Sound, false},
        {"shifted panned 44100", 44100.0f, 8192, {128}, shiftedAndPanned(), Expect::Sound, false},
        {"odd bands off 48000", 48000.0f, 6000, {200}, oddBandsOff(), Expect::Sound, false},
        {"all bands off", 44100.0f, 4096, {256}, allBands(Active, 0.0f), Expect::Silence, false},
        {"all volumes 0", 44100.0f, 4096, {300}, allBands(Volume, 0.0f), Expect::Silence, false},
        {"host values out of range", 44100.0f, 6000, {500}, outOfRange(), Expect::Sound, false},
        {"automation between blocks", 44100.0f, 9000, {480, 33, 1, 511}, automation(), Expect::Sound, false},
        {"hostile input samples",
         44100.0f,
         8192,
         {256, 19},
         joined(shiftedAndPanned(), {setParam(2, param(Active, 3), 0.0f)}),
         Expect::Sound,
         true},
        {"sweep 0 44100", 44100.0f, 2048, {256}, sweep(0), Expect::Sound, false},
        {"sweep 1 44100", 44100.0f, 2048, {256}, sweep(1), Expect::Sound, false},
        {"sweep 2 44100", 44100.0f, 2048, {256}, sweep(2), Expect::Sound, false},
        {"sweep 3 44100", 44100.0f, 2048, {256}, sweep(3), Expect::Sound, false},
        {"sweep 4 44100", 44100.0f, 2048, {256}, sweep(4), Expect::Sound, false},
        {"sweep 0 22050", 22050.0f, 2048, {256}, sweep(0), Expect::Sound, false},
        {"sweep 1 22050", 22050.0f, 2048, {256}, sweep(1), Expect::Sound, false},
        {"sweep 2 22050", 22050.0f, 2048, {256}, sweep(2), Expect::Sound, false},
        {"sweep 3 22050", 22050.0f, 2048, {256}, sweep(3), Expect::Sound, false},
        // Every band of layout 4 lies above half of 22050 Hz: each band's two
        // sections are held at the same angle, so the band is silent.
        {"sweep 4 22050", 22050.0f, 2048, {256}, sweep(4), Expect::Silence, false},
    };
    return cases;
}

namespace {

// xorshift32: the same sequence on every build.
struct Noise {
    uint32_t state;
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1.0);
    }
};

// Two-pole resonator with fixed coefficients (r = 0.995 around 700 Hz and
// 1200 Hz at 44.1 kHz: near the first two vowel formants).
struct Resonator {
    double a1, a2, y1 = 0.0, y2 = 0.0;
    double run(double x)
    {
        const double y = x + a1 * y1 - a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

RenderInput makeInput(const RenderCase& c)
{
    const auto frames = static_cast<std::size_t>(c.frames);
    RenderInput in{std::vector<float>(frames), std::vector<float>(frames)};
    Noise noise{0x1234567u};
    Resonator f1{1.9801, 0.990025};
    Resonator f2{1.9610, 0.990025};
    const double rate = static_cast<double>(c.sampleRateHz);
    const double pitchStep = 130.0 / rate;    // glottal pulses, cycles per frame
    const double carrierStep = 110.0 / rate;  // saw, cycles per frame
    const double syllable = rate * 0.18;      // frames per syllable: 120 ms voiced, 60 ms gap
    double pitch = 0.0, saw = 0.0, position = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        pitch += pitchStep;
        double pulse = 0.0;
        if (pitch >= 1.0) {
            pitch -= 1.0;
            pulse = 1.0;
        }
        position += 1.0;
        if (position >= syllable) {
            position -= syllable;
        }
        const double voiced = position < syllable * (2.0 / 3.0) ? 1.0 : 0.0;
        const double voice = 0.004 * (f1.run(pulse) + 0.6 * f2.run(pulse)) * voiced;
        in.modulator[i] = static_cast<float>(voice + 0.05 * noise.next());
        saw += carrierStep;
        if (saw >= 1.0) {
            saw -= 1.0;
        }
        in.carrier[i] = static_cast<float>(0.5 * (2.0 * saw - 1.0) + 0.01 * noise.next());
    }
    if (c.hostileInput) {
        const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             1.0e-40f,
                             -1.0e-42f,
                             std::numeric_limits<float>::denorm_min()};
        std::size_t k = 0;
        for (std::size_t i = 100; i < frames; i += 997, ++k) {
            in.modulator[i] = bad[k % 6];
            in.carrier[(i + 400) % frames] = bad[(k + 3) % 6];
        }
    }
    return in;
}

}  // namespace render
