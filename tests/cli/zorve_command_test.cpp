// The zorve command as a user runs it: the built program, its exit status, standard output,
// standard error and the files it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Result;
using clitest::Sample;
using clitest::Zorve;
using testsupport::ReadFile;
using testsupport::TempDir;

// The whole output is compared, so the order of the plug-ins, the indentation and the exact
// wording are all fixed here. A failed run shows its standard error with the status.
TEST(ZorveCommand, MenuPrintsTheThreeTextsOfEachPlugin) {
    TempDir dir;
    Result r = Zorve(dir, {"menu"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "ExportZorveXml.fxt\n"
              "  command:     Export in ZORVE XML...1.6\n"
              "  description: ZORVE XML\n"
              "  name:        ZORVE XML\n"
              "ImportZorveXml.fxt\n"
              "  command:     Import from ZORVE XML ...\n"
              "  description: Load a Zorve Music format XML file.\n"
              "  name:        ImportZorveXml\n");
}

// Only the presence of each option name is checked, so the wording and layout of the help may
// change freely, but renaming or dropping an option fails here.
TEST(ZorveCommand, HelpOfEachCommandListsItsOptions) {
    TempDir dir;
    Result r = Zorve(dir, {"export", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--to", "--staves", "--measures", "--positions", "--answer",
                               "--cancel-dialog", "--cancel-after", "--alerts", "--report",
                               "--registry", "--plugins", "--quiet"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    r = Zorve(dir, {"import", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--retype"), std::string::npos);
}

// Each of these is refused before any plug-in runs: exit 2 and one line on standard error.
TEST(ZorveCommand, UnusableOptionsAndRefusedDocumentsExitTwoWithOneLine) {
    TempDir dir;
    // The text breaks off after a comma, so it cannot be parsed as JSON. The next file is complete
    // JSON and is refused for its unknown record kind instead.
    testsupport::WriteFile(dir.file("bad.json"), "{ \"format\": \"zorve-host-document\", ");
    testsupport::WriteFile(dir.file("kind.json"),
                           "{\"format\": \"zorve-host-document\", \"version\": 1, "
                           "\"records\": [{\"kind\": \"nonsense\"}]}");
    const std::string out = dir.file("out.json");
    // The ranges fail in different ways: "2-1" and "900-100" run backwards, "0-2" starts below
    // measure 1 and "1" has no second bound. "--to" with "--cancel-dialog" would both answer and
    // cancel the same dialog. Of the two plug-in folders, the first does not exist, while the
    // second exists but holds no plug-ins.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"export"},
        {"export", Sample(), "--staves", "2-1"},
        {"export", Sample(), "--staves", "1-3"},
        {"export", Sample(), "--measures", "0-2"},
        {"export", Sample(), "--measures", "1"},
        {"export", Sample(), "--positions", "-1-5"},
        {"export", Sample(), "--measures", "2-2", "--positions", "900-100"},
        {"export", Sample(), "--answer", "maybe"},
        {"export", Sample(), "--cancel-after", "0"},
        {"export", Sample(), "--to", "x", "--cancel-dialog"},
        {"export", dir.file("bad.json")},
        {"export", dir.file("missing.json")},
        {"show", dir.file("kind.json")},
        {"import", "x.zdf"},
        {"import", "x.zdf", "--save", dir.file("no/such/folder/out.json")},
        {"import", "x.zdf", "--save", out, "--doc", dir.file("bad.json")},
        {"menu", "--plugins", dir.file("nowhere")},
        {"export", Sample(), "--plugins", dir.path()},
    };
    for (const auto& args : cases) {
        // The arguments are joined into one string so that a failure names its case.
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        Result r = Zorve(dir, args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        // This must be an ASSERT: with an empty text, size() - 1 below would wrap around to npos,
        // which is also what find returns, and the one-line check would pass.
        ASSERT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(r.err.rfind("zorve: ", 0), 0u) << shown << r.err;
        // The first line break must also be the last character. For "zorve: x\n" that is index 8
        // of 9 characters; a second line or a missing line break fails.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;
    }
    // One case names this file with --save but gives an unreadable --doc, so the refusal has to
    // come before anything is written.
    EXPECT_FALSE(testsupport::FileExists(out));
}

TEST(ZorveCommand, ExportWritesAlertsAndReportFiles) {
    TempDir dir;
    const std::string alerts = dir.file("alerts.json"), report = dir.file("report.json");
    // Both runs below share these options, so the second one meets the files that the first one
    // left.
    const std::vector<std::string> files = {"--registry", dir.file("registry.json"), "--alerts",
                                            alerts, "--report", report, "--quiet"};

    std::vector<std::string> args = {"export", Sample(), "--to", dir.file("song")};
    args.insert(args.end(), files.begin(), files.end());
    Result r = Zorve(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");  // --quiet: the report is not printed
    std::string numbers = ReadFile(report);
    // The opening quote keeps key 43 from matching as key 3, and the comma keeps 56 from matching
    // a longer number such as 560.
    EXPECT_NE(numbers.find("\"3\": 56,"), std::string::npos) << numbers;  // measures found
    EXPECT_NE(numbers.find("\"43\": 2,"), std::string::npos) << numbers;  // staff systems
    EXPECT_TRUE(testsupport::FileExists(dir.file("song.zdf/1.song.szf")));

    // A cancelled dialog: the notice, in the alerts file, and no report (the old one goes).
    args = {"export", Sample(), "--cancel-dialog"};
    // The assignment above replaced the whole argument list, so the shared options have to be
    // appended again.
    args.insert(args.end(), files.begin(), files.end());
    r = Zorve(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(alerts),
              "[\n  {\n    \"kind\": 32,\n    \"id\": 4,\n    \"text\": \"Path non correct!\"\n  }\n]\n");
    // The first run wrote this file and its numbers were read above, so its absence shows that the
    // cancelled run removed it.
    EXPECT_FALSE(testsupport::FileExists(report));
}

TEST(ZorveCommand, ImportTypesEachRetypedPathThenCancelsAndSaves) {
    TempDir dir;
    const std::string alerts = dir.file("alerts.json"), saved = dir.file("out.json");
    // Neither a.zdf nor b.zdf is created in the temporary folder, so the first path and the
    // retyped one both fail, and the dialog is then cancelled for want of another path.
    Result r = Zorve(dir, {"import", dir.file("a.zdf"), "--retype", dir.file("b.zdf"), "--save",
                           saved, "--alerts", alerts, "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string shown = ReadFile(alerts);
    size_t first = shown.find("File not found.Please retype! ");
    ASSERT_NE(first, std::string::npos) << shown;
    // The search resumes one character after the first hit, so only a second notice can satisfy
    // it.
    EXPECT_NE(shown.find("File not found.Please retype! ", first + 1), std::string::npos) << shown;
    // Nothing was imported: the new document, one staff and one measure, is saved.
    Result show = Zorve(dir, {"show", saved});
    EXPECT_EQ(show.status, 0) << show.err;
    // rfind from position 0 tests the beginning only; whatever show prints after the first line is
    // left open.
    EXPECT_EQ(show.out.rfind("1 staves, 1 measures\n", 0), 0u) << show.out;
}

}  // namespace
