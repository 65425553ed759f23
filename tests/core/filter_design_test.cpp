// The frequency grid and the band filters: the display table's truncation, the
// band-pass response each grid point gives, and every section's stability,
// after rounding to float, at every sample rate.
#include "dsp/FilterDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

// Section H(z) = (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2) has both poles
// inside the unit circle exactly when |a2| < 1 and |a1| < 1 + a2. In double the
// test is exact for these floats: a2 lies in [0.5, 1), so 1 + a2 needs 25 bits.
bool stable(const dsp::AllpassCoefficients& c)
{
    const double a1 = c.a1, a2 = c.a2;
    return std::fabs(a2) < 1.0 && std::fabs(a1) < 1.0 + a2;
}

// The larger pole magnitude, for the failure message.
double largestPole(const dsp::AllpassCoefficients& c)
{
    const double a1 = c.a1, a2 = c.a2;
    const double discriminant = a1 * a1 - 4.0 * a2;
    return discriminant < 0.0 ? std::sqrt(a2) : (std::fabs(a1) + std::sqrt(discriminant)) / 2.0;
}

// The first section of the tables for this rate whose poles are not all inside
// the unit circle, or empty.
std::string firstUnstableSection(float rateHz)
{
    dsp::CoefficientTables t;
    dsp::designFilterTables(rateHz, t);
    for (int i = 0; i < dsp::kGridPoints; ++i) {
        for (const bool upper : {true, false}) {
            const dsp::AllpassCoefficients& c = upper ? t.upperTable[i] : t.lowerTable[i];
            if (!stable(c)) {
                char text[160];
                std::snprintf(text, sizeof text, "%.9g Hz, %s section of grid point %d: a1 %.9g, a2 %.9g, pole %.9g",
                              static_cast<double>(rateHz), upper ? "upper" : "lower", i, static_cast<double>(c.a1),
                              static_cast<double>(c.a2), largestPole(c));
                return text;
            }
        }
    }
    return {};
}

// How many of the rates have an unstable section; the first five are reported.
int countUnstableRates(const std::vector<float>& rates)
{
    int unstable = 0;
    for (const float rate : rates) {
        const std::string problem = firstUnstableSection(rate);
        if (!problem.empty() && ++unstable <= 5) {
            ADD_FAILURE() << problem;
        }
    }
    return unstable;
}

// Every whole rate from 1 kHz to 400 kHz, in shards that ctest runs side by
// side (about 0.35 s each here). Under the sanitizers, which slow the design
// two to three times, each shard takes every fourth rate, shard k starting
// k mod 4 rates in, so the shards between them try every remainder.
constexpr int32_t kFirstWholeRateHz = 1000;
constexpr int32_t kLastWholeRateHz = 400000;
constexpr int32_t kRatesPerShard = 25000;
constexpr int32_t kShards = (kLastWholeRateHz - kFirstWholeRateHz) / kRatesPerShard + 1;
#if VOCODER_SANITIZED_BUILD
constexpr int32_t kRateStride = 4;
#else
constexpr int32_t kRateStride = 1;
#endif

class EveryWholeRate : public ::testing::TestWithParam<int32_t> {};

TEST_P(EveryWholeRate, EverySectionIsStableAfterRounding)
{
    const int32_t first = kFirstWholeRateHz + GetParam() * kRatesPerShard;
    const int32_t last = std::min(first + kRatesPerShard - 1, kLastWholeRateHz);
    std::vector<float> rates;
    for (int32_t rate = first + GetParam() % kRateStride; rate <= last; rate += kRateStride) {
        rates.push_back(static_cast<float>(rate));
    }
    EXPECT_EQ(countUnstableRates(rates), 0) << "rates from " << first << " to " << last << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Shards, EveryWholeRate, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int32_t>& shard) {
                             const int32_t first = kFirstWholeRateHz + shard.param * kRatesPerShard;
                             return "From" + std::to_string(first) + "Hz";
                         });

