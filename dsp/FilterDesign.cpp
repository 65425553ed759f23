#include "dsp/FilterDesign.h"

#include "dsp/PortableMath.h"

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

AllpassCoefficients designSection(double angle, double zeta)
{
    if (!(angle < kHalfPi)) {
        angle = kHeldAngle;
    }
    const double k = portable::tan(angle);
    const double g = 1.0 / ((2.0 * k * zeta + 1.0) + k * k);
    return {static_cast<float>((2.0 * k * k - 2.0) * g),
            static_cast<float>(((1.0 - 2.0 * k * zeta) + k * k) * g)};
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
