// The import command end to end through the stand-in host: which file is read, what the
// document holds afterwards, and what the user and the report log were told.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "host/win_facilities.h"
#include "tests/import/test_driver_fixture.h"
#include "tests/support/score_builder.h"

using importtest::HeaderDocument;
using importtest::ImportTest;
using importtest::Measures;
using importtest::ScoreDocument;
using importtest::Snapshot;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;
using Texts = std::vector<std::string>;

namespace {

// A document with two staves, three measures and notes: something an import must replace
// and a cancelled one must leave alone.
void BuildScore(zhost::Document& doc) {
    testsupport::ScoreBuilder builder(doc);
    int16_t first = builder.AddStaff();
    builder.AddStaff();
    builder.AddMeasures(3);
    builder.SetEntries(first, 2, 1, {testsupport::Note(1024, {0}), testsupport::Rest(1024)});
}

// Changes into a folder for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path) {
        if (getcwd(saved_, sizeof saved_) == nullptr) saved_[0] = '\0';
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~WorkingDirectory() {
        if (saved_[0] != '\0' && chdir(saved_) != 0) ADD_FAILURE() << "cannot return";
    }

private:
    char saved_[PATH_MAX];
};

}  // namespace

class PackageImport : public ImportTest {
protected:
    // Main.szf would add a staff numbered 9 with five measures if it were ever read.
    void WritePackage() {
        WriteFile(dir.file("Main.szf"), ScoreDocument(Measures(5), "Main", 9));
        WriteFile(dir.file("1.Main.szf"), ScoreDocument(Measures(2), "Oboe", 1));
        WriteFile(dir.file("2.Main.szf"), ScoreDocument(Measures(3), "Horn", 2));
        WriteFile(dir.file("Main.zdf"), HeaderDocument({"Main.szf", "1.Main.szf", "2.Main.szf"}));
    }
    void ExpectPartsImported() {
        EXPECT_EQ(Alerts(), Texts{});
        EXPECT_EQ(StaffNumbers(), (std::vector<int>{1, 2}));
        EXPECT_EQ(doc.measureCount(), 3);
        EXPECT_EQ(EntriesAt(1, 2), 1u);
        EXPECT_EQ(EntriesAt(2, 3), 1u);
        EXPECT_EQ(zhost::CurrentSession().progressStarted, 2);
        EXPECT_EQ(zhost::CurrentSession().progressEnded, 2);
        EXPECT_EQ(ReadFile(dir.file("report.log")), "");
    }
};

TEST_F(PackageImport, HeaderImportsThePartDocumentsInOrderAndNeverTheMain) {
    BuildScore(doc);
    WritePackage();
    Import(dir.file("Main.zdf"));
    ExpectPartsImported();
}

TEST_F(PackageImport, HeaderChosenByBareNameReadsPartsByBareNames) {
    WritePackage();
    WorkingDirectory inside(dir.path());
    Import("Main.zdf");
    ExpectPartsImported();
}

TEST_F(ImportTest, ScoreDocumentIsReadAsOneStaffEvenWithHeaderItems) {
    BuildScore(doc);
    std::string path = dir.file("song.szf");
    WriteFile(path, ScoreDocument(Measures(2) + "<Zdfitem><Filename>1.x.szf</Filename></Zdfitem>"));
    Import(path);
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(StaffNumbers(), std::vector<int>{1});
    EXPECT_EQ(doc.measureCount(), 2);
    EXPECT_EQ(EntriesAt(1, 1), 1u);
    EXPECT_EQ(EntriesAt(1, 2), 1u);
    EXPECT_EQ(zhost::CurrentSession().progressTotal, 2);
    EXPECT_EQ(ReadFile(dir.file("report.log")), "");
}

