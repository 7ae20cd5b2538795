// Packages damaged after they were written: a part document that is missing, cannot be
// read, was cut short or is empty, a folder typed as the path, and a header that lists no
// part. The importer reads what it can, tells the user what it could not, and a path it
// cannot use leaves the open document as it was. And hostile packages: parts and report logs
// that are links, pipes or devices, names with control characters, thousands of bad names,
// and part documents whose figures have nowhere to go.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "format/package_texts.h"
#include "host/entry_records.h"
#include "platform/document_file.h"
#include "tests/faults/faults_fixture.h"
#include "tests/support/score_builder.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

// Two staves of three measures, one figure each, exported once into `dir`/song.zdf.
std::string ExportedPackage(const testsupport::TempDir& dir) {
    zhost::Document doc;
    testsupport::ScoreBuilder score(doc);
    score.AddStaff({"Flute", "Fl."});
    score.AddStaff({"Oboe", "Ob."});
    score.AddMeasures(3);
    for (int16_t staff = 1; staff <= 2; ++staff)
        for (int m = 1; m <= 3; ++m) score.SetEntries(staff, m, 1, {testsupport::Note(4096, {0})});
    WriteFile(dir.file("ExportZORVEXML.tab"), "articulations\n");
    testsupport::UserScript script = testsupport::UserScript::Typing(dir.file("song"));
    script.registry = dir.file("registry.json");
    testsupport::PluginRun run = testsupport::RunExport(doc, nullptr, script);
    EXPECT_EQ(run.reports.size(), 1u);
    return dir.file("song.zdf");
}

// The document before an import: one staff with four measures, so that a reset shows.
void OpenDocument(zhost::Document& doc) {
    testsupport::ScoreBuilder score(doc);
    score.AddStaff({"Piano", "Pno."});
    score.AddMeasures(4);
    score.SetEntries(1, 2, 1, {testsupport::Note(1024, {3})});
}

int EntriesIn(const zhost::Document& doc, int slot, int measure) {
    if (slot > (int)doc.slots().size()) return 0;
    const zhost::Bytes* frame = doc.frame(doc.slots()[slot - 1], measure, 1);
    return frame == nullptr ? 0 : (int)(frame->size() / 146);
}

std::vector<std::string> Texts(const testsupport::PluginRun& run) {
    std::vector<std::string> texts;
    for (const zhost::AlertShown& alert : run.alerts) texts.push_back(alert.text);
    return texts;
}

// `alert` with "PATH" standing for `path`.
std::string WithPath(std::string alert, const std::string& path) {
    size_t at = alert.find("PATH");
    if (at != std::string::npos) alert.replace(at, 4, path);
    return alert;
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& package)> damage;
    size_t staves;                    // staves after the import
    int partTwoEntries;               // entries in measures 1..3 of staff 2
    std::vector<std::string> alerts;  // what the user reads, {} for none; "PATH" is part 2's path
    bool logMentionsPartTwo;
};

const char kPartTwo[] = "2.song.szf";

// Part 2 replaced by a link to `target`; a target named "OUTSIDE" is a copy of part 2 beside
// the package folder.
std::function<void(const std::string&)> LinkPartTwoTo(const std::string& target) {
    return [target](const std::string& package) {
        std::string part = package + "/" + kPartTwo;
        std::string to = target;
        if (to == "OUTSIDE") {
            to = package + "/../outside.szf";
            fs::copy_file(part, to);
        }
        fs::remove(part);
        ASSERT_EQ(symlink(to.c_str(), part.c_str()), 0) << to;
    };
}

// Part 2's score element with a line count the host has no staff for.
void SixLineStaff(const std::string& package) {
    std::string part = ReadFile(package + "/" + kPartTwo);
    size_t at = part.find("<score ");
    ASSERT_NE(at, std::string::npos);
    part.insert(at + 7, "TABLATURESIZE1=\"6\" ");
    WriteFile(package + "/" + kPartTwo, part);
}

// A part cut after its second measure, inside the third.
void Truncate(const std::string& package) {
    std::string part = ReadFile(package + "/" + kPartTwo);
    size_t third = part.find("<measure PROGRESSIVE=\"3\"");
    ASSERT_NE(third, std::string::npos);
    WriteFile(package + "/" + kPartTwo, part.substr(0, third + 40));
}

