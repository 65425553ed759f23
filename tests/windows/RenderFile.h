// The file a render writes and the comparison reads: a sequence of named
// records, each either one case's two output channels or the texts and values
// a host reads back. Little-endian, the same on every build that writes it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace render {

constexpr uint32_t kFileMagic = 0x524E4456;  // "VDNR" read as bytes
constexpr uint32_t kFileVersion = 1;
constexpr std::size_t kRecordNameBytes = 64;

enum class RecordKind : uint32_t {
    Audio = 0,  // frames left samples, then frames right samples
    Text = 1,   // lines of text, each ending in '\n'
};

struct Record {
    std::string name;
    RecordKind kind = RecordKind::Text;
    uint32_t frames = 0;  // Audio only
    std::vector<uint8_t> bytes;
};

// Both return false (with a message on stderr) on any input/output fault.
bool writeRecords(const char* path, const std::vector<Record>& records);
bool readRecords(const char* path, std::vector<Record>& records);

}  // namespace render
