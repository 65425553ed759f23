// --list-params shows the module's 120 parameters as the module names and
// displays them, and a readable --set lands on the index and setting it names.
#include "tests/tools/RenderFixture.h"

#include <sstream>

namespace rendertest {
namespace {

struct Row {
    int index = -1;
    std::string name;
    int band = 0;
    double value = 0.0;
    std::string display;
};

std::vector<Row> parseRows(const std::string& text)
{
    std::vector<Row> rows;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Row row;
        fields >> row.index >> row.name >> row.band >> row.value >> row.display;
        rows.push_back(row);
    }
    return rows;
}

class ListParams : public RenderTest {
protected:
    std::vector<Row> list(std::vector<std::string> sets = {})
    {
        std::vector<std::string> arguments = {"--list-params", "--module", builtTools().module};
        for (const std::string& set : sets) {
            arguments.insert(arguments.end(), {"--set", set});
        }
        const RunResult result = run(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return parseRows(result.out);
    }
};

TEST_F(ListParams, HundredTwentyRowsWithTheDefaults)
{
    const char* names[] = {"active", "SynFreq", "AnaFreq", "Panning", "Volume"};
    const std::vector<Row> rows = list();
    ASSERT_EQ(rows.size(), 120u);
    for (int index = 0; index < 120; ++index) {
        const Row& row = rows[static_cast<std::size_t>(index)];
        const int group = index / 24;
        const int band = index % 24;
        SCOPED_TRACE(index);
        EXPECT_EQ(row.index, index);
        EXPECT_EQ(row.name, names[group]);
        EXPECT_EQ(row.band, band + 1);
        // Every band on, both frequencies at grid index 8 + 8 * band, centred, 0 dB.
        const int setting[] = {1, 8 + 8 * band, 8 + 8 * band, 0, 80};
        EXPECT_EQ(row.display, std::to_string(setting[group]));
    }
}

TEST_F(ListParams, ReadableSettingsLandOnTheirParameter)
{
    struct Case {
        const char* set;
        int index;
        const char* display;
        double value;
    };
    const Case cases[] = {
        {"Volume:4=70", 99, "70", 0.70},     {"Panning:1=-50", 72, "-50", 0.0},
        {"SynFreq:2=120", 25, "120", 0.6},   {"AnaFreq:3=100", 50, "100", 0.5},
        {"active:24=0", 23, "0", 0.0},       {"Volume:1=0", 96, "0", 0.0},
        {"Volume:24=100", 119, "100", 1.0},  {"Panning:24=50", 95, "50", 1.0},
        {"Panning:12=1", 83, "1", 0.51},     {"SynFreq:1=200", 24, "200", 1.0},
        {"AnaFreq:1=0", 48, "0", 0.0},       {"SynFreq:7=1", 30, "1", 0.005},
        {"AnaFreq:9=199", 56, "199", 0.995}, {"97=0.7", 97, "70", 0.7},
        {"60=0.5", 60, "100", 0.5},          {"0=0.5", 0, "0", 0.0},
    };
    std::vector<std::string> sets;
    for (const Case& c : cases) {
        sets.push_back(c.set);
    }
    const std::vector<Row> rows = list(sets);
    ASSERT_EQ(rows.size(), 120u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const Row& row = rows[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(row.display, c.display);
        EXPECT_NEAR(row.value, c.value, 1e-6);
    }
    // A set changes its own parameter and no other.
    EXPECT_EQ(rows[98].display, "80");
    EXPECT_EQ(rows[73].display, "0");
}

TEST_F(ListParams, AllValuesOfAGroupRoundTrip)
{
    // Every setting of every group, given readably, reads back as itself.
    struct Group {
        const char* name;
        int lowest, highest, firstIndex;
    };
    const Group groups[] = {{"active", 0, 1, 0},
                            {"SynFreq", 0, 200, 24},
                            {"AnaFreq", 0, 200, 48},
                            {"Panning", -50, 50, 72},
                            {"Volume", 0, 100, 96}};
    for (const Group& g : groups) {
        for (int first = g.lowest; first <= g.highest; first += 24) {
            std::vector<std::string> sets;
            for (int band = 1; band <= 24 && first + band - 1 <= g.highest; ++band) {
                sets.push_back(std::string(g.name) + ":" + std::to_string(band) + "=" +
                               std::to_string(first + band - 1));
            }
            const std::vector<Row> rows = list(sets);
            ASSERT_EQ(rows.size(), 120u);
            for (std::size_t b = 0; b < sets.size(); ++b) {
                EXPECT_EQ(rows[static_cast<std::size_t>(g.firstIndex) + b].display,
                          std::to_string(first + static_cast<int>(b)))
                    << sets[b];
            }
        }
    }
}

}  // namespace
}  // namespace rendertest