const char kNotFound[] = "Score file not found, skipped! PATH";
const char kOutside[] = "File name outside the package, skipped! PATH";

const DamageCase kDamages[] = {
    {"missing part document",
     [](const std::string& p) { fs::remove(p + "/" + kPartTwo); },
     1,
     0,
     {kNotFound},
     true},
    {"unreadable part document (a folder in its place)",
     [](const std::string& p) {
         fs::remove(p + "/" + kPartTwo);
         fs::create_directory(p + "/" + kPartTwo);
     },
     1,
     0,
     {kNotFound},
     true},
    // A bare name may still be a link: only a regular file inside the package is read.
    {"part document linked to a score beside the package",
     LinkPartTwoTo("OUTSIDE"),
     1,
     0,
     {kOutside},
     true},
    {"part document linked to a device", LinkPartTwoTo("/dev/zero"), 1, 0, {kOutside}, true},
    {"part document linked to a missing file", LinkPartTwoTo("gone.szf"), 1, 0, {kNotFound}, true},
    {"part document linked to a pipe in the package",
     [](const std::string& p) {
         ASSERT_EQ(mkfifo((p + "/pipe").c_str(), 0600), 0);
         LinkPartTwoTo("pipe")(p);
     },
     1,
     0,
     {kNotFound},
     true},
    {"part document linked to the other part", LinkPartTwoTo("1.song.szf"), 2, 3, {}, false},
    // A line count the host has no staff for: said so, then built with five lines.
    {"part document of a six-line staff",
     SixLineStaff,
     2,
     3,
     {"not implemented\nelement: score\nattribute: TABLATURESIZE=6"},
     false},
    {"truncated part document",
     Truncate,
     2,
     2,
     {"Fatal error! ", "Error loading XML file: PATH Load XML"},
     false},
    {"empty part document",
     [](const std::string& p) { WriteFile(p + "/" + kPartTwo, ""); },
     1,
     0,
     {"Fatal error! ", "Error loading XML file: PATH Load XML"},
     false},
};

// Damage to part 2 never costs part 1; the user hears of part 2.
TEST(ImportFaults, DamagedPartDocumentCostsOnlyThatPart) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::string package = ExportedPackage(dir);
        c.damage(package);
        zhost::Document doc;
        OpenDocument(doc);
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(package + "/song.zdf"));
        ASSERT_TRUE(run.loaded) << run.error;

        EXPECT_EQ(doc.slots().size(), c.staves);
        EXPECT_EQ(doc.measureCount(), 3);
        for (int m = 1; m <= 3; ++m) {
            EXPECT_EQ(EntriesIn(doc, 1, m), 1) << "staff 1 measure " << m;
            EXPECT_EQ(EntriesIn(doc, 2, m), m <= c.partTwoEntries ? 1 : 0)
                << "staff 2 measure " << m;
        }
        std::vector<std::string> texts = Texts(run);
        ASSERT_EQ(texts.size(), c.alerts.size()) << ::testing::PrintToString(texts);
        std::string partPath = package + "/" + kPartTwo;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], WithPath(c.alerts[i], partPath));
        std::string log = ReadFile(package + "/report.log");
        EXPECT_EQ(log.find(kPartTwo) != std::string::npos, c.logMentionsPartTwo) << log;
    }
}

// Part 2 cut at every point in turn: part 1 always comes in whole; part 2 keeps more of its
// figures the later the cut, and any cut shows the parse failure.
TEST(ImportFaults, PartCutAnywhereKeepsWhatCameBeforeTheCut) {
    testsupport::TempDir dir;
    std::string package = ExportedPackage(dir);
    std::string part = ReadFile(package + "/" + kPartTwo);
    int keptBefore = 0;
    for (size_t cut = 0; cut < part.size(); cut += 23) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        WriteFile(package + "/" + kPartTwo, part.substr(0, cut));
        zhost::Document doc;
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(package + "/song.zdf"));
        ASSERT_TRUE(run.loaded) << run.error;
        for (int m = 1; m <= 3; ++m) EXPECT_EQ(EntriesIn(doc, 1, m), 1) << "staff 1 measure " << m;
        int kept = 0;
        for (int m = 1; m <= 3; ++m) kept += EntriesIn(doc, 2, m);
        EXPECT_GE(kept, keptBefore);
        keptBefore = kept;
        std::vector<std::string> texts = Texts(run);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(),
                  WithPath("Error loading XML file: PATH Load XML", package + "/" + kPartTwo));
    }
    EXPECT_EQ(keptBefore, 3);  // a cut in the closing tags keeps every figure
}

