// The control bridge: what each control's report does to the parameters and
// what the host is told, the collective actions at their limits, the band-count
// reset, and the status line's texts.
#include "editor/EditorLayout.h"
#include "dsp/FrequencyGrid.h"
#include "editor/EditorView.h"
#include "editor/StatusLine.h"
#include "formats/vst2/VocoderPlugin.h"
#include "gui/widgets/TextLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using core::GroupActive;
using core::GroupAnaFreq;
using core::GroupPanning;
using core::GroupSynFreq;
using core::GroupVolume;

struct Automation {
    int32_t index;
    float value;
};
std::vector<Automation> told;

intptr_t VST_CALL recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt)
{
    if (opcode == vst::audioMasterAutomate) {
        told.push_back({index, opt});
    }
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

class Bridge : public ::testing::Test {
protected:
    void SetUp() override { told.clear(); }
    int32_t setting(int group, int band) const { return plugin.bandSettings().get(group, band); }
    void set(int group, int band, int value)
    {
        plugin.setParameter(core::parameterIndex(group, band), core::valueFromSetting(group, value));
    }
    // What the status line shows at the window's next paint.
    std::string status() const
    {
        plugin.editorView().syncWithController();
        return plugin.statusLineWidget()->getText();
    }

    vst::VocoderPlugin plugin{recordingHost};
};

TEST_F(Bridge, EachBandControlWritesItsParameterAndTellsTheHost)
{
    const struct {
        int32_t id, value, index, setting;
    } cases[] = {
        {5, 0, 5, 0},  // LED of band 5 off
        {editor::bandControlId(GroupSynFreq, 2), 120, 26, 120},
        {editor::bandControlId(GroupAnaFreq, 23), 0, 71, 0},
        {editor::bandControlId(GroupPanning, 3), 17, 75, 17},
        {editor::bandControlId(GroupVolume, 23), 100, 119, 100},
    };
    for (const auto& c : cases) {
        told.clear();
        plugin.valueChanged(c.id, c.value);
        ASSERT_EQ(told.size(), 1u) << "id " << c.id;
        EXPECT_EQ(told[0].index, c.index);
        EXPECT_EQ(told[0].value, plugin.getParameter(c.index));
        EXPECT_EQ(plugin.bandSettings().get(c.index / 24, c.index % 24), c.setting);
    }
}

TEST_F(Bridge, IdsThatNameNoControlChangeNothing)
{
    for (const int32_t id : {24, 31, 56, 63, 88, 120, 127, 152, 159, 164, 200, 4096, -1, -32}) {
        plugin.valueChanged(id, 1);
    }
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(setting(GroupVolume, 0), 80);
}

TEST_F(Bridge, ShiftMovesActiveBandsAndStopsAtTheGridEnds)
{
    set(GroupSynFreq, 0, 200);
    set(GroupSynFreq, 1, 0);
    set(GroupActive, 2, 0);
    told.clear();
    plugin.valueChanged(editor::kShiftId, 1);
    EXPECT_EQ(setting(GroupSynFreq, 0), 200);
    EXPECT_EQ(setting(GroupSynFreq, 1), 1);
    EXPECT_EQ(setting(GroupSynFreq, 2), 24);  // switched off: untouched
    EXPECT_EQ(setting(GroupSynFreq, 3), 33);
    EXPECT_EQ(setting(GroupAnaFreq, 3), 32);
    EXPECT_EQ(told.size(), 22u);
    plugin.valueChanged(editor::kShiftId, -1);
    plugin.valueChanged(editor::kShiftId, -1);
    EXPECT_EQ(setting(GroupSynFreq, 1), 0);
    plugin.valueChanged(editor::kShiftId, 0);  // release
    EXPECT_EQ(setting(GroupSynFreq, 1), 0);
}

TEST_F(Bridge, SpreadWidensToTheEdgesAndNarrowsOnlyOwnSides)
{
    plugin.valueChanged(editor::kSpreadId, 1);
    EXPECT_EQ(setting(GroupPanning, 1), -3);
    EXPECT_EQ(setting(GroupPanning, 0), 3);
    for (int press = 1; press < 17; ++press) {
        plugin.valueChanged(editor::kSpreadId, 1);
    }
    EXPECT_EQ(setting(GroupPanning, 1), -50);
    EXPECT_EQ(setting(GroupPanning, 22), 50);
    told.clear();
    plugin.valueChanged(editor::kSpreadId, 1);
    EXPECT_TRUE(told.empty());

    set(GroupPanning, 0, 2);
    set(GroupPanning, 2, -10);
    set(GroupPanning, 1, -10);
    plugin.valueChanged(editor::kSpreadId, -1);
    EXPECT_EQ(setting(GroupPanning, 0), 0);
    EXPECT_EQ(setting(GroupPanning, 2), -10);
    EXPECT_EQ(setting(GroupPanning, 1), -7);
}

TEST_F(Bridge, GainStepsEveryVolumeWithinItsRange)
{
    set(GroupVolume, 0, 100);
    set(GroupVolume, 1, 0);
    set(GroupVolume, 2, 1);
    plugin.valueChanged(editor::kGainId, 1);
    EXPECT_EQ(setting(GroupVolume, 0), 100);
    EXPECT_EQ(setting(GroupVolume, 1), 1);
    EXPECT_EQ(setting(GroupVolume, 3), 81);
    plugin.valueChanged(editor::kGainId, -1);
    plugin.valueChanged(editor::kGainId, -1);
    EXPECT_EQ(setting(GroupVolume, 1), 0);
    EXPECT_EQ(setting(GroupVolume, 2), 0);
}

TEST_F(Bridge, GainDownFromOneSilencesTheBandAndSaysSo)
{
    for (int b = 0; b < 24; ++b) {
        set(GroupVolume, b, b == 5 ? 1 : 0);
    }
    told.clear();
    plugin.valueChanged(editor::kGainId, -1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(setting(GroupVolume, 5), 0);
    EXPECT_EQ(status(), "Band  6 | SynFreq   229Hz | AnaFreq   229Hz | Pan Ctr | Gain  -oo dB");
}

TEST_F(Bridge, ResetToSixteenBandsSpreadsThemAndSwitchesTheRestOff)
{
    set(GroupPanning, 4, 30);
    set(GroupVolume, 4, 10);
    set(GroupVolume, 20, 10);
    told.clear();
    plugin.valueChanged(editor::kBandCountId, 0);  // the first cell: 16 bands
    for (int b = 0; b < 16; ++b) {
        EXPECT_EQ(setting(GroupActive, b), 1);
        EXPECT_EQ(setting(GroupAnaFreq, b), 10 + 12 * b);
        EXPECT_EQ(setting(GroupSynFreq, b), 10 + 12 * b);
        EXPECT_EQ(setting(GroupPanning, b), 0);
        EXPECT_EQ(setting(GroupVolume, b), 80);
    }
    for (int b = 16; b < 24; ++b) {
        EXPECT_EQ(setting(GroupActive, b), 0);
    }
    EXPECT_EQ(setting(GroupVolume, 20), 10);  // a band switched off keeps its settings
    ASSERT_EQ(told.size(), 16u * 5 + 8);
    const int32_t firstBand[] = {0, 48, 24, 72, 96};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(told[size_t(k)].index, firstBand[k]);
    }
    EXPECT_EQ(told.back().index, 23);
    EXPECT_EQ(status(), "");

    plugin.valueChanged(editor::kBandCountId, 8);  // 24 bands: the defaults' frequencies
    for (int b = 0; b < 24; ++b) {
        EXPECT_EQ(setting(GroupAnaFreq, b), 8 + 8 * b);
        EXPECT_EQ(setting(GroupActive, b), 1);
    }
    told.clear();
    plugin.valueChanged(editor::kBandCountId, 9);  // no such cell
    EXPECT_TRUE(told.empty());
}

TEST(StatusLine, TextsForTheSettings)
{
    const struct {
        editor::BandView view;
        const char* text;
    } cases[] = {
        {{0, 8, 8, 0, 80}, "Band  1 | SynFreq    75Hz | AnaFreq    75Hz | Pan Ctr | Gain   0.0dB"},
        {{11, 200, 0, 12, 100}, "Band 12 | SynFreq 16000Hz | AnaFreq    60Hz | Pan 12R | Gain  10.0dB"},
        {{23, 100, 100, -50, 0}, "Band 24 | SynFreq   979Hz | AnaFreq   979Hz | Pan 50L | Gain  -oo dB"},
        {{2, 1, 5, 3, 1}, "Band  3 | SynFreq    61Hz | AnaFreq    68Hz | Pan  3R | Gain -39.5dB"},
    };
    for (const auto& c : cases) {
        char line[editor::kStatusBufferSize];
        editor::formatStatusLine(c.view, line, sizeof(line));
        EXPECT_STREQ(line, c.text);
    }
}

TEST(StatusLine, EveryPanAndVolumeReadsAsTheFormattedPrintWould)
{
    for (int pan = -50; pan <= 50; ++pan) {
        for (int volume = 0; volume <= 100; ++volume) {
            char expectedPan[8], expectedGain[16], expected[editor::kStatusBufferSize];
            if (pan == 0) {
                std::snprintf(expectedPan, sizeof(expectedPan), "Ctr");
            } else {
                std::snprintf(expectedPan, sizeof(expectedPan), "%2i%c", pan > 0 ? pan : -pan, pan > 0 ? 'R' : 'L');
            }
            if (volume == 0) {
                std::snprintf(expectedGain, sizeof(expectedGain), " -oo ");
            } else {
                std::snprintf(expectedGain, sizeof(expectedGain), "%5.1f", (volume - 80) * 0.5);
            }
            const int band = (pan + 50 + volume) % 24;
            std::snprintf(expected, sizeof(expected), "Band %2i | SynFreq %5iHz | AnaFreq %5iHz | Pan %s | Gain %sdB",
                          band + 1, dsp::gridHz[size_t(volume * 2)], dsp::gridHz[size_t(pan + 50)], expectedPan,
                          expectedGain);
            char line[editor::kStatusBufferSize];
            editor::formatStatusLine({band, volume * 2, pan + 50, pan, volume}, line, sizeof(line));
            ASSERT_STREQ(line, expected);
        }
    }
}

TEST(StatusLine, SettingsOutsideTheirRangesStayWithinTheBuffer)
{
    char line[editor::kStatusBufferSize + 8];
    std::memset(line, '#', sizeof(line));
    editor::formatStatusLine({2147483647 - 1, -2147483647, 2147483647, -2147483647 - 1, -2147483647}, line,
                             editor::kStatusBufferSize);
    for (size_t i = editor::kStatusBufferSize; i < sizeof(line); ++i) {
        EXPECT_EQ(line[i], '#');
    }
    // A short buffer gets the line's start, terminated, and nothing past it.
    std::memset(line, '#', sizeof(line));
    editor::formatStatusLine({0, 8, 8, 0, 80}, line, 10);
    EXPECT_STREQ(line, "Band  1 |");
    EXPECT_EQ(line[10], '#');
}

TEST_F(Bridge, EveryParameterChangeDescribesItsBand)
{
    set(GroupPanning, 6, -7);
    EXPECT_EQ(status(), "Band  7 | SynFreq   286Hz | AnaFreq   286Hz | Pan  7L | Gain   0.0dB");
    plugin.valueChanged(editor::bandControlId(GroupVolume, 0), 79);
    EXPECT_EQ(status(), "Band  1 | SynFreq    75Hz | AnaFreq    75Hz | Pan Ctr | Gain  -0.5dB");
}

}  // namespace
