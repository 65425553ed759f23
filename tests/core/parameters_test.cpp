// The 120 parameters: conversions in both directions, the defaults, names and
// display texts within the interface's limits, the program name, and host
// values and indices outside the ranges.
#include "tests/core/PluginFixture.h"
#include "tests/core/TestSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;
using core::parameterIndex;

struct GroupRange {
    int group, low, high;
};
constexpr GroupRange kRanges[] = {{GroupActive, 0, 1},
                                  {GroupSynFreq, 0, 200},
                                  {GroupAnaFreq, 0, 200},
                                  {GroupPanning, -50, 50},
                                  {GroupVolume, 0, 100}};

TEST(Parameters, EverySettingSurvivesTheRoundTripThroughItsHostValue)
{
    vst::VocoderPlugin plugin(nullptr);
    for (const GroupRange& r : kRanges) {
        for (int setting = r.low; setting <= r.high; ++setting) {
            const int index = parameterIndex(r.group, 13);
            plugin.setParameter(index, core::valueFromSetting(r.group, setting));
            const float value = plugin.getParameter(index);
            plugin.setParameter(index, value);
            EXPECT_EQ(plugin.bandSettings().get(r.group, 13), setting) << "group " << r.group;
            EXPECT_EQ(plugin.getParameter(index), value);
        }
    }
}

struct Conversion {
    int group;
    float value;
    int setting;
};

TEST(Parameters, HostValuesBecomeSettingsByTheConversionRules)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Conversion cases[] = {
        {GroupActive, 0.5f, 0},  // strictly above a half switches on
        {GroupActive, 0.50001f, 1},
        {GroupSynFreq, 1.0f, 200},
        {GroupSynFreq, 0.0f, 0},
        {GroupSynFreq, 0.0024f, 0},
        {GroupSynFreq, 0.0026f, 1},  // rounded to the nearest index
        {GroupPanning, 0.5f, 0},
        {GroupVolume, 0.8f, 80},
        // Outside 0..1 and NaN: held within the setting's range, NaN as 0.
        {GroupSynFreq, 2.0f, 200},
        {GroupAnaFreq, -1.0f, 0},
        {GroupAnaFreq, nan, 0},
        {GroupSynFreq, inf, 200},
        {GroupSynFreq, -inf, 0},
        {GroupPanning, 7.0f, 50},
        {GroupPanning, -3.0f, -50},
        {GroupPanning, nan, -50},
        {GroupVolume, 1e30f, 100},
        {GroupVolume, -1e30f, 0},
        {GroupActive, nan, 0},
    };
    for (const Conversion& c : cases) {
        vst::VocoderPlugin plugin(nullptr);
        plugin.setParameter(parameterIndex(c.group, 3), c.value);
        EXPECT_EQ(plugin.bandSettings().get(c.group, 3), c.setting) << "group " << c.group << " value " << c.value;
        const float read = plugin.getParameter(parameterIndex(c.group, 3));
        EXPECT_GE(read, 0.0f);
        EXPECT_LE(read, 1.0f);
    }
}

TEST(Parameters, DefaultsAfterConstruction)
{
    vst::VocoderPlugin plugin(nullptr);
    for (int b = 0; b < 24; ++b) {
        const core::BandSettings& s = plugin.bandSettings();
        EXPECT_EQ(s.active[b].load(), 1);
        EXPECT_EQ(s.anaIndex[b].load(), 8 + 8 * b);
        EXPECT_EQ(s.synIndex[b].load(), 8 + 8 * b);
        EXPECT_EQ(s.pan[b].load(), 0);
        EXPECT_EQ(s.volume[b].load(), 80);
    }
    EXPECT_EQ(plugin.signalState().envAttack, 0.01f);
    EXPECT_EQ(plugin.signalState().envRelease, 0.999f);
    EXPECT_EQ(std::bit_cast<uint32_t>(plugin.signalState().envAttack), 0x3C23D70Au);
    EXPECT_EQ(std::bit_cast<uint32_t>(plugin.signalState().envRelease), 0x3F7FBE77u);
    EXPECT_EQ(plugin.signalState().gainLeft[7], 0.5f);
    EXPECT_EQ(plugin.signalState().gainRight[7], 0.5f);
}