// A path the importer cannot use (a folder, a pipe that would block the read, a header
// whose path is longer than the dialog's 255 characters) asks again and, cancelled, leaves
// the document alone.
TEST(ImportFaults, UnusablePathAsksAgainAndKeepsTheDocument) {
    testsupport::TempDir dir;
    std::string package = ExportedPackage(dir);
    std::string pipe = dir.file("pipe.zdf");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string deep = dir.path() + "/" + std::string(200, 'd');
    fs::create_directory(deep);
    fs::copy_file(package + "/song.zdf", deep + "/" + std::string(100, 's') + ".zdf");
    zhost::Document doc;
    OpenDocument(doc);
    std::string before = zhost::SaveDocumentText(doc, true);
    for (const std::string& path :
         {package, package + "/", dir.path(), pipe, deep + "/" + std::string(100, 's') + ".zdf"}) {
        SCOPED_TRACE(path);
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(path));
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_EQ(Texts(run), (std::vector<std::string>{"File not found.Please retype! "}));
        EXPECT_EQ(zhost::SaveDocumentText(doc, true), before);
        EXPECT_FALSE(testsupport::FileExists(package + "/report.log"));
    }
}

// A header whose items name no part document: the document is cleared to one empty measure,
// the report log is created empty, and nobody is alarmed.
TEST(ImportFaults, HeaderWithoutPartDocumentsClearsTheDocument) {
    testsupport::TempDir dir;
    std::string package = ExportedPackage(dir);
    std::string header = ReadFile(package + "/song.zdf");
    for (const char* part : {"1.song.szf", "2.song.szf"}) {
        size_t at = header.find(part);
        ASSERT_NE(at, std::string::npos);
        header.replace(at, 1, "x");  // x.song.szf: not a part document
    }
    WriteFile(package + "/song.zdf", header);
    zhost::Document doc;
    OpenDocument(doc);
    testsupport::PluginRun run =
        testsupport::RunImport(doc, testsupport::UserScript::Typing(package + "/song.zdf"));
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_TRUE(run.alerts.empty()) << ::testing::PrintToString(Texts(run));
    EXPECT_TRUE(doc.slots().empty());
    EXPECT_EQ(doc.measureCount(), 1);
    EXPECT_TRUE(testsupport::FileExists(package + "/report.log"));
    EXPECT_EQ(ReadFile(package + "/report.log"), "");
}

// Staff numbers pass the host services as signed words, so the host hands out no number above
// 32,767: a score document with 32,768 score elements leaves a document that loads again.
TEST(ImportFaults, StavesBeyondTheLargestNumberLeaveADocumentThatLoads) {
    testsupport::TempDir dir;
    std::string body = "<SZF_Part>";
    for (int i = 0; i < 32768; ++i)
        body += "<score ID=\"1\" TYPE=\"NORMAL\" INSTRUMENT=\"x\" ></score>";
    WriteFile(dir.file("many.szf"), body + "</SZF_Part>");
    zhost::Document doc;
    ASSERT_TRUE(
        testsupport::RunImport(doc, testsupport::UserScript::Typing(dir.file("many.szf"))).loaded);
    for (int16_t staff : doc.slots()) EXPECT_GT(staff, 0);
    zhost::Document again;
    zhost::LoadResult load = zhost::LoadDocumentText(zhost::SaveDocumentText(doc, false), again);
    EXPECT_TRUE(load.ok) << load.message;
}

}  // namespace

