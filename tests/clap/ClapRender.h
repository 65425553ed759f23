// Renders one case of the table through a CLAP plug-in as a host does: an
// activation at the case's rate, blocks on the host's audio thread, each
// change as an event at its frame inside the block, by a flush between
// blocks, or (a reset, a new rate) between blocks.
#pragma once

#include "tests/clap/ClapCases.h"
#include "tests/clap/TestHost.h"

#include <string>
#include <vector>

namespace claptest {

enum class Layout { Sidechain = 0, TwoChannel = 1 };

struct Rendered {
    std::vector<float> left, right;
    std::string fault;   // empty if the plug-in stayed inside its buffers and took every call
    int eventsSent = 0;  // output events the plug-in pushed
};

Rendered renderClap(const clap::PluginEntry& entry, TestHost& host, const ClapCase& c, Layout layout);

}  // namespace claptest
