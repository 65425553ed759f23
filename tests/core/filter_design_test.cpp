// The frequency grid and the band filters: the display table's truncation, the
// band-pass response each grid point gives, and stability at every sample rate.
#include "dsp/FilterDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

namespace {

TEST(FrequencyGrid, DisplayTableTruncatesTheExactFrequencies)
{
    for (int i = 0; i < dsp::kGridPoints; ++i) {
        const long double exact = 60.0L * std::pow(16000.0L / 60.0L, i / 200.0L);
        // The long double value can sit a hair below an exact integer (i = 200).
        const long double nudged = exact + 1e-9L;
        EXPECT_EQ(dsp::gridHz[i], static_cast<int32_t>(nudged)) << "grid point " << i;
    }
    EXPECT_EQ(dsp::gridHz[1], 61);
    EXPECT_EQ(dsp::gridHz[5], 68);
    EXPECT_EQ(dsp::gridHz[100], 979);
    EXPECT_EQ(dsp::gridHz[200], 16000);
}

// |lower(z) - upper(z)| on the unit circle at the given frequency.
double bandGain(const dsp::BandCoefficients& c, double frequencyHz, double rateHz)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * frequencyHz / rateHz);
    const auto allpass = [&](const dsp::AllpassCoefficients& s) {
        return (double(s.a2) + double(s.a1) * z1 + z1 * z1) / (1.0 + double(s.a1) * z1 + double(s.a2) * z1 * z1);
    };
    return std::abs(allpass(c.lower) - allpass(c.upper));
}

double peakFrequency(const dsp::BandCoefficients& c, double rateHz)
{
    double best = 0.0, bestHz = 0.0;
    for (double hz = 20.0; hz < rateHz / 2; hz *= 1.0005) {
        const double g = bandGain(c, hz, rateHz);
        if (g > best) {
            best = g;
            bestHz = hz;
        }
    }
    return bestHz;
}

TEST(BandFilter, PassesAroundItsGridFrequency)
{
    dsp::CoefficientTables t;
    dsp::designFilterTables(44100.0f, t);
    const double f100 = 60.0 * std::pow(1.0283236963585773, 100);
    EXPECT_NEAR(bandGain(t.at(100), f100, 44100.0), 1.99, 0.01);
    // 3 dB down about 7 % either side.
    EXPECT_NEAR(bandGain(t.at(100), f100 * 0.93, 44100.0), 1.99 / std::sqrt(2.0), 0.12);
    EXPECT_NEAR(bandGain(t.at(100), f100 * 1.07, 44100.0), 1.99 / std::sqrt(2.0), 0.12);
    EXPECT_LT(bandGain(t.at(100), f100 * 0.5, 44100.0), 0.2);
    EXPECT_LT(bandGain(t.at(100), f100 * 2.0, 44100.0), 0.2);
    EXPECT_NEAR(peakFrequency(t.at(0), 44100.0), 60.0, 2.0);
    EXPECT_NEAR(peakFrequency(t.at(200), 44100.0), 15300.0, 300.0);
}

bool stable(const dsp::AllpassCoefficients& c)
{
    return std::fabs(c.a2) < 1.0f && std::fabs(c.a1) < 1.0f + c.a2;
}

TEST(BandFilter, EverySectionIsStableAtEveryRate)
{
    for (const float rate : {8000.0f, 11025.0f, 22050.0f, 32000.0f, 44100.0f, 44123.45f, 48000.0f, 88200.0f,
                             96000.0f, 192000.0f, 384000.0f}) {
        dsp::CoefficientTables t;
        dsp::designFilterTables(rate, t);
        for (int i = 0; i < dsp::kGridPoints; ++i) {
            EXPECT_TRUE(stable(t.upperTable[i])) << rate << " Hz, upper section " << i;
            EXPECT_TRUE(stable(t.lowerTable[i])) << rate << " Hz, lower section " << i;
        }
    }
}

TEST(BandFilter, DesignBelowHalfTheRateIsUntouchedByTheHold)
{
    // At 22050 Hz only the top points reach half the rate; below them the
    // sections follow the plain bilinear design (a2 from the plain formula).
    dsp::CoefficientTables t;
    dsp::designFilterTables(22050.0f, t);
    const double zeta = std::cos(1.515818455357075);
    double w = 60.0 / 22050.0;
    int held = 0;
    for (int i = 0; i < dsp::kGridPoints; ++i, w *= 1.0283236963585773) {
        const double angle = w * 3.2986722862692828;
        if (angle >= M_PI / 2) {
            ++held;
            continue;
        }
        const double k = std::tan(angle);
        const double g = 1.0 / ((2.0 * k * zeta + 1.0) + k * k);
        EXPECT_EQ(t.upperTable[i].a2, static_cast<float>(((1.0 - 2.0 * k * zeta) + k * k) * g)) << i;
        EXPECT_EQ(t.upperTable[i].a1, static_cast<float>((2.0 * k * k - 2.0) * g)) << i;
    }
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 20);
}

TEST(BandFilter, SameRateGivesIdenticalTables)
{
    dsp::CoefficientTables a, b;
    dsp::designFilterTables(48000.0f, a);
    dsp::designFilterTables(48000.0f, b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
}

}  // namespace