namespace {

// --- a package reaches nothing outside itself ---------------------------------------------------

// A report.log that the package brings. `setup` puts it in place (false when this machine
// cannot make it); `untouched` checks that nothing was written through it.
struct LogCase {
    const char* name;
    std::function<bool(const std::string& log, const std::string& outside)> setup;
    std::function<void(const std::string& log, const std::string& outside)> untouched;
};

// A file beside the package that a link would write into.
void SameContent(const std::string&, const std::string& outside) {
    EXPECT_EQ(ReadFile(outside), "keep\n");
}

int gPipeReader = -1;  // the reading end of a pipe case, held open during the import

const LogCase kLogCases[] = {
    {"link to a file beside the package",
     [](const std::string& log, const std::string& outside) {
         return symlink(outside.c_str(), log.c_str()) == 0;
     },
     SameContent},
    {"link to a file that does not exist yet",
     [](const std::string& log, const std::string& outside) {
         return symlink((outside + ".new").c_str(), log.c_str()) == 0;
     },
     [](const std::string&, const std::string& outside) {
         EXPECT_FALSE(testsupport::FileExists(outside + ".new"));
     }},
    {"second name of a file beside the package (a hard link)",
     [](const std::string& log, const std::string& outside) {
         return link(outside.c_str(), log.c_str()) == 0;
     },
     SameContent},
    // A pipe nobody reads would stall the open; one that is read would stall once full.
    {"pipe without a reader",
     [](const std::string& log, const std::string&) { return mkfifo(log.c_str(), 0600) == 0; },
     nullptr},
    {"pipe with a reader",
     [](const std::string& log, const std::string&) {
         if (mkfifo(log.c_str(), 0600) != 0) return false;
         gPipeReader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
         return gPipeReader >= 0;
     },
     [](const std::string&, const std::string&) {
         char byte;
         EXPECT_LE(read(gPipeReader, &byte, 1), 0);
         close(gPipeReader);
         gPipeReader = -1;
     }},
    // Making a device needs root; elsewhere the case is left out.
    {"character device (the null device)",
     [](const std::string& log, const std::string&) {
         return mknod(log.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     nullptr},
};

// A header that also names a part outside the package, so that the run has a log line to write.
std::string PackageWithALogLine(const testsupport::TempDir& dir) {
    std::string package = ExportedPackage(dir);
    std::string header = ReadFile(package + "/song.zdf");
    size_t at = header.find("<Filename>1.song.szf");
    EXPECT_NE(at, std::string::npos);
    header.insert(at, "<Filename>1.x/../../evil.szf</Filename>");
    WriteFile(package + "/song.zdf", header);
    return package;
}

// The report log is only ever a plain file of its own: through a link, into a pipe or a device,
// or over another file's name nothing is written. The import goes on without a log and says so
// once.
TEST(ImportFaults, ReportLogThatIsNoPlainFileOfItsOwnIsNeverWritten) {
    for (const LogCase& c : kLogCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::string package = PackageWithALogLine(dir);
        std::string log = package + "/report.log";
        std::string outside = dir.file("profile");
        WriteFile(outside, "keep\n");
        if (!c.setup(log, outside)) {
            EXPECT_NE(geteuid(), 0u) << "only a device may need rights the run lacks";
            continue;
        }

        zhost::Document doc;
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(package + "/song.zdf"));
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_EQ(doc.slots().size(), 2u);
        EXPECT_EQ(Texts(run), (std::vector<std::string>{
                                  "Report log cannot be written, importing without it! " + log,
                                  "File name outside the package, skipped! 1.x/../../evil.szf"}));
        if (c.untouched) c.untouched(log, outside);
    }
}

// Text from the package never starts a line of its own in the log or an alert: its control
// characters are shown escaped.
TEST(ImportFaults, PackageTextIsShownWithItsControlCharactersEscaped) {
    testsupport::TempDir dir;
    std::string package = ExportedPackage(dir);
    std::string header = ReadFile(package + "/song.zdf");
    header.insert(header.find("<Filename>1.song.szf"),
                  "<Filename>1/\necho owned >> ~/.profile\n\x1b[2J\t.szf</Filename>");
    WriteFile(package + "/song.zdf", header);
    std::string part = ReadFile(package + "/" + kPartTwo);
    size_t clef = part.find("TYPE=\"TREBLE\"");
    part.replace(clef, strlen("TYPE=\"TREBLE\""), "TYPE=\"VIOLA&#10;Error: forged&#13;\"");
    WriteFile(package + "/" + kPartTwo, part);

    zhost::Document doc;
    testsupport::PluginRun run =
        testsupport::RunImport(doc, testsupport::UserScript::Typing(package + "/song.zdf"));
    ASSERT_TRUE(run.loaded) << run.error;
    std::vector<std::string> texts = Texts(run);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "File name outside the package, skipped! "
              "1/\\necho owned >> ~/.profile\\n\\x1B[2J\\t.szf");
    EXPECT_EQ(texts[1],
              "not implemented\nelement: clef\nattribute: TYPE=VIOLA\\nError: forged\\x0D");
    std::string log = ReadFile(package + "/report.log");
    EXPECT_EQ(log,
              "Error: file name outside the package, skipped: "
              "1/\\necho owned >> ~/.profile\\n\\x1B[2J\\t.szf\n"
              "Error: unknown clef type for measure 1 \n");
}

// Thousands of names outside the package are one alert with the count, and a log line each.
TEST(ImportFaults, ThousandsOfBadNamesAreOneAlertPerKind) {
    testsupport::TempDir dir;
    std::string package = ExportedPackage(dir);
    std::string names;
    for (int i = 0; i < 3000; ++i)
        names += "<Filename>1/../x" + std::to_string(i) + ".szf</Filename>";
    names += "<Filename>1" + std::string(300, 'n') + "</Filename>";
    std::string header = ReadFile(package + "/song.zdf");
    header.insert(header.find("<Filename>1.song.szf"), names);
    WriteFile(package + "/song.zdf", header);

    zhost::Document doc;
    testsupport::PluginRun run =
        testsupport::RunImport(doc, testsupport::UserScript::Typing(package + "/song.zdf"));
    ASSERT_TRUE(run.loaded) << run.error;
    EXPECT_EQ(doc.slots().size(), 2u);
    EXPECT_EQ(Texts(run),
              (std::vector<std::string>{
                  "File name too long, skipped! 1" + std::string(254, 'n'),
                  "File name outside the package, skipped! 1/../x0.szf and 2999 more"}));
    std::string log = ReadFile(package + "/report.log");
    EXPECT_EQ(faulttest::CountOf(log, "Error: file name outside the package, skipped: "), 3000);
    EXPECT_EQ(faulttest::CountOf(log, "\n"), 3001);
}

}  // namespace

