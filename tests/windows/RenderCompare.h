// Bit identity of two renders: every sample's bit pattern, every text byte.
#pragma once

#include "tests/windows/RenderFile.h"

#include <string>
#include <vector>

namespace render {

// Empty if the two sets of records are identical; otherwise the first
// difference: the record, the channel and frame (or the text line) and both values.
std::string firstDifference(const std::vector<Record>& expected, const std::vector<Record>& actual);

}  // namespace render