// A buffer of exactly the interface's size followed by guard bytes.
template <size_t N>
struct Guarded {
    char bytes[N + 8];
    Guarded() { std::memset(bytes, '#', sizeof(bytes)); }
    char* text() { return bytes; }
    bool guardIntact() const
    {
        for (size_t i = N; i < sizeof(bytes); ++i) {
            if (bytes[i] != '#') {
                return false;
            }
        }
        return true;
    }
};

TEST(Parameters, NamesDisplaysAndLabelsFitTheirBuffers)
{
    vst::VocoderPlugin plugin(nullptr);
    plugin.setParameter(parameterIndex(GroupPanning, 2), 0.0f);
    const struct {
        int index;
        const char* name;
        const char* display;
    } cases[] = {
        {0, "active", "      1"},   {24, "SynFreq", "      8"}, {47, "SynFreq", "    192"},
        {48, "AnaFreq", "      8"}, {74, "Panning", "    -50"}, {96, "Volume", "     80"},
    };
    for (const auto& c : cases) {
        Guarded<8> name, display, label;
        plugin.getParameterName(c.index, name.text());
        plugin.getParameterDisplay(c.index, display.text());
        plugin.getParameterLabel(c.index, label.text());
        EXPECT_STREQ(name.text(), c.name);
        EXPECT_STREQ(display.text(), c.display);
        EXPECT_STREQ(label.text(), "");
        EXPECT_TRUE(name.guardIntact() && display.guardIntact() && label.guardIntact()) << c.index;
    }
}

TEST(Parameters, IndicesOutsideTheSpaceTouchNothing)
{
    vst::VocoderPlugin plugin(nullptr);
    for (const int index : {-1, 120, 121, INT_MIN, INT_MAX}) {
        plugin.setParameter(index, 0.0f);
        EXPECT_EQ(plugin.getParameter(index), 0.0f);
        char text[8] = "keep";
        plugin.getParameterName(index, text);
        EXPECT_STREQ(text, "keep");
        plugin.getParameterDisplay(index, text);
        EXPECT_STREQ(text, "keep");
    }
    for (int b = 0; b < 24; ++b) {
        EXPECT_EQ(plugin.bandSettings().active[b].load(), 1);
        EXPECT_EQ(plugin.bandSettings().volume[b].load(), 80);
    }
}

TEST(Parameters, ProgramNameKeepsThirtyNineCharactersAndHandsOutTwentyThree)
{
    vst::VocoderPlugin plugin(nullptr);
    Guarded<24> out;
    plugin.getProgramName(out.text());
    EXPECT_STREQ(out.text(), "Default");

    std::string longName(300, 'x');
    longName[0] = 'A';
    plugin.setProgramName(longName.data());
    Guarded<24> cut;
    plugin.getProgramName(cut.text());
    EXPECT_EQ(std::string(cut.text()), longName.substr(0, 23));
    EXPECT_TRUE(cut.guardIntact());

    char name[] = "Robot choir";
    plugin.setProgramName(name);
    Guarded<24> back;
    plugin.getProgramName(back.text());
    EXPECT_STREQ(back.text(), "Robot choir");
}

TEST(Parameters, SwitchingOnClearsOnlyABandThatWasOff)
{
    testing_support::PluginDriver plugin;
    const std::vector<float> voice = testsignals::voiceLike(2048, 44100.0f);
    const std::vector<float> synth = testsignals::saw(2048, 44100.0f, 220.0);
    testing_support::Stereo out{std::vector<float>(2048), std::vector<float>(2048)};
    plugin.run(voice, synth, out, 0, 2048, false);

    const auto envelopeOf = [&](int band) { return plugin->signalState().envelope[band].env; };
    const float before = envelopeOf(4);
    ASSERT_GT(before, 0.0f);
    plugin.set(GroupActive, 4, 1);  // on again: nothing cleared
    plugin->applyPendingChanges();
    EXPECT_EQ(envelopeOf(4), before);
    plugin.set(GroupActive, 4, 0);  // off keeps the state frozen
    plugin->applyPendingChanges();
    EXPECT_EQ(envelopeOf(4), before);
    plugin.set(GroupActive, 4, 1);  // off then on clears
    plugin->applyPendingChanges();
    EXPECT_EQ(envelopeOf(4), 0.0f);
    EXPECT_EQ(plugin->signalState().anaState[4].upperY1, 0.0f);
    EXPECT_EQ(plugin->signalState().synState[4].lowerY2, 0.0f);
    EXPECT_GT(envelopeOf(5), 0.0f);
}

}  // namespace