namespace {

// --- figures with nowhere to go, numbers the host cannot hold ----------------------------------

struct DropCase {
    const char* name;
    std::string layers;               // the content of measure 1 after its header
    std::vector<std::string> alerts;  // in order
    std::string log;
    std::vector<int16_t> durations;  // of the entries of layer 1 of measure 1
};

std::string NotImplemented(const std::string& element, const std::string& attribute,
                           const std::string& value) {
    return "not implemented\nelement: " + element + "\nattribute: " + attribute + "=" + value;
}

const char kQuarter[] = "<note ID=\"1\" DURATION=\"D1_4\" HEIGHT=\"4\"/>";

const DropCase kDropCases[] = {
    // The parts of a dropped figure (chord notes, accidentals, dots) must not go to the
    // figure before it.
    {"layers numbered 5, 0, 65537 and none",
     std::string("<layer NUMBER=\"1\">") + kQuarter +
         "</layer><layer NUMBER=\"5\">"
         "<note ID=\"2\" DURATION=\"D1_4\"><augmentation DOTS=\"1\"/></note>"
         "<chord ID=\"3\" DURATION=\"D1_4\"><chordnote ID=\"1\" HEIGHT=\"2\"/></chord></layer>"
         "<layer NUMBER=\"0\"><rest ID=\"4\" DURATION=\"D1_4\"/></layer>"
         "<layer NUMBER=\"65537\"><rest ID=\"5\" DURATION=\"D1_4\"/></layer>"
         "<layer><note ID=\"6\" DURATION=\"D1_4\"><accidental TYPE=\"SHARP\"/></note></layer>",
     {"Figures in a layer other than 1 to 4, skipped: 5 "},
     "Error: figures in a layer other than 1 to 4, skipped: 5, the first in layer 5 of measure 1 "
     "\n",
     {1024}},
    // Figures after the end tag of a layer the host does not have stay out of the host's.
    {"figures after an empty layer numbered 6",
     std::string("<layer NUMBER=\"1\">") + kQuarter +
         "</layer><layer NUMBER=\"6\"/>"
         "<note ID=\"2\" DURATION=\"D1_4\"><accidental TYPE=\"SHARP\"/><augmentation DOTS=\"2\"/>"
         "</note><rest ID=\"3\" DURATION=\"D1_4\"/>",
     {"Figures in a layer other than 1 to 4, skipped: 2 "},
     "Error: figures in a layer other than 1 to 4, skipped: 2, the first in layer 6 of measure 1 "
     "\n",
     {1024}},
    {"heights and beats the host cannot hold",
     std::string("<timesignature TYPE=\"FRACTION\" NUMERATOR=\"40000\" DENOMINATOR=\"4\"/>"
                 "<layer NUMBER=\"1\">") +
         kQuarter +
         "<note ID=\"2\" DURATION=\"D1_4\" HEIGHT=\"32767\"><augmentation DOTS=\"1\"/></note>"
         "<rest ID=\"3\" DURATION=\"D1_4\" HEIGHT=\"-40000\"/>"
         "<chord ID=\"4\" DURATION=\"D1_2\"><chordnote ID=\"1\" HEIGHT=\"4\"/>"
         "<chordnote ID=\"2\" HEIGHT=\"99999\"><accidental TYPE=\"FLAT\"/></chordnote></chord>"
         "<note ID=\"5\" DURATION=\"D1_4\" HEIGHT=\"99999999999\"/></layer>",
     {NotImplemented("timesignature", "NUMERATOR", "40000"),
      NotImplemented("note", "HEIGHT", "32767"), NotImplemented("rest", "HEIGHT", "-40000"),
      NotImplemented("chordnote", "HEIGHT", "99999"),
      NotImplemented("note", "HEIGHT", "99999999999")},
     "Error: time signature out of range for measure 1 \n"
     "Error: height out of range for note 2 of layer 1 of measure 1 \n"
     "Error: height out of range for rest 3 of layer 1 of measure 1 \n"
     "Error: height out of range for chord note 2 of layer 1 of measure 1 \n"
     "Error: height out of range for note 5 of layer 1 of measure 1 \n",
     {1024, 2048}},
};

// Figures the host has no place for are not built, and each kind is said once per document
// with its count; a number the host cannot hold is reported and changes nothing.
TEST(ImportFaults, FiguresWithNowhereToGoAreCountedAndSaidOnce) {
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::string path = dir.file("1.part.szf");
        WriteFile(path, std::string(zorve::kXmlDeclaration) + zorve::kPartRootOpen +
                            "<score ID=\"1\" TYPE=\"NORMAL\" INSTRUMENT=\"Flute\" >"
                            "<measure ID=\"1\"><header><clef TYPE=\"TREBLE\"/>"
                            "<keysignature TYPE=\"DOM\"/></header><timesignature TYPE=\"C\"/>" +
                            c.layers + "</measure></score>" + zorve::kPartRootClose);
        zhost::Document doc;
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(path));
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_EQ(Texts(run), c.alerts);
        EXPECT_EQ(ReadFile(dir.file("report.log")), c.log);
        ASSERT_EQ(doc.slots().size(), 1u);
        std::vector<int16_t> durations;
        uint32_t flags = 0;
        if (const zhost::Bytes* frame = doc.frame(doc.slots()[0], 1, 1))
            for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size(); at += ENTRY_RECORD_SIZE) {
                const uint8_t* entry = frame->data() + at;
                durations.push_back(EntryDuration(entry));
                for (int n = 0; n < EntryReadableNotes(entry); ++n)
                    flags |= NoteFlags(EntryNoteConst(entry, n));
            }
        EXPECT_EQ(durations, c.durations);
        EXPECT_EQ(flags & NOTE_FLAG_ACC_SHOWN, 0u) << "an accidental went to another note";
        for (int layer = 2; layer <= 4; ++layer) {
            const zhost::Bytes* frame = doc.frame(doc.slots()[0], 1, layer);
            EXPECT_TRUE(frame == nullptr || frame->empty()) << "layer " << layer;
        }
    }
}

