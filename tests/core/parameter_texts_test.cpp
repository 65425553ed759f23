// The parameter table's texts and conversions that the faces other than VST 2
// show hosts: every setting's display text parses back to it, hand-typed forms
// are understood, nonsense is refused untouched, normalised values round-trip,
// titles name the band, and no text overruns its buffer.
#include "core/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace core;

std::string format(int32_t group, int32_t setting)
{
    char text[32];
    formatSetting(group, setting, text, sizeof(text));
    return text;
}

TEST(ParameterTexts, EverySettingsTextParsesBackToIt)
{
    for (int32_t group = 0; group < kGroupCount; ++group) {
        const ParameterGroupInfo& info = groupInfo(group);
        for (int32_t s = info.minSetting; s <= info.maxSetting; ++s) {
            const std::string text = format(group, s);
            int32_t parsed = -999;
            ASSERT_TRUE(parseSetting(group, text.c_str(), parsed)) << info.name << " " << s << ": '" << text << "'";
            EXPECT_EQ(parsed, s) << info.name << ": '" << text << "'";
        }
    }
}

TEST(ParameterTexts, DisplayTextsCarryTheirUnits)
{
    const struct {
        int32_t group, setting;
        const char* text;
    } cases[] = {
        {GroupActive, 0, "Off"},         {GroupActive, 1, "On"},       {GroupSynFreq, 0, "60 Hz"},
        {GroupAnaFreq, 200, "16000 Hz"}, {GroupPanning, 0, "Ctr"},     {GroupPanning, -50, "50L"},
        {GroupPanning, 7, "7R"},         {GroupVolume, 0, "-inf dB"},  {GroupVolume, 80, "0.0 dB"},
        {GroupVolume, 79, "-0.5 dB"},    {GroupVolume, 1, "-39.5 dB"}, {GroupVolume, 100, "10.0 dB"},
        {GroupVolume, 500, "10.0 dB"},   {GroupSynFreq, -4, "60 Hz"},  // held to the range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.group, c.setting), c.text);
    }
}

TEST(ParameterTexts, HandTypedFormsAreUnderstoodAndNonsenseIsRefused)
{
    const struct {
        int32_t group;
        const char* text;
        int32_t setting;  // -999: refused
    } cases[] = {
        {GroupActive, " on ", 1},      {GroupActive, "0", 0},           {GroupActive, "maybe", -999},
        {GroupSynFreq, "1000", 101},   {GroupSynFreq, "1 kHz", 101},    {GroupSynFreq, "1.007kHz", 101},
        {GroupSynFreq, "5", 0},        {GroupSynFreq, "99999 Hz", 200}, {GroupSynFreq, "Hz", -999},
        {GroupSynFreq, "12 dB", -999}, {GroupPanning, "L25", -25},      {GroupPanning, "25 r", 25},
        {GroupPanning, "-7", -7},      {GroupPanning, "center", 0},     {GroupPanning, "300", 50},
        {GroupPanning, "-5L", -999},   {GroupVolume, "-oo", 0},         {GroupVolume, "-3", 74},
        {GroupVolume, "+2.5 dB", 85},  {GroupVolume, "-100 dB", 1},     {GroupVolume, "1,5", -999},
        {GroupVolume, "", -999},       {GroupVolume, "1e3", -999},
    };
    for (const auto& c : cases) {
        int32_t setting = -999;
        const bool parsed = parseSetting(c.group, c.text, setting);
        EXPECT_EQ(parsed, c.setting != -999) << "'" << c.text << "'";
        EXPECT_EQ(setting, c.setting) << "'" << c.text << "'";
    }
    int32_t untouched = 42;
    EXPECT_FALSE(parseSetting(GroupVolume, nullptr, untouched));
    EXPECT_FALSE(parseSetting(7, "1", untouched));
    EXPECT_EQ(untouched, 42);
}

TEST(ParameterTexts, NormalisedValuesRoundTripAndHoldToTheRange)
{
    for (int32_t group = 0; group < kGroupCount; ++group) {
        const ParameterGroupInfo& info = groupInfo(group);
        for (int32_t s = info.minSetting; s <= info.maxSetting; ++s) {
            ASSERT_EQ(settingFromNormalized(group, normalizedFromSetting(group, s)), s) << info.name;
        }
        EXPECT_EQ(settingFromNormalized(group, -3.0), info.minSetting);
        EXPECT_EQ(settingFromNormalized(group, 7.0), info.maxSetting);
        EXPECT_EQ(settingFromNormalized(group, std::nan("")), info.minSetting);
    }
}

TEST(ParameterTexts, TitlesNameTheBandAndNoTextOverrunsItsBuffer)
{
    char title[32];
    parameterTitle(parameterIndex(GroupVolume, 2), title, sizeof(title));
    EXPECT_STREQ(title, "Band 3 Volume");
    parameterTitle(parameterIndex(GroupSynFreq, 23), title, sizeof(title));
    EXPECT_STREQ(title, "Band 24 Synthesis Frequency");
    parameterTitle(kNumParams, title, sizeof(title));
    EXPECT_STREQ(title, "");

    char small[6 + 4];
    std::memset(small, '#', sizeof(small));
    parameterTitle(parameterIndex(GroupAnaFreq, 9), small, 6);
    EXPECT_STREQ(small, "Band ");
    formatSetting(GroupVolume, 1, small, 6);
    EXPECT_STREQ(small, "-39.5");
    for (size_t i = 6; i < sizeof(small); ++i) {
        EXPECT_EQ(small[i], '#');
    }
}

TEST(ParameterTexts, DefaultsAreTheDesignsSpreadOfBands)
{
    EXPECT_EQ(defaultSetting(parameterIndex(GroupActive, 23)), 1);
    EXPECT_EQ(defaultSetting(parameterIndex(GroupSynFreq, 0)), 8);
    EXPECT_EQ(defaultSetting(parameterIndex(GroupAnaFreq, 23)), 192);
    EXPECT_EQ(defaultSetting(parameterIndex(GroupPanning, 5)), 0);
    EXPECT_EQ(defaultSetting(parameterIndex(GroupVolume, 5)), 80);
}

}  // namespace
