// A plain scalar transcription of the vocoder's audio path, kept apart from the
// product so that any faster or restructured band loop can be held to it bit
// for bit. Settings are applied the moment they are set, frame by frame.
#pragma once

#include "dsp/FilterDesign.h"

#include <cstdint>

namespace reference {

constexpr int kBands = 24;

class ReferenceVocoder {
public:
    explicit ReferenceVocoder(float sampleRateHz);

    // The host's rate change: new tables, every band re-selected, nothing cleared.
    void setSampleRate(float sampleRateHz);
    // Switching a band on from off clears its memories and envelope.
    void setActive(int band, bool on);
    void setAnalysisIndex(int band, int gridIndex);
    void setSynthesisIndex(int band, int gridIndex);
    void setPan(int band, int pan);
    void setVolume(int band, int volume);
    void clearAll();

    void run(const float* in0, const float* in1, float* out0, float* out1, int frames, bool accumulate);

    float envelopeOf(int band) const { return env[band]; }
    float peakOf(int band) const { return peak[band]; }

private:
    void updateGains(int band);

    float anaX1 = 0, anaX2 = 0, synX1 = 0, synX2 = 0;
    float envAttack = 0.01f, envRelease = 0.999f;
    float gainL[kBands] = {}, gainR[kBands] = {};
    dsp::CoefficientTables tables{};
    // a1, a2 of the upper section, then of the lower one.
    float anaC[kBands][4] = {}, synC[kBands][4] = {};
    // y1, y2 of the upper section, then of the lower one.
    float anaM[kBands][4] = {}, synM[kBands][4] = {};
    float env[kBands] = {}, peak[kBands] = {};
    int active[kBands] = {}, ana[kBands] = {}, syn[kBands] = {}, pan[kBands] = {}, vol[kBands] = {};
};

}  // namespace reference