// --- figures outside a layer element -------------------------------------------------------

struct LayerFrame {
    int slot, layer;
    std::vector<int16_t> durations;
};
struct CurrentLayerCase {
    const char* name;
    std::vector<std::string> parts;  // the content of measure 1 of each part after its header
    std::vector<LayerFrame> frames;  // every frame of measure 1 that holds entries
    int accidentalsShown;
    std::vector<std::string> alerts;
    std::string log;
};

const CurrentLayerCase kCurrentLayerCases[] = {
    {"after the layer's end tag",
     {std::string("<layer NUMBER=\"2\">") + kQuarter +
      "</layer><note ID=\"2\" DURATION=\"D1_4\"><accidental TYPE=\"SHARP\"/>"
      "<augmentation DOTS=\"2\"/></note><rest ID=\"3\" DURATION=\"D1_4\"/>"},
     {{1, 2, {1024, 1792, 1024}}},
     1,
     {},
     ""},
    {"after an empty layer element",
     {std::string("<layer NUMBER=\"1\">") + kQuarter + "</layer><layer NUMBER=\"3\"/>" + kQuarter},
     {{1, 1, {1024}}, {1, 3, {1024}}},
     0,
     {},
     ""},
    // The layer carries over from one document to the next, and so do the log lines' layer.
    {"before the first layer of a later document",
     {std::string("<layer NUMBER=\"2\">") + kQuarter + "</layer>",
      std::string("<note ID=\"1\" DURATION=\"D3\"/><layer NUMBER=\"1\">") + kQuarter + "</layer>"},
     {{1, 2, {1024}}, {2, 1, {1024}}, {2, 2, {1024}}},
     0,
     {NotImplemented("note", "DURATION", "D3")},
     "Error: unknown duration value for note 1 of layer 2 of measure 1 \n"},
};

