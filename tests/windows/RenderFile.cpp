#include "tests/windows/RenderFile.h"

#include <cstring>
#include <memory>

namespace render {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool putWord(std::FILE* f, uint32_t v)
{
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

bool getWord(std::FILE* f, uint32_t& v)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, f) != 4) {
        return false;
    }
    v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
        static_cast<uint32_t>(b[3]) << 24;
    return true;
}

}  // namespace

bool writeRecords(const char* path, const std::vector<Record>& records)
{
    File f(std::fopen(path, "wb"));
    if (!f) {
        std::fprintf(stderr, "cannot create %s\n", path);
        return false;
    }
    bool ok = putWord(f.get(), kFileMagic) && putWord(f.get(), kFileVersion) &&
              putWord(f.get(), static_cast<uint32_t>(records.size()));
    for (const Record& r : records) {
        char name[kRecordNameBytes] = {};
        std::strncpy(name, r.name.c_str(), kRecordNameBytes - 1);
        ok = ok && std::fwrite(name, 1, kRecordNameBytes, f.get()) == kRecordNameBytes &&
             putWord(f.get(), static_cast<uint32_t>(r.kind)) && putWord(f.get(), r.frames) &&
             putWord(f.get(), static_cast<uint32_t>(r.bytes.size())) &&
             std::fwrite(r.bytes.data(), 1, r.bytes.size(), f.get()) == r.bytes.size();
    }
    ok = ok && std::fflush(f.get()) == 0;
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", path);
    }
    return ok;
}

bool readRecords(const char* path, std::vector<Record>& records)
{
    File f(std::fopen(path, "rb"));
    if (!f) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return false;
    }
    uint32_t magic = 0, version = 0, count = 0;
    if (!getWord(f.get(), magic) || !getWord(f.get(), version) || !getWord(f.get(), count) || magic != kFileMagic ||
        version != kFileVersion) {
        std::fprintf(stderr, "%s is not a render file of this version\n", path);
        return false;
    }
    // A damaged count must not make us reserve gigabytes.
    records.clear();
    for (uint32_t i = 0; i < count; ++i) {
        char name[kRecordNameBytes];
        uint32_t kind = 0, frames = 0, size = 0;
        Record r;
        if (std::fread(name, 1, kRecordNameBytes, f.get()) != kRecordNameBytes || !getWord(f.get(), kind) ||
            !getWord(f.get(), frames) || !getWord(f.get(), size) || kind > static_cast<uint32_t>(RecordKind::Text) ||
            size > (1u << 28)) {
            std::fprintf(stderr, "%s: record %u is damaged\n", path, i);
            return false;
        }
        name[kRecordNameBytes - 1] = '\0';
        r.name = name;
        r.kind = static_cast<RecordKind>(kind);
        r.frames = frames;
        r.bytes.resize(size);
        if (std::fread(r.bytes.data(), 1, size, f.get()) != size ||
            (r.kind == RecordKind::Audio && static_cast<uint64_t>(frames) * 2 * sizeof(float) != size)) {
            std::fprintf(stderr, "%s: record %u (%s) is truncated\n", path, i, name);
            return false;
        }
        records.push_back(std::move(r));
    }
    return true;
}

}  // namespace render