TEST_F(ImportTest, ReportLogIsTruncatedEachRun) {
    WriteFile(dir.file("report.log"), "a line of an earlier run\n");
    WriteFile(dir.file("1.p.szf"), ScoreDocument(Measures(1)));
    WriteFile(dir.file("p.zdf"), HeaderDocument({"1.p.szf", "2.p.szf"}));
    Import(dir.file("p.zdf"));
    std::string missing = dir.file("2.p.szf");
    EXPECT_EQ(Alerts(), Texts{"Score file not found, skipped! " + missing});
    EXPECT_EQ(ReadFile(dir.file("report.log")),
              "Error: score file not found, skipped: " + missing + "\n");
    EXPECT_EQ(StaffNumbers(), std::vector<int>{1});

    WriteFile(dir.file("p.zdf"), HeaderDocument({"1.p.szf"}));
    Import(dir.file("p.zdf"));
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(ReadFile(dir.file("report.log")), "");
}

// Whatever was in the document, a header without part documents leaves one empty measure
// and no staff, an empty log, and the document redrawn.
TEST_F(ImportTest, HeaderWithoutPartsClearsTheDocument) {
    WriteFile(dir.file("Main.zdf"), HeaderDocument({"Main.szf"}));
    for (bool built : {false, true}) {
        zhost::Document fresh;
        doc = fresh;
        if (built) BuildScore(doc);
        zhost::CurrentSession().layoutUpdates = 0;
        Import(dir.file("Main.zdf"));
        EXPECT_EQ(Alerts(), Texts{}) << built;
        EXPECT_TRUE(doc.slots().empty()) << built;
        EXPECT_EQ(doc.measureCount(), 1) << built;
        EXPECT_EQ(doc.frame(1, 1, 1), nullptr) << built;
        EXPECT_TRUE(FileExists(dir.file("report.log"))) << built;
        EXPECT_GE(zhost::CurrentSession().layoutUpdates, 1) << built;
    }
}

TEST_F(ImportTest, CancelLeavesTheDocumentUntouched) {
    BuildScore(doc);
    std::string before = Snapshot(doc);
    Import({});
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(zhost::CurrentSession().dialogsRun, std::vector<int>{20100});
}

// A path that cannot be read keeps the dialog open with the focus on the path; Cancel then
// ends the command with the document as it was. A pipe is not read: it would wait forever.
TEST_F(ImportTest, UnreadablePathAsksAgain) {
    BuildScore(doc);
    std::string before = Snapshot(doc);
    std::string pipe = dir.file("pipe.zdf");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (std::string path : {dir.file("missing.zdf"), dir.path(), pipe, std::string()}) {
        Import({path});
        EXPECT_EQ(Alerts(), Texts{"File not found.Please retype! "}) << path;
        EXPECT_EQ(zhost::CurrentSession().focusedItem, 20101) << path;
        EXPECT_EQ(Snapshot(doc), before) << path;
        EXPECT_FALSE(FileExists(dir.file("report.log"))) << path;
    }
}

TEST_F(ImportTest, RetypedPathIsImported) {
    std::string path = dir.file("song.szf");
    WriteFile(path, ScoreDocument(Measures(1)));
    Import({dir.file("sogn.szf"), path});
    EXPECT_EQ(Alerts(), Texts{"File not found.Please retype! "});
    EXPECT_EQ(StaffNumbers(), std::vector<int>{1});
}

TEST_F(ImportTest, FileWithNeitherTagChangesNothing) {
    BuildScore(doc);
    std::string before = Snapshot(doc);
    std::string path = dir.file("notes.xml");
    // "<score" followed by a line break is not a score tag; "Score" is another name.
    WriteFile(path, "<?xml version=\"1.0\"?><doc><score\nID=\"1\"/><Score/><Zdfitems/></doc>");
    Import(path);
    EXPECT_EQ(Alerts(), Texts{"There's no information from this file "});
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_FALSE(FileExists(dir.file("report.log")));
}

