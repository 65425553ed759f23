// The one error type of the renderer: a single line for the user that names
// the file or argument at fault and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace render {

// What the user gave is wrong (an option, a --set, a missing argument): exit 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file or the module could not be used: exit 1.
struct RenderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace render
