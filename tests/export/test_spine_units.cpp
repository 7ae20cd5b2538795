// The driver's small pieces on their own: removing the host's format commands from a name,
// the statistics totals and percentage, and the report dialog's items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_score.h"
#include "export/statistics_report.h"
#include "format/vocabulary.h"
#include "tests/export/writer_fixture.h"

namespace {

// The count is an upper limit, not a demand. With a count of 3, "^size(12)Viola (2)" loses its one
// command and keeps "(2)", which is not a command although it ends in a bracket.
TEST(StripFormatCommands, KeepsTheTextAfterTheCommands) {
    struct Case {
        int count;
        const char* text;
        const char* stripped;
    };
    const Case kCases[] = {
        {3, "^fontTxt(Times New Roman,4096)^size(12)^nfx(0)Flute", "Flute"},
        {4, "^fontTxt(Arial,8192)^size(12)^absolute(0)^nfx(0)Oboe", "Oboe"},
        {3, "^fontTxt(A,1)^size(12)^nfx(0)Violin (solo)", "Violin (solo)"},
        // Fewer ")" than commands: only the commands that are there go.
        {3, "Violin (solo)", "Violin (solo)"},
        {3, "^size(12)Viola (2)", "Viola (2)"},
        {3, "^font(1)^size(12)Cello", "Cello"},
        {3, "^font(1)^size(12)^nfx(0)", ""},    // the last ")" is the text's last character
        {3, "^size(12", "^size(12"},            // an unclosed command is text
        {3, "^ size(1)Bass", "^ size(1)Bass"},  // not a command word
        {3, "", ""},
        {3, ")))", ")))"},  // the last character is not scanned
    };
    for (const Case& c : kCases) {
        // StripFormatCommands edits the text in place, so each literal is first copied into a
        // writable array. The array must stay longer than the longest case, or snprintf would cut
        // the input.
        char text[100];
        snprintf(text, sizeof(text), "%s", c.text);
        StripFormatCommands(c.count, text);
        EXPECT_STREQ(text, c.stripped) << c.text;
    }
}

TEST(Vocabulary, KeyNamesGiveCountAndMode) {
    struct Case {
        const char* name;
        bool known;
        int count;
        bool minor;
    };
    // The count is signed, sharps positive and flats negative: SOLdm gives 5 and DObM gives -7.
    // The whole name must match, case included, so "dom" and "DOM " with its trailing space are
    // both unknown.
    const Case kCases[] = {
        {"DOM", true, 0, false},   {"LAm", true, 0, true},  {"SOLdm", true, 5, true},
        {"DObM", true, -7, false}, {"LAdm", true, 7, true}, {"dom", false, 0, false},
        {"DOM ", false, 0, false}, {"", false, 0, false},
    };
    for (const Case& c : kCases) {
        // 99 is no possible key count, so a lookup that reports success without storing one fails
        // even for DOM, whose count is 0.
        int count = 99;
        bool minor = false;
        EXPECT_EQ(zorve::FindKeyName(c.name, &count, &minor), c.known) << c.name;
        if (!c.known) continue;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(minor, c.minor) << c.name;
    }
    EXPECT_FALSE(zorve::FindKeyName(nullptr, nullptr, nullptr));
    // The result must equal the constant that belongs to the name, so a table and its constants
    // have to change together. A name that is not in the table gives -1.
    EXPECT_EQ(zorve::FindName(zorve::kClefNames, "TAB"), zorve::kClefTab);
    EXPECT_EQ(zorve::FindName(zorve::kClefNames, "Treble"), -1);
    EXPECT_EQ(zorve::FindName(zorve::kBarlineTypes, "INVISIBLE"), zorve::kBarInvisible);
}

TEST(StatisticsTotals, SumsAndPercentage) {
    struct Case {
        std::vector<int32_t> found;  // rows 0, 1, ...
        std::vector<int32_t> saved;
        int32_t total, savedTotal, percentage;
    };
    // The percentage is 100 minus the truncated share of what was lost, so the saved share is
    // rounded up: 5 of 7 loses 28.57, cut to 28, and gives 72 rather than 71. With nothing found
    // there is no total to divide by.
    const Case kCases[] = {
        {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1},
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1},
         7,
         7,
         100},
        {{7}, {5}, 7, 5, 72},  // 100 - trunc(28.57)
        {{3}, {0}, 3, 0, 0},
        {{3}, {2}, 3, 2, 67},  // 100 - trunc(33.3)
        {{}, {}, 0, 0, 100},   // nothing found, nothing lost
        {{0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}, {}, 10, 0, 0},
    };
    for (const Case& c : kCases) {
        // The braces zero the counters, so rows past the end of a short list count as 0.
        ExportStatistics stats{};
        for (size_t r = 0; r < c.found.size(); ++r) stats.counters[r] = c.found[r];
        for (size_t r = 0; r < c.saved.size(); ++r) stats.counters[kStatRows + r] = c.saved[r];
        ComputeTotals(&stats);
        EXPECT_EQ(stats.counters[kStatTotal], c.total);
        EXPECT_EQ(stats.counters[kStatSavedTotal], c.savedTotal);
        EXPECT_EQ(stats.counters[kStatPercentage], c.percentage) << c.total << "/" << c.savedTotal;
    }
}

class ReportDialogTest : public writertest::WriterFixture {};

TEST_F(ReportDialogTest, EveryCounterReachesItsItem) {
    // Distinct values make swapped items show. The totals are stored values too, and the report
    // shows them without adding up the rows, so ComputeTotals has to run before it.
    for (int i = 0; i < kStatCounters; ++i) stats.counters[i] = 1000 + i;
    ShowStatisticsReport(context, &stats);
    const auto& reports = zhost::CurrentSession().reports;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].dialogId, 20128);
    EXPECT_EQ(reports[0].title, "ZORVE Format Statistic Report");
    // Rows 0 to 19 fill items from 3 (found) and from 103 (saved): row 5 puts 1005 in item 8 and
    // 1027 in item 108. Rows 20 and 21 jump to 43 and 44, and to 143 and 144. Comparing whole maps
    // also catches an unexpected item.
    std::map<int, int32_t> expected;
    for (int r = 0; r < 20; ++r) {
        expected[3 + r] = 1000 + r;
        expected[103 + r] = 1000 + kStatRows + r;
    }
    expected[43] = 1020;
    expected[44] = 1021;
    expected[143] = 1000 + kStatRows + 20;
    expected[144] = 1000 + kStatRows + 21;
    expected[45] = 1044;
    expected[46] = 1045;
    expected[47] = 1046;
    EXPECT_EQ(reports[0].numbers, expected);
    // The labels stand beside their numbers.
    EXPECT_NE(reports[0].text.find("Measure: 1000 1022"), std::string::npos) << reports[0].text;
    EXPECT_NE(reports[0].text.find("Staff Systems 1020 1042"), std::string::npos);
    EXPECT_NE(reports[0].text.find("Smart Shapes: 1021 1043"), std::string::npos);
}

}  // namespace
