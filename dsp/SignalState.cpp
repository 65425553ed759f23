#include "dsp/SignalState.h"

namespace dsp {

void clearBandState(SignalState& state, int32_t band)
{
    state.synState[band] = {};
    state.anaState[band] = {};
    state.envelope[band] = {};
}

void clearSignalState(SignalState& state)
{
    for (int32_t b = 0; b < kBands; ++b) {
        clearBandState(state, b);
    }
    state.anaX1 = state.anaX2 = 0.0f;
    state.synX1 = state.synX2 = 0.0f;
}

}  // namespace dsp
