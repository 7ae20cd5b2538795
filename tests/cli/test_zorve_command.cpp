// The zorve command as a user runs it: the built program, its exit status, standard output,
// standard error and the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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

TEST(ZorveCommand, HelpOfEachCommandListsTheOptionsItUses) {
    TempDir dir;
    struct Case {
        std::string command;
        std::vector<std::string> listed, notListed;
    };
    const std::vector<Case> cases = {
        {"export",
         {"--to", "--staves", "--measures", "--positions", "--answer", "--cancel-dialog",
          "--cancel-after", "--alerts", "--report", "--registry", "--plugins", "--quiet",
          "Exit status:"},
         {}},
        {"import",
         {"the package to import", "--retype", "--save", "--alerts", "--plugins", "--quiet",
          "Exit status:"},
         {"dialog", "--report", "--registry"}},
        {"show", {"DOC.json"}, {"--alerts", "--plugins", "--quiet", "--registry"}},
        {"menu", {"--plugins"}, {"--alerts", "--quiet", "--registry", "--report"}},
    };
    for (const Case& c : cases) {
        Result r = Zorve(dir, {c.command, "--help"});
        EXPECT_EQ(r.status, 0) << c.command;
        for (const std::string& text : c.listed)
            EXPECT_NE(r.out.find(text), std::string::npos) << c.command << ": " << text;
        for (const std::string& text : c.notListed)
            EXPECT_EQ(r.out.find(text), std::string::npos) << c.command << ": " << text;
    }
    // A bare zorve shows the usage; --version the version.
    Result r = Zorve(dir, {});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage: zorve"), std::string::npos) << r.out;
    r = Zorve(dir, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("zorve ", 0), 0u) << r.out;
    // An unknown option points to the command's help.
    r = Zorve(dir, {"export", Sample(), "--bogus"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("zorve export --help"), std::string::npos) << r.err;
}

// One number is a range of one: --measures 2 is measure 2.
TEST(ZorveCommand, ASingleNumberIsOneStaffOrMeasure) {
    TempDir dir;
    Result r = Zorve(dir, {"export", Sample(), "--to", dir.file("one"), "--staves", "2",
                           "--measures", "2", "--registry", dir.file("registry.json"), "--report",
                           dir.file("report.json"), "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::ListFiles(dir.file("one.zdf")),
              (std::vector<std::string>{"2.one.log", "2.one.szf", "one.szf", "one.zdf"}));
    EXPECT_NE(ReadFile(dir.file("report.json")).find("\"3\": 1,"), std::string::npos);
}

// Each of these is refused before any plug-in runs: exit 2 and one line on standard error.
TEST(ZorveCommand, UnusableOptionsAndRefusedDocumentsExitTwoWithOneLine) {
    TempDir dir;
    testsupport::WriteFile(dir.file("bad.json"), "{ \"format\": \"zorve-host-document\", ");
    testsupport::WriteFile(dir.file("kind.json"),
                           "{\"format\": \"zorve-host-document\", \"version\": 1, "
                           "\"records\": [{\"kind\": \"nonsense\"}]}");
    testsupport::WriteFile(dir.file("deep.json"),
                           "{\"format\": \"zorve-host-document\", \"version\": 1, "
                           "\"records\": [{\"kind\": \"measure\", \"measure\": 1, \"beats\": " +
                               std::string(100000, '[') + std::string(100000, ']') + "}]}");
    testsupport::WriteFile(
        dir.file("huge.json"),
        "{\"format\": \"zorve-host-document\", \"version\": 1, "
        "\"records\": [{\"kind\": \"measure\", \"measure\": 1, \"beats\": 1e400}]}");
    const std::string out = dir.file("out.json");
    const std::vector<std::vector<std::string>> cases = {
        {"bogus"},
        {"export"},
        {"export", Sample(), "--staves", "2-1"},
        {"export", Sample(), "--staves", "1-3"},
        {"export", Sample(), "--measures", "0-2"},
        {"export", Sample(), "--measures", "1-2-3"},
        {"export", Sample(), "--positions", "-1-5"},
        {"export", Sample(), "--staves", ""},
        {"export", Sample(), "--measures", ""},
        {"export", Sample(), "--positions", ""},
        {"export", Sample(), "--measures", "2-2", "--positions", "900-100"},
        {"export", Sample(), "--answer", "maybe"},
        {"export", Sample(), "--cancel-after", "0"},
        {"export", Sample(), "--to", "x", "--cancel-dialog"},
        {"export", dir.file("bad.json")},
        {"export", dir.file("missing.json")},
        {"show", dir.file("kind.json")},
        {"show", dir.file("deep.json")},
        {"show", dir.file("huge.json")},
        {"show", "/dev/zero"},
        {"show", dir.path()},
        {"import", "x.zdf"},
        {"import", "x.zdf", "--save", dir.file("no/such/folder/out.json")},
        {"import", "x.zdf", "--save", out, "--doc", dir.file("bad.json")},
        {"menu", "--plugins", dir.file("nowhere")},
        {"export", Sample(), "--plugins", dir.path()},
    };
    // Files of a kind the command does not read, and outputs that are one of the run's inputs
    // or another output: the message names the command that reads the file, or both files.
    testsupport::WriteFile(dir.file("score.musicxml"),
                           "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"/>");
    ASSERT_EQ(Zorve(dir, {"export", Sample(), "--to", dir.file("pkg"), "--registry",
                          dir.file("registry.json"), "--quiet"})
                  .status,
              0);
    const std::string package = dir.file("pkg.zdf"), header = package + "/pkg.zdf";
    const std::string part = package + "/1.pkg.szf";
    const std::string headerBefore = ReadFile(header), partBefore = ReadFile(part);
    struct Named {
        std::vector<std::string> args;
        std::string part;  // of the message
    };
    const std::vector<Named> named = {
        {{"import", dir.file("score.musicxml"), "--save", out}, "zorve from-musicxml reads it"},
        {{"import", Sample(), "--save", out}, "zorve export writes it as a package"},
        {{"show", dir.file("score.musicxml")}, "zorve from-musicxml reads it"},
        {{"render", dir.file("score.musicxml"), "--svg", dir.file("out.svg")},
         "zorve from-musicxml reads it"},
        {{"import", package, "--save", part}, "is a score document of the package"},
        {{"import", header, "--save", header}, "is the package, which this run reads"},
        {{"import", package, "--save", out, "--alerts", part}, "--alerts " + part},
        {{"export", Sample(), "--to", dir.file("x"), "--alerts", out, "--report", out},
         "--report and --alerts name the same file"},
        {{"export", Sample(), "--to", dir.file("x"), "--alerts", Sample()}, "is the document"},
    };
    std::vector<Named> all;
    for (const auto& args : cases) all.push_back({args, ""});
    all.insert(all.end(), named.begin(), named.end());
    for (const Named& c : all) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        Result r = Zorve(dir, c.args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        ASSERT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(r.err.rfind("zorve: ", 0), 0u) << shown << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;
        EXPECT_NE(r.err.find(c.part), std::string::npos) << shown << r.err;
    }
    EXPECT_FALSE(testsupport::FileExists(out));
    EXPECT_FALSE(testsupport::FileExists(dir.file("out.svg")));
    EXPECT_FALSE(testsupport::FileExists(dir.file("x.zdf")));
    EXPECT_EQ(ReadFile(header), headerBefore);
    EXPECT_EQ(ReadFile(part), partBefore);
}

TEST(ZorveCommand, ExportWritesAlertsAndReportFiles) {
    TempDir dir;
    const std::string alerts = dir.file("alerts.json"), report = dir.file("report.json");
    const std::vector<std::string> files = {
        "--registry", dir.file("registry.json"), "--alerts", alerts, "--report", report, "--quiet"};

    std::vector<std::string> args = {"export", Sample(), "--to", dir.file("song")};
    args.insert(args.end(), files.begin(), files.end());
    Result r = Zorve(dir, args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");  // --quiet: the report is not printed
    std::string numbers = ReadFile(report);
    EXPECT_NE(numbers.find("\"3\": 56,"), std::string::npos) << numbers;  // measures found
    EXPECT_NE(numbers.find("\"43\": 2,"), std::string::npos) << numbers;  // staff systems
    EXPECT_TRUE(testsupport::FileExists(dir.file("song.zdf/1.song.szf")));

    // A cancelled dialog: the notice, in the alerts file, and no report (the old one goes).
    args = {"export", Sample(), "--cancel-dialog"};
    args.insert(args.end(), files.begin(), files.end());
    r = Zorve(dir, args);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(
        ReadFile(alerts),
        "[\n  {\n    \"kind\": 32,\n    \"id\": 4,\n    \"text\": \"Path non correct!\"\n  }\n]\n");
    EXPECT_FALSE(testsupport::FileExists(report));
}

// The command's own outputs (--alerts, --report, --save) are written as a new file renamed
// over the old one: a link there is replaced and what it points to is left, a FIFO does not
// block the run, a write that fails keeps the old file, and only a regular file is removed.
TEST(ZorveCommand, OutputsAreReplacedNeverWrittenThroughAndKeptOnFailure) {
    TempDir dir;
    const std::string registry = dir.file("registry.json");
    testsupport::WriteFile(dir.file("theirs"), "someone else's file\n");
    std::filesystem::create_symlink(dir.file("theirs"), dir.file("linked.json"));
    ASSERT_EQ(mkfifo(dir.file("fifo.json").c_str(), 0666), 0);
    Result r =
        clitest::Run(dir, "timeout",
                     {"20", testsupport::BinDir() + "/zorve", "export", Sample(), "--to",
                      dir.file("song"), "--registry", registry, "--alerts", dir.file("linked.json"),
                      "--report", dir.file("fifo.json"), "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.file("theirs")), "someone else's file\n");
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("linked.json"))));
    EXPECT_NE(ReadFile(dir.file("fifo.json")).find("\"3\": 56,"), std::string::npos);

    // No report: a link and a folder at --report are not removed.
    std::filesystem::create_symlink(dir.file("theirs"), dir.file("report-link.json"));
    std::filesystem::create_directory(dir.file("report-folder.json"));
    for (const char* report : {"report-link.json", "report-folder.json"}) {
        r = Zorve(dir, {"export", Sample(), "--cancel-dialog", "--registry", registry, "--report",
                        dir.file(report), "--quiet"});
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir.file(report))))
            << report;
    }
    EXPECT_EQ(ReadFile(dir.file("theirs")), "someone else's file\n");

    // A full disk (a file-size limit of 1 KB, the signal ignored): the old document stays whole
    // and nothing is left beside it.
    std::filesystem::create_directory(dir.file("saved"));
    testsupport::WriteFile(dir.file("saved/old.json"), "the old document\n");
    r = clitest::Run(
        dir, "bash",
        {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", testsupport::BinDir() + "/zorve",
         "import", dir.file("song.zdf"), "--save", dir.file("saved/old.json"), "--quiet"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("old.json: cannot be written"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir.file("saved/old.json")), "the old document\n");
    EXPECT_EQ(testsupport::ListFiles(dir.file("saved")), std::vector<std::string>{"old.json"});
}

TEST(ZorveCommand, ImportTypesEachRetypedPathThenCancels) {
    TempDir dir;
    const std::string alerts = dir.file("alerts.json"), saved = dir.file("out.json");
    Result r = Zorve(dir, {"import", dir.file("a.zdf"), "--retype", dir.file("b.zdf"), "--save",
                           saved, "--alerts", alerts, "--quiet"});
    EXPECT_EQ(r.status, 3) << r.err;
    std::string shown = ReadFile(alerts);
    size_t first = shown.find("File not found.Please retype! ");
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_NE(shown.find("File not found.Please retype! ", first + 1), std::string::npos) << shown;
    // Nothing was imported, so nothing is saved.
    EXPECT_FALSE(testsupport::FileExists(saved));
}

// --complete completes the import of the path the importer read (here the retyped one): what
// it cannot restore is one line each on standard error, and --quiet keeps only those.
TEST(ZorveCommand, CompleteNamesWhatItCannotRestore) {
    TempDir dir;
    testsupport::WriteFile(
        dir.file("1.s.szf"),
        "<SZF_Part><score ID=\"1\"><measure ID=\"7\"><layer NUMBER=\"1\"><note ID=\"1\" "
        "DURATION=\"D1_2\" HEIGHT=\"3\"/><note ID=\"2\" DURATION=\"D1_2\" HEIGHT=\"3\"/></layer>"
        "</measure><horizontal ID=\"1\" TYPE=\"TIE\" UPDOWN=\"UP\" ><address MEASURE=\"7\" "
        "LAYER=\"1\" FIGURE=\"1\"/><address MEASURE=\"7\" LAYER=\"1\" FIGURE=\"2\"/></horizontal>"
        "<horizontal ID=\"2\" TYPE=\"SLUR\" UPDOWN=\"UP\" ><address MEASURE=\"1\" LAYER=\"1\" "
        "FIGURE=\"1\"/><address MEASURE=\"7\" LAYER=\"1\" "
        "FIGURE=\"2\"/></horizontal></score></SZF_Part>");
    const std::string problem =
        "zorve: complete: 1.s.szf, horizontal 2 (SLUR): the start address (measure 1, layer 1, "
        "figure 1) names no figure built; not restored\n";
    Result r =
        Zorve(dir, {"import", dir.file("none.szf"), "--retype", dir.file("1.s.szf"), "--save",
                    dir.file("out.json"), "--complete", "--alerts", dir.file("alerts.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.err.find(problem + "zorve: complete: restored 1 tie, 0 tuplets, 0 slurs, 0 grace "
                             "notes, 0 articulations, 0 single-character expressions, 0 shape "
                             "expressions, 0 text expressions, 0 chord symbols, 0 measure "
                             "expressions and 0 repeat texts\n"),
        std::string::npos)
        << r.err;
    r = Zorve(dir, {"import", dir.file("1.s.szf"), "--save", dir.file("out.json"), "--complete",
                    "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, problem);
}

// The completion reads what the importer read: a typed path longer than the importer's
// dialog holds is not the one it imports, even though it names a readable file, and the
// retyped path is.
TEST(ZorveCommand, CompleteReadsThePathTheImporterRead) {
    TempDir dir;
    const std::string part =
        "<SZF_Part><score ID=\"1\"><measure ID=\"1\"><layer NUMBER=\"1\"><note ID=\"1\" "
        "DURATION=\"D1\" HEIGHT=\"3\">";
    std::string folder = dir.file(std::string(250, 'a'));
    std::filesystem::create_directory(folder);
    testsupport::WriteFile(folder + "/1.s.szf",
                           part +
                               "<fretboard NAME=\"H\" UPDOWN=\"UP\"/></note></layer></measure>"
                               "</score></SZF_Part>");
    testsupport::WriteFile(dir.file("1.s.szf"),
                           part +
                               "<marker TYPE=\"STACCATO\" UPDOWN=\"UP\"/></note></layer>"
                               "</measure></score></SZF_Part>");
    Result r =
        Zorve(dir, {"import", folder + "/1.s.szf", "--retype", dir.file("1.s.szf"), "--save",
                    dir.file("out.json"), "--complete", "--alerts", dir.file("alerts.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("H"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("restored 0 ties, 0 tuplets, 0 slurs, 0 grace notes, 1 articulation,"),
              std::string::npos)
        << r.err;
}

// A plain import ends with one line on what the importer did not build, pointing to
// --complete; a complete one without the exporter's table names the marks by the bridge's
// definitions and writes the table for them beside the document, keeping the user's.
TEST(ZorveCommand, ImportSaysWhatItLeftAndCompleteWritesTheTable) {
    TempDir dir;
    testsupport::WriteFile(
        dir.file("ExportZORVEXML.tab"),
        testsupport::ReadFile(std::string(ZORVE_SOURCE_DIR) + "/samples/ExportZORVEXML.tab"));
    Result r = Zorve(dir, {"export", Sample(), "--to", dir.file("minuet"), "--registry",
                           dir.file("registry.json"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::filesystem::remove(dir.file("ExportZORVEXML.tab"));
    std::filesystem::create_directory(dir.file("back"));
    r = Zorve(dir, {"import", dir.file("minuet.zdf/minuet.zdf"), "--save", dir.file("plain.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1),
              "zorve: not built: 3 SLUR horizontals, 1 TUPLE horizontal, 1 small (grace) figure, "
              "1 TIE horizontal (report.log), the package's articulations, expressions, chord "
              "symbols and repeat texts; import --complete restores them\n");
    r = Zorve(dir, {"import", dir.file("minuet.zdf/minuet.zdf"), "--save",
                    dir.file("back/back.json"), "--complete", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The breath mark, a shape in the sample's table, is the bridge's articulation 8.
    r = Zorve(dir, {"diff", "--carried", Sample(), dir.file("back/back.json")});
    EXPECT_EQ(r.out,
              "slot 1, measure 6, layer 1, figure 5: expressions shape 1 -> none  [carried]\n"
              "slot 1, measure 6, layer 1, figure 5: articulations none -> 8  [carried]\n"
              "-- 2 differences in what the package carries: expressions 1, articulations 1\n");
    std::string table = ReadFile(dir.file("back/ExportZORVEXML.tab"));
    EXPECT_NE(table.find("\n8 <breath UPDOWN=\"%s\"/>\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\nD7 <fretboard NAME=\"D7\" UPDOWN=\"%s\"/>\n"), std::string::npos)
        << table;
    // The user's own table there is kept, and the new one goes beside it.
    testsupport::WriteFile(dir.file("back/ExportZORVEXML.tab"), "articulations\n");
    r = Zorve(dir, {"import", dir.file("minuet.zdf/minuet.zdf"), "--save",
                    dir.file("back/back.json"), "--complete", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir.file("back/ExportZORVEXML.tab")), "articulations\n");
    EXPECT_EQ(ReadFile(dir.file("back/back.ExportZORVEXML.tab")), table);
    EXPECT_NE(r.err.find("is kept"), std::string::npos) << r.err;
}

// The exit status of a run of either plug-in: 0 when it did its work, 1 when one of the
// command's own outputs cannot be written, 3 when the plug-in ended its run without doing
// the work (3 wins over 1). An import that read nothing leaves the --save file as it was.
TEST(ZorveCommand, PluginRunsExitWithWhatTheyDid) {
    TempDir dir;
    const std::string registry = dir.file("registry.json");
    testsupport::WriteFile(dir.file("plain"), "a file\n");
    testsupport::WriteFile(dir.file("plain.zdf"), "a file where the package should be\n");
    testsupport::WriteFile(dir.file("text.txt"), "no score in here\n");
    testsupport::WriteFile(dir.file("empty.zdf"),
                           "<Zdfitem><Filename>Main.szf</Filename></Zdfitem>\n");
    const std::string unwritable = dir.file("no/such/folder/file.json");
    ASSERT_EQ(Zorve(dir, {"export", Sample(), "--to", dir.file("song"), "--registry", registry,
                          "--quiet"})
                  .status,
              0);
    const std::string package = dir.file("song.zdf/song.zdf");
    const std::string before = ReadFile(dir.file("song.zdf/1.song.szf"));

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{"export", Sample(), "--to", dir.file("missing/song")}, 3},
        {{"export", Sample(), "--to", dir.file("plain/song")}, 3},
        {{"export", Sample(), "--to", dir.file("plain.zdf")}, 3},
        {{"export", Sample(), "--cancel-dialog"}, 3},
        {{"export", Sample(), "--to", dir.file("song"), "--answer", "no"}, 3},
        {{"export", Sample(), "--to", dir.file("cut"), "--cancel-after", "3"}, 3},
        {{"export", Sample(), "--to", dir.file("other"), "--alerts", unwritable}, 1},
        {{"export", Sample(), "--cancel-dialog", "--alerts", unwritable}, 3},
        {{"import", dir.file("missing.zdf"), "--save", dir.file("kept.json")}, 3},
        {{"import", dir.file("text.txt"), "--save", dir.file("kept.json")}, 3},
        {{"import", dir.file("empty.zdf"), "--save", dir.file("kept.json")}, 3},
        {{"import", dir.file("missing.zdf"), "--save", dir.file("kept.json"), "--alerts",
          unwritable},
         3},
        {{"import", package, "--save", dir.file("back.json"), "--alerts", unwritable}, 1},
        {{"import", package, "--save", dir.file("back.json")}, 0},
        // The package folder stands for its header document of the same name.
        {{"import", dir.file("song.zdf"), "--save", dir.file("back.json")}, 0},
        {{"import", dir.file("song.zdf/"), "--save", dir.file("back.json")}, 0},
        // A part score gone: the import skips it with an alert and still does its work.
        {{"import", dir.file("partial.zdf/partial.zdf"), "--save", dir.file("back.json")}, 0},
    };
    ASSERT_EQ(Zorve(dir, {"export", Sample(), "--to", dir.file("partial"), "--registry", registry,
                          "--quiet"})
                  .status,
              0);
    std::filesystem::remove(dir.file("partial.zdf/2.partial.szf"));
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        testsupport::WriteFile(dir.file("kept.json"), "left as it was\n");
        std::vector<std::string> args = c.args;
        if (args[0] == "export") args.insert(args.end(), {"--registry", registry});
        args.push_back("--quiet");
        Result r = Zorve(dir, args);
        EXPECT_EQ(r.status, c.status) << shown << r.err;
        if (c.status != 0) {
            EXPECT_EQ(r.err.rfind("zorve: ", 0), 0u) << shown << r.err;
        }
        EXPECT_EQ(ReadFile(dir.file("kept.json")), "left as it was\n") << shown;
    }
    // Declined and cancelled runs left the package as it was.
    EXPECT_EQ(ReadFile(dir.file("song.zdf/1.song.szf")), before);
    EXPECT_FALSE(testsupport::FileExists(dir.file("missing")));
}

// Each alert keeps the plug-in's text and gets a second line with the path it is about and
// the system's reason; a question shows the answer given and where it came from.
TEST(ZorveCommand, AlertsSayWhatTheyAreAbout) {
    TempDir dir;
    const std::string registry = dir.file("registry.json");
    testsupport::WriteFile(dir.file("plain"), "a file\n");
    testsupport::WriteFile(dir.file("text.txt"), "no score in here\n");
    ASSERT_EQ(Zorve(dir, {"export", Sample(), "--to", dir.file("song"), "--registry", registry,
                          "--quiet"})
                  .status,
              0);
    struct Case {
        std::vector<std::string> args;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{"export", Sample(), "--to", dir.file("missing/song")},
         "Path non correct!\n  cannot make the folder " + dir.file("missing/song.zdf") +
             ": No such file or directory\n"},
        {{"export", Sample(), "--to", dir.file("plain/song")},
         "Path non correct!\n  cannot make the folder " + dir.file("plain/song.zdf") +
             ": Not a directory\n"},
        {{"export", Sample(), "--cancel-dialog"},
         "Path non correct!\n  the directory dialog was cancelled\n"},
        {{"export", Sample(), "--to", dir.file("song"), "--answer", "no"},
         "Overwrite ZDF File? (answered no: --answer)\n  " + dir.file("song.zdf") +
             " exists; nothing was written\n"},
        {{"export", Sample(), "--to", dir.file("song")},
         "Overwrite ZDF File? (answered yes: the default of --answer)\n  " + dir.file("song.zdf") +
             " exists; it is replaced when the export ends; files the export does not write are "
             "kept\n"},
        {{"export", Sample(), "--to", dir.file("song")},
         "  no file " + dir.file("ExportZORVEXML.tab") + "\n"},
        {{"import", dir.file("missing.zdf"), "--retype", dir.file("gone.szf"), "--save",
          dir.file("out.json")},
         "File not found.Please retype! \n  cannot read " + dir.file("missing.zdf") +
             ": No such file or directory\nFile not found.Please retype! \n  cannot read " +
             dir.file("gone.szf") + ": No such file or directory\n"},
        {{"import", dir.file("text.txt"), "--save", dir.file("out.json")},
         "There's no information from this file \n  " + dir.file("text.txt") +
             " holds neither a <score> element nor <Zdfitem> items\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        if (args[0] == "export") args.insert(args.end(), {"--registry", registry});
        Result r = Zorve(dir, args);
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << c.shown << "\n---\n" << r.err;
    }
}

// The registry keeps the package folder by its full path: a later run started in another
// folder confirms the same package. Without --to the overwrite question is answered no
// unless --answer says yes: the registry's last package may be another score's.
TEST(ZorveCommand, TheSavedPackageFolderIsAbsolute) {
    TempDir dir;
    const std::string registry = dir.file("registry.json");
    std::filesystem::create_directory(dir.file("first"));
    std::filesystem::create_directory(dir.file("second"));
    ASSERT_EQ(Zorve(dir, {"export", Sample(), "--to", "song", "--registry", registry, "--quiet"},
                    dir.file("first"))
                  .status,
              0);
    const std::string part = dir.file("first/song.zdf/1.song.szf");
    testsupport::WriteFile(part, "");
    Result r =
        Zorve(dir, {"export", Sample(), "--registry", registry, "--quiet"}, dir.file("second"));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.err, "zorve: export not done: " + dir.file("first/song.zdf") +
                         ", the last package from the registry, exists and is kept; --answer yes "
                         "replaces it, --to names the package to write\n");
    EXPECT_TRUE(ReadFile(part).empty());
    r = Zorve(dir, {"export", Sample(), "--registry", registry, "--answer", "yes", "--quiet"},
              dir.file("second"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(ReadFile(part).empty());
    EXPECT_FALSE(testsupport::FileExists(dir.file("second/song.zdf")));
}

}  // namespace