// Figures go into the layer the last layer element named, wherever they stand: the importer
// does not depend on nesting, and the current layer runs on from one document to the next.
TEST(ImportFaults, FiguresOutsideALayerElementGoIntoTheCurrentLayer) {
    for (const CurrentLayerCase& c : kCurrentLayerCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::string header = std::string(zorve::kXmlDeclaration) + "<ZDF>";
        for (size_t i = 0; i < c.parts.size(); ++i) {
            std::string name = std::to_string(i + 1) + ".part.szf";
            header += "<Zdfitem><Filename>" + name + "</Filename></Zdfitem>";
            WriteFile(dir.file(name),
                      std::string(zorve::kXmlDeclaration) + zorve::kPartRootOpen + "<score ID=\"" +
                          std::to_string(i + 1) +
                          "\" TYPE=\"NORMAL\" INSTRUMENT=\"Flute\" >"
                          "<measure ID=\"1\"><header><clef TYPE=\"TREBLE\"/>"
                          "<keysignature TYPE=\"DOM\"/></header><timesignature TYPE=\"C\"/>" +
                          c.parts[i] + "</measure></score>" + zorve::kPartRootClose);
        }
        WriteFile(dir.file("part.zdf"), header + "</ZDF>");
        zhost::Document doc;
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(dir.file("part.zdf")));
        ASSERT_TRUE(run.loaded) << run.error;
        EXPECT_EQ(Texts(run), c.alerts);
        EXPECT_EQ(ReadFile(dir.file("report.log")), c.log);
        ASSERT_EQ(doc.slots().size(), c.parts.size());
        std::vector<std::string> frames, expected;
        int shown = 0;
        for (size_t slot = 1; slot <= c.parts.size(); ++slot)
            for (int layer = 1; layer <= 4; ++layer) {
                const zhost::Bytes* frame = doc.frame(doc.slots()[slot - 1], 1, layer);
                if (frame == nullptr || frame->empty()) continue;
                std::string text = std::to_string(slot) + "/" + std::to_string(layer) + ":";
                for (size_t at = 0; at + ENTRY_RECORD_SIZE <= frame->size();
                     at += ENTRY_RECORD_SIZE) {
                    const uint8_t* entry = frame->data() + at;
                    text += " " + std::to_string(EntryDuration(entry));
                    for (int n = 0; n < EntryReadableNotes(entry); ++n)
                        if (NoteFlags(EntryNoteConst(entry, n)) & NOTE_FLAG_ACC_SHOWN) ++shown;
                }
                frames.push_back(text);
            }
        for (const LayerFrame& f : c.frames) {
            std::string text = std::to_string(f.slot) + "/" + std::to_string(f.layer) + ":";
            for (int16_t d : f.durations) text += " " + std::to_string(d);
            expected.push_back(text);
        }
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(shown, c.accidentalsShown);
    }
}

}  // namespace
