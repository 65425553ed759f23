// The state record hosts store: what is written reads back exactly, and a
// record that is empty, short, long, of another version or kind, holds a
// setting outside its range or a name without its end is refused, changing
// nothing.
#include "core/StateRecord.h"
#include "core/VocoderEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace core;

std::vector<uint8_t> recordOf(const EngineState& state)
{
    std::vector<uint8_t> bytes(kStateRecordSize);
    EXPECT_EQ(writeStateRecord(state, bytes.data(), bytes.size()), kStateRecordSize);
    return bytes;
}

EngineState someState()
{
    EngineState state{};
    for (int32_t i = 0; i < kNumParams; ++i) {
        const ParameterGroupInfo& info = groupInfo(addressOf(i).group);
        state.settings[i] = info.minSetting + (i * 37) % (info.maxSetting - info.minSetting + 1);
    }
    std::strcpy(state.programName, "Whisper choir");
    return state;
}

TEST(StateRecord, WhatIsWrittenReadsBackAndRestoresTheEngine)
{
    const EngineState written = someState();
    const std::vector<uint8_t> bytes = recordOf(written);
    EXPECT_EQ(std::memcmp(bytes.data(), "VcdS", 4), 0);
    EXPECT_EQ(bytes[4], 1);  // version 1, little-endian
    EXPECT_EQ(bytes[8], 120);

    EngineState read{};
    ASSERT_TRUE(readStateRecord(bytes.data(), bytes.size(), read));
    EXPECT_EQ(std::memcmp(read.settings, written.settings, sizeof(written.settings)), 0);
    EXPECT_STREQ(read.programName, "Whisper choir");

    VocoderEngine engine;
    restoreState(engine, read);
    const EngineState captured = captureState(engine, read.programName);
    EXPECT_EQ(std::memcmp(captured.settings, written.settings, sizeof(written.settings)), 0);
    EXPECT_EQ(recordOf(captured), bytes) << "a capture of the restored engine writes the same record";
}

TEST(StateRecord, ALongNameIsCutAndNothingBehindItsEndIsWritten)
{
    VocoderEngine engine;
    const EngineState state = captureState(engine, "A name much longer than thirty-nine characters, surely");
    EXPECT_EQ(std::strlen(state.programName), kProgramNameCapacity - 1);
    EngineState noisy = state;
    std::memset(noisy.programName, 'x', sizeof(noisy.programName));
    noisy.programName[3] = '\0';
    const std::vector<uint8_t> bytes = recordOf(noisy);
    for (size_t i = kStateRecordSize - kProgramNameCapacity + 3; i < kStateRecordSize; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    std::vector<uint8_t> shortBuffer(kStateRecordSize - 1, 0xAB);
    EXPECT_EQ(writeStateRecord(state, shortBuffer.data(), shortBuffer.size()), 0u);
    EXPECT_EQ(shortBuffer[0], 0xAB);
}

TEST(StateRecord, BadRecordsAreRefusedAndChangeNothing)
{
    const std::vector<uint8_t> good = recordOf(someState());
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& r) { r.clear(); }},
        {"truncated by one byte", [](std::vector<uint8_t>& r) { r.pop_back(); }},
        {"only the header", [](std::vector<uint8_t>& r) { r.resize(12); }},
        {"one byte too many", [](std::vector<uint8_t>& r) { r.push_back(0); }},
        {"huge", [](std::vector<uint8_t>& r) { r.resize(1 << 20); }},
        {"another magic", [](std::vector<uint8_t>& r) { r[0] = 'X'; }},
        {"version 2", [](std::vector<uint8_t>& r) { r[4] = 2; }},
        {"version 0", [](std::vector<uint8_t>& r) { r[4] = 0; }},
        {"119 settings", [](std::vector<uint8_t>& r) { r[8] = 119; }},
        {"pan 51", [](std::vector<uint8_t>& r) { r[12 + 4 * 75] = 51; }},
        {"on/off 2", [](std::vector<uint8_t>& r) { r[12] = 2; }},
        {"volume -1", [](std::vector<uint8_t>& r) { std::memset(&r[12 + 4 * 100], 0xFF, 4); }},
        {"frequency 2^31", [](std::vector<uint8_t>& r) { r[12 + 4 * 30 + 3] = 0x80; }},
        {"name without its end", [](std::vector<uint8_t>& r) { std::memset(&r[492], 'n', 40); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        EngineState out = someState();
        out.settings[0] = 77;  // a marker that must survive
        EXPECT_FALSE(readStateRecord(bad.data(), bad.size(), out)) << c.what;
        EXPECT_EQ(out.settings[0], 77) << c.what;
    }
    EngineState out{};
    EXPECT_FALSE(readStateRecord(nullptr, kStateRecordSize, out));
}

}  // namespace
