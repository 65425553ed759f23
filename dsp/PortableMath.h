// The two elementary functions the tables need, tan and 10^x, computed from
// additions, multiplications and divisions of doubles only. The maths
// libraries of the builds (glibc; msvcrt and mingw-w64, which go through the
// x87 unit and follow the host's x87 precision setting) round differently;
// these give every build, host and thread the same bits. Each result lies
// within about one unit in the last place of the exact value.
#pragma once

#include <cstdint>

namespace dsp {
namespace portable {

// A value carried as high + low, the low part below the high part's last place.
struct Pair {
    double high;
    double low;
};

// a + b exactly, as a pair.
inline Pair twoSum(double a, double b)
{
    const double s = a + b;
    const double bPart = s - a;
    return {s, (a - (s - bPart)) + (b - bPart)};
}

// a split into two halves of 26 bits, so products of halves are exact.
inline void split(double a, double& high, double& low)
{
    const double p = a * 134217729.0;  // 2^27 + 1
    high = p - (p - a);
    low = a - high;
}

// a * b exactly, as a pair (no fused multiply-add needed).
inline Pair twoProduct(double a, double b)
{
    const double p = a * b;
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

// n / d for pairs, rounded once from a quotient good to about 2^-100.
inline double divide(Pair n, Pair d)
{
    const double q = n.high / d.high;
    const Pair qd = twoProduct(q, d.high);
    const double rest = (((n.high - qd.high) - qd.low) + n.low) - q * d.low;
    return q + rest / d.high;
}

// sin and cos of y + yl for |y| <= pi/4 and a tiny yl: Taylor series in y^2,
// the leading terms kept exactly as pairs so only the small tails round.
inline void sinCosSmall(double y, double yl, Pair& s, Pair& c)
{
    const Pair y2 = twoProduct(y, y);
    const double z = y2.high;
    double ps = 1.0 / 51090942171709440000.0;  // 1/21!
    ps = ps * z - 1.0 / 121645100408832000.0;  // 1/19!
    ps = ps * z + 1.0 / 355687428096000.0;     // 1/17!
    ps = ps * z - 1.0 / 1307674368000.0;       // 1/15!
    ps = ps * z + 1.0 / 6227020800.0;          // 1/13!
    ps = ps * z - 1.0 / 39916800.0;            // 1/11!
    ps = ps * z + 1.0 / 362880.0;              // 1/9!
    ps = ps * z - 1.0 / 5040.0;                // 1/7!
    ps = ps * z + 1.0 / 120.0;                 // 1/5!
    ps = ps * z - 1.0 / 6.0;                   // 1/3!
    double pc = 1.0 / 2432902008176640000.0;   // 1/20!
    pc = pc * z - 1.0 / 6402373705728000.0;    // 1/18!
    pc = pc * z + 1.0 / 20922789888000.0;      // 1/16!
    pc = pc * z - 1.0 / 87178291200.0;         // 1/14!
    pc = pc * z + 1.0 / 479001600.0;           // 1/12!
    pc = pc * z - 1.0 / 3628800.0;             // 1/10!
    pc = pc * z + 1.0 / 40320.0;               // 1/8!
    pc = pc * z - 1.0 / 720.0;                 // 1/6!
    pc = pc * z + 1.0 / 24.0;                  // 1/4!

    // sin(y + yl) = sin y + yl cos y; cos(y + yl) = cos y - yl sin y.
    s = twoSum(y, (y * z) * ps);
    const double cosApprox = 1.0 - 0.5 * z;
    s.low += yl * cosApprox;
    const Pair c0 = twoSum(1.0, -0.5 * z);
    c = twoSum(c0.high, (-0.5 * y2.low + (z * z) * pc) - yl * y);
    c.low += c0.low;
}

// tan(x) for 0 <= x < pi/2. Above pi/4 it is the cotangent of pi/2 - x, whose
// difference is exact (pi/2 kept in two parts).
inline double tan(double x)
{
    constexpr double kHalfPiHigh = 1.5707963267948966;    // nearest double to pi/2
    constexpr double kHalfPiLow = 6.123233995736766e-17;  // pi/2 - kHalfPiHigh
    constexpr double kQuarterPi = 0.78539816339744831;
    Pair s, c;
    if (x <= kQuarterPi) {
        sinCosSmall(x, 0.0, s, c);
        return divide(s, c);
    }
    sinCosSmall(kHalfPiHigh - x, kHalfPiLow, s, c);
    return divide(c, s);
}

// 10^x for |x| up to about 300: e^(x ln 10) with x ln 10 carried in two
// doubles (split products, no fused multiply-add), e^r by its Taylor series
// after taking out the whole powers of two.
inline double powerOfTen(double x)
{
    constexpr double kLn10High = 2.302585092994046;       // nearest double to ln 10
    constexpr double kLn10Low = -2.1707562233822494e-16;  // ln 10 - kLn10High
    constexpr double kLn2 = 0.6931471805599453;
    constexpr double kLn2High = 0.6931471806019545;      // ln 2 to 32 bits: k * this is exact
    constexpr double kLn2Low = -4.2009150726810846e-11;  // ln 2 - kLn2High

    // t = x * ln 10 as high + low.
    const Pair t = twoProduct(x, kLn10High);
    const double high = t.high;
    const double low = t.low + x * kLn10Low;

    // t = k ln 2 + r, |r| <= ln 2 / 2.
    const double kReal = high / kLn2;
    const auto k = static_cast<int32_t>(kReal < 0.0 ? kReal - 0.5 : kReal + 0.5);
    const double kd = static_cast<double>(k);
    const double r = (high - kd * kLn2High) + (low - kd * kLn2Low);

    double p = 1.0 / 87178291200.0;  // 1/14!
    p = p * r + 1.0 / 6227020800.0;
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    double result = 1.0 + (r + (r * r) * p);

    // Whole powers of two: exact scalings.
    for (int32_t i = 0; i < k; ++i) {
        result *= 2.0;
    }
    for (int32_t i = 0; i > k; --i) {
        result *= 0.5;
    }
    return result;
}

}  // namespace portable
}  // namespace dsp
