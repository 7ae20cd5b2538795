// The driver's file scans: counting tags, reading a header's Filename values into the score
// document list, and the import directory of a path.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "import/header_scanner.h"
#include "import/import_driver.h"
#include "tests/import/test_driver_fixture.h"

using importtest::HeaderDocument;
using testsupport::ReadFile;
using testsupport::WriteFile;
using Texts = std::vector<std::string>;

// Both counts come from the same file, one scan per tag name, so a case also shows that looking
// for one name does not pick up the other.
struct TagCountCase {
    const char* label;
    std::string text;
    int scores;
    int measures;
};

TEST(CountTags, NameEndsAtBlankOrClosingBracketOnly) {
    // The name is 102,400 characters, several times the 16 KB block, so the scan has to carry its
    // state over whole blocks that hold no end of a name.
    const std::string longName(100 * 1024, 'x');
    // The two block cases are placed by arithmetic. After 16380 blanks "<mea" fills the block of
    // 16384 bytes and "sure>" opens the next. After 16376 blanks "<measure" ends exactly at 16384,
    // so the closing bracket that confirms the name is the first byte of the next block.
    const TagCountCase cases[] = {
        {"with attributes", "<score ID=\"1\"><measure ID=\"1\">", 1, 1},
        {"without attributes", "<score><measure>", 1, 1},
        {"line break after the name", "<score\nID=\"1\"><measure\tID=\"1\">", 0, 0},
        {"end and empty tags", "</score><score/><measure/></measure>", 0, 0},
        {"case matters", "<Score ID=\"1\"><MEASURE>", 0, 0},
        {"several", "<measure><x><measure ID=\"2\"><measure>", 0, 3},
        {"name at the end of the file", "<measure><score", 1, 1},
        {"100 KB name, then tags", "<" + longName + "><score ><measure>", 1, 1},
        {"cut name does not match", "<score" + longName + " ><measure>", 0, 1},
        {"no tags", "score measure", 0, 0},
        // Names read across the 16 KB blocks the file is read in.
        {"name across a block", std::string(16380, ' ') + "<measure><score>", 1, 1},
        {"end of a name ends a block", std::string(16376, ' ') + "<measure><score>", 1, 1},
    };
    testsupport::TempDir dir;
    for (const TagCountCase& c : cases) {
        std::string path = dir.file("tags.xml");
        WriteFile(path, c.text);
        EXPECT_EQ(CountTags(path.c_str(), "score"), c.scores) << c.label;
        EXPECT_EQ(CountTags(path.c_str(), "measure"), c.measures) << c.label;
    }
    // A file that cannot be opened counts as zero tags, the same result as a file without any.
    EXPECT_EQ(CountTags(dir.file("missing").c_str(), "score"), 0);
}

TEST(CountTags, CountSaturatesAt16Bits) {
    testsupport::TempDir dir;
    std::string text;
    // 40000 is past the 16-bit maximum of 32767. A count that wrapped would come back as 40000 -
    // 65536 = -25536.
    for (int i = 0; i < 40000; ++i) text += "<measure>";
    WriteFile(dir.file("many.xml"), text);
    EXPECT_EQ(CountTags(dir.file("many.xml").c_str(), "measure"), INT16_MAX);
}

struct DirectoryCase {
    const char* path;
    const char* directory;
};

TEST(DirectoryOf, UpToAndIncludingTheLastSeparator) {
    // Either slash counts, whichever comes last. A separator at index 0 gives an empty directory,
    // just like a path with no separator or an empty path.
    const DirectoryCase cases[] = {
        {"pkg/Main.zdf", "pkg/"},
        {"a/b/c.zdf", "a/b/"},
        {"a\\b\\c.zdf", "a\\b\\"},
        {"a/b\\c.zdf", "a/b\\"},
        {"Main.zdf", ""},
        {"/Main.zdf", ""},
        {"", ""},
    };
    for (const DirectoryCase& c : cases) {
        DirectoryOf(c.path);
        EXPECT_STREQ(gImport.run.importDirectory, c.directory) << c.path;
    }
    // The directory part is 301 characters, more than the buffer holds, so it is cut to the buffer
    // size less one for the terminator.
    std::string deep = std::string(300, 'd') + "/x.zdf";
    DirectoryOf(deep.c_str());
    EXPECT_EQ(strlen(gImport.run.importDirectory), (size_t)kImportDirSize - 1);
}

