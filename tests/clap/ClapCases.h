// The renders the CLAP face must give bit for bit as the VST 2 module gives
// them: each case is a rate, a length, the block sizes a CLAP host uses and
// the changes it makes, at absolute frames. The CLAP host delivers each
// change as an event inside its block (or by a parameter flush between
// blocks); the VST 2 reference ends a block at the change's frame and makes
// it between blocks, so equal renders also show that a change inside a block
// sounds as the same change between blocks.
#pragma once

#include "tests/windows/RenderCases.h"

#include <cstdint>
#include <string>
#include <vector>

namespace claptest {

struct Change {
    enum Kind { Parameter, Reset, SampleRate };
    enum Delivery { InBlock, Flush };
    int32_t frame;
    Kind kind;
    uint32_t paramId;  // Parameter: any id, ours or not
    double value;      // Parameter: the CLAP value (the setting, or anything a host sends); SampleRate: Hz
    Delivery delivery = InBlock;
};

struct ClapCase {
    std::string name;
    double sampleRateHz;
    int32_t frames;
    std::vector<int32_t> blockSizes;  // cycled; a block also ends where a reset, rate change or flush falls
    std::vector<Change> changes;      // in frame order
    render::Expect expect;
    bool hostileInput;
};

const std::vector<ClapCase>& clapCases();
render::RenderInput inputOf(const ClapCase& c);

// The setting a CLAP value stands for: the nearest one inside the
// parameter's range, the lowest for NaN. paramId is one of ours, 0..119.
int32_t expectedSetting(uint32_t paramId, double value);

// The largest block a case's host asks for (its activation's maximum).
uint32_t largestBlock(const ClapCase& c);

}  // namespace claptest