TEST_F(ImportTest, DocumentCutInsideAMeasureKeepsWhatWasBuilt) {
    std::string path = dir.file("cut.szf");
    std::string whole =
        ScoreDocument(Measures(2) +
                      "<measure ID=\"3\"><layer NUMBER=\"1\"><note ID=\"1\" DURATION=\"D1_4\" "
                      "HEIGHT=\"2\"/><note ID=\"2\" DURATION=\"D1_4\" HEIGHT=\"3\"/>");
    WriteFile(path, whole.substr(0, whole.find("<note ID=\"2\"") + 8));
    Import(path);
    EXPECT_EQ(Alerts(), (Texts{"Fatal error! ", "Error loading XML file: " + path + " Load XML"}));
    EXPECT_EQ(doc.measureCount(), 3);
    EXPECT_EQ(EntriesAt(1, 1), 1u);
    EXPECT_EQ(EntriesAt(1, 3), 1u);
}

// Unknown and wrongly cased elements are skipped without a word; the known elements inside
// an unknown one are still read.
TEST_F(ImportTest, UnknownElementsAreSkippedAndTheirChildrenRead) {
    std::string path = dir.file("odd.szf");
    WriteFile(path, ScoreDocument("<measure ID=\"1\"/><unknown KIND=\"x\"><measure ID=\"2\"/>"
                                  "</unknown><Measure ID=\"3\"/><MEASURE/><measure ID=\"3\">"
                                  "<wrapper><layer NUMBER=\"1\"><Note DURATION=\"D1_4\"/>"
                                  "<note ID=\"1\" DURATION=\"D1_4\" HEIGHT=\"4\"/></layer>"
                                  "</wrapper></measure>"));
    Import(path);
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(doc.measureCount(), 3);
    EXPECT_EQ(EntriesAt(1, 3), 1u);
    EXPECT_EQ(ReadFile(dir.file("report.log")), "");
}

// --- hostile packages ------------------------------------------------------------------------

TEST_F(ImportTest, FilenameLeavingThePackageIsNotRead) {
    // 1.x/../../1.evil.szf would reach a score beside the package folder.
    testsupport::WriteFile(dir.file("1.evil.szf"), ScoreDocument(Measures(4), "Evil", 7));
    std::string package = dir.file("pkg");
    ASSERT_EQ(WinCreateDirectory(package.c_str()), WIN_DIR_CREATED);
    ASSERT_EQ(WinCreateDirectory((package + "/1.x").c_str()), WIN_DIR_CREATED);
    WriteFile(package + "/2.p.szf", ScoreDocument(Measures(1), "Oboe", 2));
    WriteFile(package + "/p.zdf", HeaderDocument({"1.x/../../1.evil.szf", "2.p.szf"}));
    Import(package + "/p.zdf");
    EXPECT_EQ(Alerts(), Texts{"File name outside the package, skipped! 1.x/../../1.evil.szf"});
    EXPECT_EQ(StaffNumbers(), std::vector<int>{2});
    EXPECT_EQ(ReadFile(package + "/report.log"),
              "Error: file name outside the package, skipped: 1.x/../../1.evil.szf\n");
}

TEST_F(ImportTest, OverlongFilenameIsSkipped) {
    std::string longName = "1" + std::string(9999, 'a');
    WriteFile(dir.file("2.p.szf"), ScoreDocument(Measures(1), "Oboe", 2));
    WriteFile(dir.file("p.zdf"), HeaderDocument({longName, "2.p.szf"}));
    Import(dir.file("p.zdf"));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], "File name too long, skipped! " + longName.substr(0, 255));
    EXPECT_EQ(StaffNumbers(), std::vector<int>{2});
}

// A folder in the way of the report log: the import goes on without a log.
TEST_F(ImportTest, ImportGoesOnWhenTheLogCannotBeCreated) {
    ASSERT_EQ(WinCreateDirectory(dir.file("report.log").c_str()), WIN_DIR_CREATED);
    WriteFile(dir.file("1.p.szf"), ScoreDocument(Measures(2)));
    WriteFile(dir.file("p.zdf"), HeaderDocument({"1/x.szf", "1.p.szf"}));
    Import(dir.file("p.zdf"));
    EXPECT_EQ(Alerts(), (Texts{"Report log cannot be written, importing without it! " +
                                   dir.file("report.log"),
                               "File name outside the package, skipped! 1/x.szf"}));
    EXPECT_EQ(StaffNumbers(), std::vector<int>{1});
    EXPECT_EQ(doc.measureCount(), 2);
    EXPECT_EQ(gImport.run.reportLog, nullptr);
}

