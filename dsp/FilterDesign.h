// Coefficients of the band filters: two second-order allpass sections per band,
// designed at 1.05 times and 1/1.05 times a grid frequency, whose difference is
// a band-pass around it.
#pragma once

#include "dsp/FrequencyGrid.h"

namespace dsp {

// H(z) = (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct AllpassCoefficients {
    float a1;
    float a2;
};

struct BandCoefficients {
    AllpassCoefficients upper;  // designed at f(i) * 1.05
    AllpassCoefficients lower;  // designed at f(i) / 1.05
};

// Both sections of every grid point for one sample rate.
struct CoefficientTables {
    AllpassCoefficients upperTable[kGridPoints];
    AllpassCoefficients lowerTable[kGridPoints];

    BandCoefficients at(int32_t gridIndex) const { return {upperTable[gridIndex], lowerTable[gridIndex]}; }
};

// The highest rate the tables are designed for: four times 768 kHz, the
// highest rate common audio hardware runs at. A host that sets a higher rate
// gets the tables of this one.
constexpr float kHighestDesignRateHz = 3072000.0f;

// Any thread; the only place trigonometry runs. Evaluated in double, each
// coefficient rounded to float once. The normalised frequency is carried from
// point to point by multiplying with the grid ratio. A design frequency that
// reaches half the sample rate is held just below it. Every section is stable
// after rounding, at any positive rate: where the rounded design would not be
// (a design frequency within a hair of half the rate, or below about 1/20000
// of it), a1 moves toward zero by a float step or two; everywhere else the
// coefficients are exactly the plain design's.
void designFilterTables(float sampleRateHz, CoefficientTables& tables);

}  // namespace dsp
