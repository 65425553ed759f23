// Guards the comparison the Windows modules are judged by: a file read back
// equals what was written, a single flipped bit or text byte is found and
// located, and damaged files are refused rather than read as short renders.
#include "tests/windows/RenderCompare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace render {
namespace {

Record audio(const char* name, std::vector<float> left, std::vector<float> right)
{
    Record r{name, RecordKind::Audio, static_cast<uint32_t>(left.size()), {}};
    r.bytes.resize((left.size() + right.size()) * sizeof(float));
    std::memcpy(r.bytes.data(), left.data(), left.size() * sizeof(float));
    std::memcpy(r.bytes.data() + left.size() * sizeof(float), right.data(), right.size() * sizeof(float));
    return r;
}

Record text(const char* name, const std::string& lines)
{
    Record r{name, RecordKind::Text, 0, {}};
    r.bytes.assign(lines.begin(), lines.end());
    return r;
}

std::vector<Record> sample()
{
    return {text("defaults parameters", "  0 active   [      1] 3f800000\n  1 active   [      1] 3f800000\n"),
            audio("defaults processReplacing", {0.5f, -0.25f, 0.0f}, {1.0f, 2.0f, 3.0f})};
}

std::filesystem::path scratch(const char* name)
{
    return std::filesystem::path(::testing::TempDir()) / name;
}

TEST(RenderCompare, FileRoundTripIsIdentical)
{
    const auto path = scratch("round_trip.bin");
    ASSERT_TRUE(writeRecords(path.string().c_str(), sample()));
    std::vector<Record> back;
    ASSERT_TRUE(readRecords(path.string().c_str(), back));
    EXPECT_EQ(firstDifference(sample(), back), "");
}

TEST(RenderCompare, FindsTheFirstDifference)
{
    struct Case {
        const char* what;
        void (*change)(std::vector<Record>&);
        const char* reported;
    };
    const Case cases[] = {
        {"lowest bit of right frame 1", [](std::vector<Record>& r) { r[1].bytes[4 * 4] ^= 1; },
         "right frame 1: 2 (0x40000000) vs 2.00000024 (0x40000001)"},
        {"sign of a zero", [](std::vector<Record>& r) { r[1].bytes[2 * 4 + 3] ^= 0x80; }, "left frame 2"},
        {"a text byte", [](std::vector<Record>& r) { r[0].bytes[30 + 14] = '0'; }, "line 2"},
        {"a missing record", [](std::vector<Record>& r) { r.pop_back(); }, "holds 2 records, the other 1"},
        {"a renamed record", [](std::vector<Record>& r) { r[1].name = "defaults process"; }, "differs in shape"},
    };
    for (const Case& c : cases) {
        std::vector<Record> changed = sample();
        c.change(changed);
        const std::string difference = firstDifference(sample(), changed);
        EXPECT_NE(difference.find(c.reported), std::string::npos) << c.what << ": " << difference;
    }
}

TEST(RenderCompare, RefusesDamagedFiles)
{
    const auto path = scratch("damaged.bin");
    ASSERT_TRUE(writeRecords(path.string().c_str(), sample()));
    const auto size = std::filesystem::file_size(path);
    std::vector<Record> back;
    std::filesystem::resize_file(path, size - 1);
    EXPECT_FALSE(readRecords(path.string().c_str(), back)) << "truncated";
    std::FILE* f = std::fopen(path.string().c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fputc('X', f);
    std::fclose(f);
    EXPECT_FALSE(readRecords(path.string().c_str(), back)) << "wrong magic";
    EXPECT_FALSE(readRecords(scratch("absent.bin").string().c_str(), back)) << "absent";
}

}  // namespace
}  // namespace render