class HeaderNames : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The list is global and ReadText reads up to the first empty entry, so names left by an
        // earlier test would otherwise show up as results.
        memset(gImport.run.scoreDocuments, 0, sizeof gImport.run.scoreDocuments);
        gImport.run.reportLog = fopen(dir.file("report.log").c_str(), "w+");
    }
    void TearDown() override {
        // NoLogMeansNoLogLines closes the log itself and leaves null here, hence the check before
        // closing.
        if (gImport.run.reportLog) fclose(gImport.run.reportLog);
        gImport.run.reportLog = nullptr;
        HostFixture::TearDown();
    }
    // Reads a header naming `names` and returns the list it made.
    Texts Read(const std::vector<std::string>& names) { return ReadText(HeaderDocument(names)); }
    // The skipped files are shown after the scan because an alert such as "... and 2 more" needs
    // the final count.
    Texts ReadText(const std::string& text) {
        header = dir.file("p.zdf");
        WriteFile(header, text);
        ReadHeaderFileNames(header.c_str());
        ShowSkippedScoreFiles();
        Texts list;
        // A full list has no empty entry before the bound, so there the index check ends the loop.
        for (int i = 0; i < kImportListEntries && gImport.run.scoreDocuments[i][0] != '\0'; ++i)
            list.push_back(gImport.run.scoreDocuments[i]);
        return list;
    }
    std::string Entry(const std::string& name) const { return dir.path() + "/" + name; }
    Texts Alerts() const {
        Texts texts;
        for (const zhost::AlertShown& alert : zhost::CurrentSession().alerts)
            texts.push_back(alert.text);
        return texts;
    }
    std::string Log() {
        // The log is still open for writing and is read back through its path, so buffered lines
        // must reach the file first.
        fflush(gImport.run.reportLog);
        return ReadFile(dir.file("report.log"));
    }

    std::string header;
};

TEST_F(HeaderNames, OnlyNamesStartingWithADigitInHeaderOrder) {
    // 2 stays ahead of 1, so the list is not sorted. The names without a leading digit are dropped
    // without an alert.
    EXPECT_EQ(Read({"Main.szf", "2.Main.szf", "1.Main.szf", "Notes.txt", "10.Main.szf"}),
              (Texts{Entry("2.Main.szf"), Entry("1.Main.szf"), Entry("10.Main.szf")}));
    EXPECT_EQ(Alerts(), Texts{});
}

TEST_F(HeaderNames, ValuesAreUsedAsTheyStand) {
    // The leading blank means the first value does not start with a digit, and a tag with an
    // attribute is not matched. A trailing blank stays in the name, and a value cut off by the end
    // of the file still counts.
    EXPECT_EQ(ReadText("<Zdfitem><Filename> 1.a.szf</Filename><Filename>2.a.szf </Filename>"
                       "<Filename KIND=\"x\">3.a.szf</Filename><Filename>4.a.szf"),
              (Texts{Entry("2.a.szf "), Entry("4.a.szf")}));
}

TEST_F(HeaderNames, NamesThatLeaveThePackageAreSkipped) {
    // A slash, a backslash or a colon rules a name out. Two dots without a separator, as in
    // "4..szf", do not.
    EXPECT_EQ(Read({"1/../../x.szf", "2\\..\\x.szf", "3:x.szf", "4..szf"}), Texts{Entry("4..szf")});
    // One alert for the kind, with the count; one log line for each name.
    EXPECT_EQ(Alerts(), Texts{"File name outside the package, skipped! 1/../../x.szf and 2 more"});
    EXPECT_EQ(Log(),
              "Error: file name outside the package, skipped: 1/../../x.szf\n"
              "Error: file name outside the package, skipped: 2\\..\\x.szf\n"
              "Error: file name outside the package, skipped: 3:x.szf\n");
}

// A name is skipped when it does not fit the scan (255 characters) or the list entry
// together with the directory (254).
TEST_F(HeaderNames, NamesThatDoNotFitAreSkipped) {
    std::string huge = "1" + std::string(9999, 'a');
    // With a directory path of n characters this name has 255 - n, so its entry would need n + 1 +
    // 255 - n = 256 characters, two over the limit. The next name comes to exactly 254. Both sums
    // need a path of at most 252 characters.
    std::string fitsScanOnly = "2" + std::string(254 - dir.path().size(), 'b');
    std::string fits = "3" + std::string(252 - dir.path().size(), 'c');
    EXPECT_EQ(Read({huge, fitsScanOnly, fits}), Texts{Entry(fits)});
    EXPECT_EQ(Alerts(),
              Texts{"File name too long, skipped! " + huge.substr(0, 255) + " and 1 more"});
    EXPECT_NE(Log().find("Error: file name too long, skipped: " + fitsScanOnly + "\n"),
              std::string::npos);
    EXPECT_EQ(Entry(fits).size(), (size_t)kImportListEntrySize - 1);
}

TEST_F(HeaderNames, ListHoldsTwoHundredFiftyFiveDocuments) {
    std::vector<std::string> names;
    // Of 300 names the first 255 are kept. The alert names the 256th and counts the other 44,
    // while the log has a line for each of the 45.
    for (int i = 1; i <= 300; ++i) names.push_back(std::to_string(i) + ".p.szf");
    Texts list = Read(names);
    ASSERT_EQ(list.size(), (size_t)kImportListEntries);
    EXPECT_EQ(list.back(), Entry("255.p.szf"));
    EXPECT_EQ(Alerts(), Texts{"Too many score files, skipped! 256.p.szf and 44 more"});
    std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 45);
    EXPECT_NE(log.find("Error: too many score files, skipped: 300.p.szf\n"), std::string::npos);
}

TEST_F(HeaderNames, NoLogMeansNoLogLines) {
    fclose(gImport.run.reportLog);
    gImport.run.reportLog = nullptr;
    // The skipped name still raises its alert when there is no log to write to.
    EXPECT_EQ(Read({"1/x.szf", "2.a.szf"}), Texts{Entry("2.a.szf")});
    EXPECT_EQ(Alerts().size(), 1u);
}
