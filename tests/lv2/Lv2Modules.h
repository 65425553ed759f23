// The bundle's two modules loaded as an LV2 host loads them: dlopen on the
// binary in the built bundle, the one exported entry looked up by name.
// Loaded once per test program and kept loaded.
#pragma once

#include "formats/lv2/lv2_abi.h"

#include <string>

namespace lv2test {

// The built bundle folder, with its trailing slash as hosts pass it.
std::string bundlePath();

// Null, with the reason in *error, if the module or its entry is missing.
const lv2::Descriptor* dspDescriptor(std::string* error = nullptr);
const lv2::UiDescriptor* uiDescriptor(std::string* error = nullptr);

}  // namespace lv2test
