// Everything the band loop reads and writes while audio runs. Owned by the
// audio thread: the plug-in hands changes over at block starts.
#pragma once

#include "dsp/BandGains.h"
#include "dsp/FilterDesign.h"

#include <cstdint>

namespace dsp {

constexpr int32_t kBands = 24;

struct BandFilterState {
    float upperY1, upperY2;  // upper section's outputs one and two frames back
    float lowerY1, lowerY2;
};

struct EnvelopeState {
    float env;   // smoothed envelope that scales the band's carrier
    float peak;  // decaying peak of the rectified modulator band
};

struct SignalState {
    // Input histories, one per side, shared by all bands (offset included).
    float anaX1, anaX2;
    float synX1, synX2;
    // Per frame: env rises by 1 % of the gap to the peak; env and peak fall by
    // 0.999 (1/e in about 1000 frames, 23 ms at 44.1 kHz).
    float envAttack;
    float envRelease;
    float gainLeft[kBands];
    float gainRight[kBands];
    BandCoefficients anaCoefs[kBands];
    BandCoefficients synCoefs[kBands];
    BandFilterState synState[kBands];
    BandFilterState anaState[kBands];
    EnvelopeState envelope[kBands];
};

// Bands that take part in a block, in ascending band order.
struct ActiveBands {
    int32_t count;
    int32_t band[kBands];
};

// Zeroes a band's two filter memories and its envelope; nothing shared.
void clearBandState(SignalState& state, int32_t band);

// Zeroes every band's memories and envelope and both input histories.
void clearSignalState(SignalState& state);

}  // namespace dsp
