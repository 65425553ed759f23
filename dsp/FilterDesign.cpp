#include "dsp/FilterDesign.h"

#include "dsp/PortableMath.h"

#include <cmath>

namespace dsp {
namespace {

constexpr double kPiTimes105 = 3.2986722862692828;  // pi * 1.05
constexpr double kPiOver105 = 2.9919930034188504;   // pi / 1.05
// The damping: cos(0.4825 pi), 0.4825 pi = 1.515818455357075 (Q about 9.1),
// correctly rounded and written out so that no build's cos() is asked.
constexpr double kZeta = 0.05495017991244594;
constexpr double kHalfPi = 1.5707963267948966;
// Where the prewarped angle would reach pi/2 (the design frequency at half the
// sample rate) it is held here instead: tan() stays positive and finite, a2
// stays below 1 by about 4 * zeta / K.
constexpr double kHeldAngle = kHalfPi * (1.0 - 1.0 / 1024.0);

// The largest float below 1.
constexpr float kBelowOne = 1.0f - 0x1p-24f;
// One float step in [1, 2).
constexpr float kStepBelowTwo = 0x1p-23f;

// Both poles of 1 + a1 z^-1 + a2 z^-2 lie inside the unit circle exactly when
// |a2| < 1 and |a1| < 1 + a2. The exact design always lies inside, with
// 1 + a2 - a1 = 4 / D and 1 + a2 + a1 = 4 K^2 / D (D = K^2 + 2 zeta K + 1,
// K the tangent of the prewarped angle). Within a hair of half the rate (K
// above about 10^4) the first margin, and below about 1/20000 of the rate (K
// below about 1.5e-4) the second, falls below the float step of a1 (2^-23),
// and rounding the two coefficients
// apart can land on the edge or beyond it: the section's output then grows
// until it overflows. Such a section keeps its a2 (held below 1) and a1 moves
// toward zero to the last float inside, the smallest change that makes it
// stable; it stays an allpass, as numerator and denominator share the
// coefficients. Every other section is returned unchanged. a2 is never below
// 0.89 (its least value is (1 - zeta) / (1 + zeta)), so 1 + a2 lies in
// [1.89, 2), where it is exact in double and float steps are 2^-23.
AllpassCoefficients insideStableTriangle(AllpassCoefficients c)
{
    if (c.a2 > kBelowOne) {
        c.a2 = kBelowOne;
    }
    const double edge = 1.0 + static_cast<double>(c.a2);
    if (std::fabs(static_cast<double>(c.a1)) < edge) {
        return c;
    }
    float inside = static_cast<float>(edge);
    if (static_cast<double>(inside) >= edge) {
        inside -= kStepBelowTwo;
    }
    c.a1 = c.a1 < 0.0f ? -inside : inside;
    return c;
}

AllpassCoefficients designSection(double angle, double zeta)
{
    if (!(angle < kHalfPi)) {
        angle = kHeldAngle;
    }
    const double k = portable::tan(angle);
    const double g = 1.0 / ((2.0 * k * zeta + 1.0) + k * k);
    return insideStableTriangle(
        {static_cast<float>((2.0 * k * k - 2.0) * g), static_cast<float>(((1.0 - 2.0 * k * zeta) + k * k) * g)});
}

}  // namespace

void designFilterTables(float sampleRateHz, CoefficientTables& tables)
{
    double w = kGridStartHz / static_cast<double>(sampleRateHz);
    const double zeta = kZeta;
    for (int32_t i = 0; i < kGridPoints; ++i) {
        tables.upperTable[i] = designSection(w * kPiTimes105, zeta);
        tables.lowerTable[i] = designSection(w * kPiOver105, zeta);
        w = w * kGridRatio;
    }
}

}  // namespace dsp
