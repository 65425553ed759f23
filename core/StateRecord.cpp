#include "core/StateRecord.h"

#include "core/VocoderEngine.h"

#include <cstring>

namespace core {
namespace {

constexpr uint8_t kMagic[4] = {'V', 'c', 'd', 'S'};
constexpr std::size_t kSettingsOffset = 12;
constexpr std::size_t kNameOffset = kSettingsOffset + 4 * kNumParams;
static_assert(kNameOffset + kProgramNameCapacity == kStateRecordSize);

void putU32(uint8_t* out, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t getU32(const uint8_t* in)
{
    uint32_t value = 0;
    for (int32_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    }
    return value;
}

}  // namespace

std::size_t writeStateRecord(const EngineState& state, uint8_t* out, std::size_t capacity)
{
    if (out == nullptr || capacity < kStateRecordSize) {
        return 0;
    }
    std::memcpy(out, kMagic, sizeof(kMagic));
    putU32(out + 4, kStateRecordVersion);
    putU32(out + 8, static_cast<uint32_t>(kNumParams));
    for (int32_t i = 0; i < kNumParams; ++i) {
        putU32(out + kSettingsOffset + 4 * static_cast<std::size_t>(i), static_cast<uint32_t>(state.settings[i]));
    }
    // Only the name's characters are written; the rest is NUL, so a record
    // never carries whatever followed the terminator in memory.
    std::memset(out + kNameOffset, 0, kProgramNameCapacity);
    for (std::size_t n = 0; n + 1 < kProgramNameCapacity && state.programName[n] != '\0'; ++n) {
        out[kNameOffset + n] = static_cast<uint8_t>(state.programName[n]);
    }
    return kStateRecordSize;
}

bool readStateRecord(const uint8_t* data, std::size_t size, EngineState& out)
{
    if (data == nullptr || size != kStateRecordSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0 ||
        getU32(data + 4) != kStateRecordVersion || getU32(data + 8) != static_cast<uint32_t>(kNumParams)) {
        return false;
    }
    EngineState state{};
    for (int32_t i = 0; i < kNumParams; ++i) {
        const auto setting = static_cast<int32_t>(getU32(data + kSettingsOffset + 4 * static_cast<std::size_t>(i)));
        if (clampSetting(addressOf(i).group, setting) != setting) {
            return false;
        }
        state.settings[i] = setting;
    }
    const uint8_t* name = data + kNameOffset;
    if (std::memchr(name, 0, kProgramNameCapacity) == nullptr) {
        return false;
    }
    std::memcpy(state.programName, name, kProgramNameCapacity);
    out = state;
    return true;
}

EngineState captureState(const VocoderEngine& engine, const char* programName)
{
    EngineState state{};
    for (int32_t i = 0; i < kNumParams; ++i) {
        state.settings[i] = engine.setting(i);
    }
    for (std::size_t n = 0; programName != nullptr && n + 1 < kProgramNameCapacity && programName[n] != '\0'; ++n) {
        state.programName[n] = programName[n];
    }
    return state;
}

void restoreState(VocoderEngine& engine, const EngineState& state)
{
    for (int32_t i = 0; i < kNumParams; ++i) {
        engine.setSetting(i, state.settings[i]);
    }
}

}  // namespace core