// What a part score carries that is not built is told in the report log at each score's end:
// one line per kind of horizontal read, one for the small figures that came back plain; no
// alert for either, and the document is the same as without them.
TEST_F(PackageImport, HorizontalsAndSmallFiguresLeftBehindAreCountedPerStaff) {
    const std::string horizontals =
        "<horizontal ID=\"1\" TYPE=\"TIE\" UPDOWN=\"UP\" ><address MEASURE=\"1\" LAYER=\"1\" "
        "FIGURE=\"1\" CHORD.OR.BEAM=\"0\" CHORD.IN.BEAM=\"0\"/><address MEASURE=\"2\" LAYER=\"1\" "
        "FIGURE=\"1\" CHORD.OR.BEAM=\"0\" CHORD.IN.BEAM=\"0\"/></horizontal>"
        "<horizontal ID=\"2\" TYPE=\"SLUR\" UPDOWN=\"UP\" ></horizontal>"
        "<horizontal ID=\"3\" TYPE=\"TIE\" UPDOWN=\"UP\" ></horizontal>"
        "<horizontal ID=\"4\" TYPE=\"TUPLE\" UPDOWN=\"DOWN\" TUPLENUMBER=\"3\" TUPLELINE=\"TRUE\">"
        "</horizontal><horizontal ID=\"5\" TYPE=\"CRESCENDO\" UPDOWN=\"UP\" ></horizontal>";
    const std::string small =
        "<measure ID=\"3\"><layer NUMBER=\"1\"><note ID=\"1\" DURATION=\"D1_8\" SIZE=\"SMALL\" "
        "HEIGHT=\"2\"/><chord ID=\"2\" DURATION=\"D1_8\" SIZE=\"SMALL\"><chordnote ID=\"1\" "
        "HEIGHT=\"2\"/></chord><rest ID=\"3\" DURATION=\"D1_8\" SIZE=\"SMALL\" HEIGHT=\"4\"/>"
        "<note ID=\"4\" DURATION=\"D1_8\" SIZE=\"SMALL\" STATUS=\"GRACED\" HEIGHT=\"2\"/>"
        "<note ID=\"5\" DURATION=\"D1_8\" SIZE=\"NORMAL\" HEIGHT=\"2\"/></layer></measure>";
    WriteFile(dir.file("1.Main.szf"), ScoreDocument(Measures(2) + horizontals, "Oboe", 1));
    WriteFile(dir.file("2.Main.szf"), ScoreDocument(Measures(2) + small, "Horn", 4));
    WriteFile(dir.file("3.Main.szf"), ScoreDocument(Measures(3), "Tuba", 3));
    WriteFile(dir.file("Main.zdf"), HeaderDocument({"1.Main.szf", "2.Main.szf", "3.Main.szf"}));
    doc = zhost::Document();
    Import(dir.file("Main.zdf"));
    EXPECT_EQ(Alerts(), Texts{});
    EXPECT_EQ(ReadFile(dir.file("report.log")),
              "Error: SLUR horizontals not built in staff 1: 1 \n"
              "Error: TIE horizontals not built in staff 1: 2 \n"
              "Error: TUPLE horizontals not built in staff 1: 1 \n"
              "Error: CRESCENDO horizontals not built in staff 1: 1 \n"
              "Error: small (grace) figures built as plain figures in staff 4: 3 \n");
    std::string withLosses = Snapshot(doc);

    WriteFile(dir.file("1.Main.szf"), ScoreDocument(Measures(2), "Oboe", 1));
    std::string plain = small;
    for (size_t at; (at = plain.find(" SIZE=\"SMALL\"")) != std::string::npos;) plain.erase(at, 13);
    WriteFile(dir.file("2.Main.szf"), ScoreDocument(Measures(2) + plain, "Horn", 4));
    doc = zhost::Document();
    Import(dir.file("Main.zdf"));
    EXPECT_EQ(ReadFile(dir.file("report.log")), "");
    EXPECT_EQ(Snapshot(doc), withLosses);
}
