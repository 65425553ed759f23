// The editor view in a host window of the test host's own (X11 or Win32):
// its size and platform types, attaching and removing with the host's run
// loop (Linux) or message loop (Windows) serving it, host changes shown,
// gestures reported, and churn.
#pragma once

#include "formats/vst3/vst3_interfaces.h"
#include "tests/vst3/Report.h"

namespace vst3test {

void checkEditor(vst3::IPluginFactory* factory, Report& report);

}  // namespace vst3test
