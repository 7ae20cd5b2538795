// The exporter's output module: host text escaped and converted for XML, and write
// failures remembered so that a file that could not be written never counts as written.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "export/export_state.h"
#include "export/export_output.h"
#include "tests/support/test_support.h"

namespace {

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOutputFailures();
        gExport.score = fopen(dir.file("part.szf").c_str(), "w+");
        ASSERT_NE(gExport.score, nullptr);
    }
    void TearDown() override {
        CloseChecked(gExport.score);
        gExport.score = nullptr;
        gExport.log = nullptr;
        ResetOutputFailures();
    }
    std::string Written() {
        EXPECT_TRUE(CloseChecked(gExport.score));
        gExport.score = nullptr;
        return testsupport::ReadFile(dir.file("part.szf"));
    }
    testsupport::TempDir dir;
};

TEST_F(OutputTest, HostTextIsEscapedAndConvertedToUtf8) {
    struct Case {
        const char* host;  // Windows-1252
        const char* xml;   // UTF-8
    };
    const Case kCases[] = {
        {"Fl\xFBte", "Fl\xC3\xBBte"},
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},
        {"\x81\x8D", "??"},  // bytes the code page leaves undefined
        {"a&b<c>d\"e'", "a&amp;b&lt;c&gt;d&quot;e'"},
        {"tab\tbell\x07", "tab\tbell?"},
        {"", ""},
    };
    for (const Case& c : kCases) ScoreEscapedText(c.host);
    std::string expected;
    for (const Case& c : kCases) expected += c.xml;
    EXPECT_EQ(Written(), expected);
}

TEST_F(OutputTest, LongTextCrossesTheBufferWhole) {
    std::string host(1500, '&');
    host += "\xE9";
    ScoreEscapedText(host.c_str());
    std::string expected;
    for (int i = 0; i < 1500; ++i) expected += "&amp;";
    EXPECT_EQ(Written(), expected + "\xC3\xA9");
}

TEST_F(OutputTest, FailedWritesAreRemembered) {
    ScoreText("fine");
    EXPECT_FALSE(ScoreOutputFailed());
    fclose(gExport.score);
    gExport.score = nullptr;
    // A stream that cannot be written: every kind of write fails, and the close says so.
    const std::function<void()> kWrites[] = {
        [] { ScoreText("text"); }, [] { ScorePrintf("<measure ID=\"%d\">", 1); },
        [] { ScoreEscapedText("a&b"); }, [] { ScorePrintf("%5d", 1); },  // through the C library
    };
    for (const auto& write : kWrites) {
        ResetOutputFailures();
        gExport.score = fopen(dir.file("part.szf").c_str(), "r");
        ASSERT_NE(gExport.score, nullptr);
        write();
        EXPECT_FALSE(CloseChecked(gExport.score));
        gExport.score = nullptr;
    }
    // Writing with no file open is a failure too, and closing nothing is not.
    ResetOutputFailures();
    ScoreText("lost");
    EXPECT_TRUE(ScoreOutputFailed());
    EXPECT_TRUE(CloseChecked(nullptr));
}

TEST_F(OutputTest, ScoreAndLogKeepTheirOrderAcrossBufferFills) {
    gExport.log = fopen(dir.file("staff.log").c_str(), "w+");
    ASSERT_NE(gExport.log, nullptr);
    std::string score, log;
    std::string longText(70000, 'x');  // longer than a buffer: written around it
    for (int i = 0; i < 20000; ++i) {
        ScorePrintf("<note ID=\"%d\">", i);
        score += "<note ID=\"" + std::to_string(i) + "\">";
        LogPrintf("Figure %d\n", i);
        log += "Figure " + std::to_string(i) + "\n";
        if (i % 5000 == 0) {
            ScoreText(longText.c_str());
            score += longText;
            ScorePrintf("%8d|", i);  // a format the plain formatter hands back
            char wide[16];
            snprintf(wide, sizeof wide, "%8d|", i);
            score += wide;
        }
    }
    EXPECT_FALSE(ScoreOutputFailed());
    EXPECT_TRUE(CloseChecked(gExport.log));
    gExport.log = nullptr;
    EXPECT_EQ(testsupport::ReadFile(dir.file("staff.log")), log);
    EXPECT_EQ(Written(), score);
}

}  // namespace
