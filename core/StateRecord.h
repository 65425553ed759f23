// The plug-in's state as a host stores it (VST 3, CLAP): a small versioned
// little-endian record holding exactly the 120 settings and the program name.
//
//   offset  size  field
//   0       4     magic "VcdS"
//   4       4     version, 1
//   8       4     setting count, 120
//   12      480   the settings, int32 each, in parameter order
//   492     40    the program name, NUL-terminated, NUL-padded
#pragma once

#include "core/Parameters.h"

#include <cstddef>
#include <cstdint>

namespace core {

class VocoderEngine;

constexpr std::size_t kProgramNameCapacity = 40;  // 39 characters and the terminator
constexpr uint32_t kStateRecordVersion = 1;
constexpr std::size_t kStateRecordSize = 12 + 4 * kNumParams + kProgramNameCapacity;

struct EngineState {
    int32_t settings[kNumParams];
    char programName[kProgramNameCapacity];
};

// Any thread. Writes kStateRecordSize bytes and returns that, or 0 (nothing
// written) when capacity is smaller.
std::size_t writeStateRecord(const EngineState& state, uint8_t* out, std::size_t capacity);
// Any thread. A record of the wrong size, magic, version or count, with a
// setting outside its range or a name without its terminator, is refused:
// false, and out is left as it was.
bool readStateRecord(const uint8_t* data, std::size_t size, EngineState& out);

// Any thread: the engine's settings with the name (cut to 39 characters).
EngineState captureState(const VocoderEngine& engine, const char* programName);
// Any thread: every setting of the record, through the engine's setter.
void restoreState(VocoderEngine& engine, const EngineState& state);

}  // namespace core