// Above 400 kHz a geometric spread of 4000 rates up to the highest design rate;
// below 1 kHz and beyond that rate the design must hold too (the engine never
// asks for those, but nothing in the design depends on it).
TEST(BandFilter, EverySectionIsStableAtHigherAndOddRates)
{
    std::vector<float> rates;
    const double ratio = std::pow(static_cast<double>(dsp::kHighestDesignRateHz) / kLastWholeRateHz, 1.0 / 4000.0);
    for (double rate = kLastWholeRateHz; rate < dsp::kHighestDesignRateHz; rate *= ratio) {
        rates.push_back(static_cast<float>(rate));
    }
    for (const float rate : {dsp::kHighestDesignRateHz, 44123.45f, 22050.5f, 999.5f, 100.0f, 1.0f, 1e8f, 1e20f,
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::min()}) {
        rates.push_back(rate);
    }
    EXPECT_EQ(countUnstableRates(rates), 0);
}

// The plain bilinear design at this angle, each coefficient rounded once; a
// design frequency at or above half the rate held 1/1024 of the way below it.
dsp::AllpassCoefficients plainDesign(double angle)
{
    const double zeta = std::cos(1.515818455357075);
    if (!(angle < M_PI / 2)) {
        angle = M_PI / 2 * (1.0 - 1.0 / 1024.0);
    }
    const double k = std::tan(angle);
    const double g = 1.0 / ((2.0 * k * zeta + 1.0) + k * k);
    return {static_cast<float>((2.0 * k * k - 2.0) * g), static_cast<float>(((1.0 - 2.0 * k * zeta) + k * k) * g)};
}

// Wherever the plain design is stable after rounding, the tables hold it bit
// for bit; where it is not, the section keeps a2 (held below 1), and a1 keeps
// its sign and moves toward zero by at most two float steps. The rows: the
// rates where rounding breaks a section (a design frequency within a hair of
// half the rate; tiny fractions of the highest rate) and rates where it breaks
// none.
TEST(BandFilter, PlainDesignWhereStableSmallestChangeWhereNot)
{
    const struct {
        float rateHz;
        int moved;  // sections the plain design leaves unstable
    } rows[] = {{44100.0f, 0}, {48000.0f, 0}, {22050.0f, 0}, {192000.0f, 0},
                {9972.0f, 1},  {17188.0f, 1}, {21492.0f, 1}, {dsp::kHighestDesignRateHz, 20}};
    constexpr float kBelowOne = 1.0f - 0x1p-24f;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.rateHz) + " Hz");
        dsp::CoefficientTables t;
        dsp::designFilterTables(row.rateHz, t);
        double w = 60.0 / static_cast<double>(row.rateHz);
        int moved = 0;
        for (int i = 0; i < dsp::kGridPoints; ++i, w *= 1.0283236963585773) {
            for (const bool upper : {true, false}) {
                SCOPED_TRACE(std::string(upper ? "upper" : "lower") + " section of grid point " + std::to_string(i));
                const double angle = w * (upper ? 3.2986722862692828 : 2.9919930034188504);  // pi * 1.05, pi / 1.05
                const dsp::AllpassCoefficients plain = plainDesign(angle);
                const dsp::AllpassCoefficients& held = upper ? t.upperTable[i] : t.lowerTable[i];
                if (stable(plain)) {
                    EXPECT_EQ(held.a1, plain.a1);
                    EXPECT_EQ(held.a2, plain.a2);
                    continue;
                }
                ++moved;
                EXPECT_TRUE(stable(held)) << held.a1 << ", " << held.a2;
                EXPECT_EQ(held.a2, std::min(plain.a2, kBelowOne));
                EXPECT_EQ(std::signbit(held.a1), std::signbit(plain.a1));
                EXPECT_LE(std::fabs(held.a1), std::fabs(plain.a1));
                EXPECT_GE(std::fabs(held.a1), std::fabs(plain.a1) - 2.0f * 0x1p-23f);
            }
        }
        EXPECT_EQ(moved, row.moved);
    }
}

TEST(BandFilter, SameRateGivesIdenticalTables)
{
    dsp::CoefficientTables a, b;
    dsp::designFilterTables(48000.0f, a);
    dsp::designFilterTables(48000.0f, b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
}

}  // namespace
