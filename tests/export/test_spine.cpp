// End-to-end runs of the export command in-process: a document built with the score builder,
// the user scripted through the session, and the package written to a temporary folder.
// The written files are compared byte for byte with the expected files under
// tests/export/expected/<case>/, and every document must parse with Xerces-C++.
//
// Setting ZORVE_UPDATE_EXPECTED=1 rewrites the expected files from the output; read every
// changed line against the format before committing it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_state.h"
#include "export/export_score.h"
#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/win_facilities.h"
#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/expectations.h"
#include "tests/support/host_fixture.h"
#include "tests/support/score_builder.h"
#include "tests/support/test_support.h"

// Without extern a const object at namespace scope would have internal linkage in C++, and the
// table defined elsewhere would not be found.
extern "C" const ResourceTable PluginResources;

namespace {

using testsupport::ReadFile;
using zhost::DialogAction;

// The default positions run from 0 to REGION_POSITION_END, so a test that gives only slots and
// measures selects whole measures. Both slots and both measures are inclusive: Region(3, 1, 4, 1)
// exports staves 3 and 4.
SelectionRegion Region(int16_t startSlot, int16_t startMeasure, int16_t endSlot, int16_t endMeasure,
                       int32_t startPosition = 0, int32_t endPosition = REGION_POSITION_END) {
    SelectionRegion r{};
    r.startSlot = startSlot;
    r.startMeasure = startMeasure;
    r.startPosition = startPosition;
    r.endSlot = endSlot;
    r.endMeasure = endMeasure;
    r.endPosition = endPosition;
    return r;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The length is compared first because the unsigned subtraction below would wrap when the text
    // is shorter than its expected end.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after the last hit, not after its end, so overlapping hits
    // would count too. The tags counted here cannot overlap.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

using testsupport::AlertIds;

// Each test fills the document through the score builder, scripts the user's answers in the
// session, runs the export and then reads back the files, alerts, report numbers and saved
// directory.
class SpineTest : public testsupport::HostFixture {
protected:
    // The base fixture is set up first because the registry, the mapping table and the context are
    // built on it. The registry path is kept so that SavedDirectory can look into the same one
    // later.
    void SetUp() override {
        HostFixture::SetUp();
        registry = UseOwnRegistry();
        WriteEmptyMappingTable();
        MakeContext(&PluginResources);
    }

    // Runs the export with the user typing `typed` into the directory dialog.
    void Export(SelectionRegion region, const std::string& typed) {
        // The action is queued before the call because the dialog opens inside ExportScore, which
        // returns when the run is over.
        zhost::CurrentSession().dialogScript.push_back({DialogAction::Type, typed});
        ExportScore(context, &region, nullptr);
    }

    // The saved directory, up to its first NUL; "<none>" when nothing was saved.
    std::string SavedDirectory() {
        uint32_t size = 0;
        std::string saved = testsupport::SavedDirectory(registry, &size);
        if (saved.empty()) return "<none>";
        // The value is saved at the full buffer size of WIN_MAX_PATH, not at the length of its
        // text, which is why a reader has to stop at the first NUL.
        EXPECT_EQ(size, (uint32_t)WIN_MAX_PATH);
        return saved;
    }

    // Compares every file of the package with the expected files of `caseName`, and checks
    // that each document is well-formed.
    void ExpectPackage(const std::string& caseName, const std::string& package) {
        std::string expected = testsupport::TestDataDir() + "/export/expected/" + caseName;
        std::vector<std::string> written = testsupport::ExpectWellFormedPackage(package);
        for (const std::string& name : written)
            testsupport::ExpectSameAsExpected(ReadFile(package + "/" + name), expected + "/" + name,
                                              caseName + "/" + name);
        // The loop above visits the files that were written, so an expected file the export failed
        // to write shows up only in this comparison of the two lists.
        EXPECT_EQ(written, testsupport::ListFiles(expected));
    }
    void ExpectWellFormed(const std::string& path) {
        // The staff logs are plain text, not XML, so callers can pass whole file lists without
        // sorting the logs out.
        if (EndsWith(path, ".log")) return;
        std::string error;
        EXPECT_TRUE(testsupport::ParsesWithXerces(path, &error)) << path << ": " << error;
    }

    const std::map<int, int32_t>& ReportNumbers() {
        // The function returns a reference, so the case without a report needs an empty map that
        // outlives the call. Looking up an item in it with at() throws and fails the test.
        static const std::map<int, int32_t> kNone;
        const auto& reports = zhost::CurrentSession().reports;
        return reports.empty() ? kNone : reports.back().numbers;
    }

    // The builder writes into the fixture's own document. Tests that make a fresh document need a
    // builder of their own, since this one stays bound to doc.
    testsupport::ScoreBuilder score{doc};
    std::string registry;
};

// --- whole packages, byte for byte ---------------------------------------------------------

TEST_F(SpineTest, OneStaffOneMeasure) {
    score.AddStaff({"^fontTxt(Times New Roman,4096)^size(12)^nfx(0)Flute",
                    "^fontTxt(Times New Roman,4096)^size(12)^nfx(0)Fl."});
    score.AddMeasure();
    Export(Region(1, 1, 1, 1), dir.file("song"));

    ExpectPackage("one_staff_one_measure", dir.file("song.zdf"));
    EXPECT_TRUE(AlertIds().empty());
    EXPECT_EQ(SavedDirectory(), dir.file("song.zdf"));
    // Progress counts one step for each measure of each staff, here 1 x 1.
    EXPECT_EQ(zhost::CurrentSession().progressTotal, 1);
    EXPECT_EQ(zhost::CurrentSession().progressEnded, 1);
    ASSERT_EQ(zhost::CurrentSession().reports.size(), 1u);
    EXPECT_EQ(zhost::CurrentSession().reports[0].dialogId, 20128);
}

TEST_F(SpineTest, TwoStavesFromSlotTwoOverTwoEmptyMeasures) {
    score.AddStaff({"Piccolo", "Picc."});
    score.AddStaff({"Oboe", "Ob."});
    score.AddStaff({"^fontTxt(Arial,4096)^size(10)^nfx(0)Guitar", "Gtr.", 6, 6});
    score.AddMeasures(2);
    // Slots 2 and 3 are exported, so Piccolo in slot 1 must not appear, and the files are numbered
    // from 2.
    Export(Region(2, 1, 3, 2), dir.file("duo"));

    ExpectPackage("two_staves_from_slot_2", dir.file("duo.zdf"));
    // Per staff: 2 measures, 1 staff system, 2 time signatures, 2 measure numbers.
    const auto& numbers = ReportNumbers();
    // Each staff gives 2 + 1 + 2 + 2 = 7 elements, so two staves give 14. Item 45 is the total
    // found, 46 the total saved and 47 the percentage, 100 when both agree.
    EXPECT_EQ(numbers.at(45), 14);
    EXPECT_EQ(numbers.at(46), 14);
    EXPECT_EQ(numbers.at(47), 100);
}

// --- the statistics of a run -------------------------------------------------------------

TEST_F(SpineTest, ReportOfOneStaffOverTwoEmptyMeasures) {
    score.AddStaff({"Horn", "Hn."});
    score.AddMeasures(2);
    Export(Region(1, 1, 1, 2), dir.file("horn"));

    const auto& numbers = ReportNumbers();
    struct Item {
        int item;
        int32_t value;
    };
    // An item number stands for what was found, and the same number plus 100 for what was saved: 3
    // and 103 are the measures. The totals are 2 + 1 + 2 + 2 = 7.
    const Item kItems[] = {
        {3, 2},  {103, 2},  // Measure
        {43, 1}, {143, 1},  // Staff Systems
        {15, 2}, {115, 2},  // Time Sig. Changes
        {19, 2}, {119, 2},  // Measure Numbers
        {6, 0},  {106, 0},  // Rests: the rest of an empty measure is not counted
        {5, 0},  {14, 0},   // Grace Notes, Key Changes
        {45, 7}, {46, 7},  {47, 100},
    };
    for (const Item& i : kItems) EXPECT_EQ(numbers.at(i.item), i.value) << "item " << i.item;
    // The exact size catches an item that is added or dropped without being listed above.
    EXPECT_EQ(numbers.size(), 47u);
}

// --- the package directory ---------------------------------------------------------------

TEST_F(SpineTest, TypedPathGivesPackageDirectoryAndName) {
    struct Case {
        const char* typed;
        const char* directory;
        const char* name;
    };
    // A path without an extension gets .zdf, while one that is typed stays on the directory. The
    // name inside the package loses its last extension only, so take.2.zdf gives take.2.
    const Case kCases[] = {
        {"song", "song.zdf", "song"},
        {"song.abc", "song.abc", "song"},
        {"take.2.zdf", "take.2.zdf", "take.2"},
    };
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        // The cases share one session, so alerts, reports and scripted answers of the previous
        // case are cleared first. The quiet setting is made again after each reset.
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        Export(Region(1, 1, 1, 1), dir.file(c.typed));
        std::string package = dir.file(c.directory);
        std::string name = c.name;
        // One staff gives four files. The header inside always ends in .zdf here, even when the
        // directory itself was typed as song.abc.
        EXPECT_EQ(testsupport::ListFiles(package),
                  (std::vector<std::string>{"1." + name + ".log", "1." + name + ".szf",
                                            name + ".szf", name + ".zdf"}));
        EXPECT_NE(ReadFile(package + "/" + name + ".zdf").find("<Filename>1." + name + ".szf"),
                  std::string::npos);
        EXPECT_EQ(SavedDirectory(), package);
    }
}

TEST_F(SpineTest, NextRunOffersTheSavedDirectoryAndAsksBeforeOverwriting) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    Export(Region(1, 1, 1, 1), dir.file("song"));
    // The first run supplies both the saved directory that the later runs offer and the text that
    // a completed second run must reproduce.
    std::string first = ReadFile(dir.file("song.zdf/1.song.szf"));

    struct Case {
        int answer;
        bool goesOn;
    };
    for (const Case c : {Case{HOST_ANSWER_NO, false}, Case{HOST_ANSWER_YES, true}}) {
        SCOPED_TRACE(c.answer);
        // The part score is replaced by a marker, so its content afterwards tells whether the run
        // wrote the file again or left it alone.
        testsupport::WriteFile(dir.file("song.zdf/1.song.szf"), "old");
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        // The answer has to be set after the reset, and before ExportScore asks the question.
        zhost::CurrentSession().questionAnswer = c.answer;
        // Confirm types nothing and accepts the path the dialog offers, so this run depends on the
        // directory saved by the first one.
        zhost::CurrentSession().dialogScript.push_back({DialogAction::Confirm, ""});
        SelectionRegion region = Region(1, 1, 1, 1);
        ExportScore(context, &region, nullptr);

        ASSERT_EQ(AlertIds(), std::vector<int>{9});
        EXPECT_EQ(zhost::CurrentSession().alerts[0].kind, HOST_ALERT_QUESTION);
        EXPECT_EQ(zhost::CurrentSession().alerts[0].text, "Overwrite ZDF File?");
        // After No the marker must still be there, which shows that the question comes before any
        // part file is opened. After Yes the text equals that of the first run.
        EXPECT_EQ(ReadFile(dir.file("song.zdf/1.song.szf")), c.goesOn ? first : "old");
        EXPECT_EQ(zhost::CurrentSession().reports.size(), c.goesOn ? 1u : 0u);
        EXPECT_EQ(zhost::CurrentSession().progressStarted, c.goesOn ? 1 : 0);
    }
}

TEST_F(SpineTest, PathProblemsEndTheRunWithAlertFour) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    // The file name alone has WIN_MAX_PATH characters, so with the folder in front the path cannot
    // fit the buffer.
    const std::string tooLong = dir.file(std::string(WIN_MAX_PATH, 'a'));
    // 257 characters: they fit the buffer, but not with ".zdf" appended.
    std::string noRoomForExtension = dir.path() + "/";
    while (noRoomForExtension.size() + 2 <= 240) noRoomForExtension += "./";
    // Each "./" added above names the same folder, so the path grows to 239 or 240 characters
    // without new directories. The name fills it up to 257, and .zdf would make 261, more than the
    // 259 that fit beside the NUL. The folder's own path may have at most 253 characters, or the
    // count of fillers would wrap.
    noRoomForExtension += std::string(257 - 4 - noRoomForExtension.size(), 'x') + "song";
    ASSERT_EQ(noRoomForExtension.size(), 257u);
    struct Case {
        const char* what;
        std::vector<DialogAction> script;
    };
    // An empty script stands for a user who cancels the dialog. The other rows type one path each,
    // and all of them must end in the same alert.
    const Case kCases[] = {
        {"cancelled", {}},
        {"parent missing", {{DialogAction::Type, dir.file("missing/song")}}},
        {"too long", {{DialogAction::Type, tooLong}}},
        {"no room for .zdf", {{DialogAction::Type, noRoomForExtension}}},
        {"no file name", {{DialogAction::Type, dir.path() + "/"}}},
        {"markup in the name", {{DialogAction::Type, dir.file("R&B")}}},
        {"tag in the name", {{DialogAction::Type, dir.file("a<b")}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        for (const DialogAction& a : c.script) zhost::CurrentSession().dialogScript.push_back(a);
        SelectionRegion region = Region(1, 1, 1, 1);
        ExportScore(context, &region, nullptr);
        ASSERT_EQ(AlertIds(), std::vector<int>{4});
        EXPECT_EQ(zhost::CurrentSession().alerts[0].text, "Path non correct!");
        // The path is checked before the progress display starts, so a refused path leaves no
        // progress, no report and no saved directory.
        EXPECT_EQ(zhost::CurrentSession().progressStarted, 0);
        EXPECT_TRUE(zhost::CurrentSession().reports.empty());
        EXPECT_EQ(SavedDirectory(), "<none>");
    }
    // The mapping table is the sole file in the folder, so no refused path left a package or a
    // part of one behind.
    EXPECT_EQ(testsupport::ListFiles(dir.path()), (std::vector<std::string>{"ExportZORVEXML.tab"}));
}

TEST_F(SpineTest, SavedDirectoryWithoutTerminatorIsCut) {
    // 260 bytes and no NUL: the text is the first 259 of them.
    std::string package = dir.file("song.zdf");
    // Leading slashes fill the value to 259 characters and do not change which folder it names.
    // The X is byte 260, where the NUL would normally stand.
    std::string value = std::string(WIN_MAX_PATH - 1 - package.size(), '/') + package + "X";
    ASSERT_EQ(value.size(), (size_t)WIN_MAX_PATH);
    WinRegKey key = nullptr;
    ASSERT_EQ(WinRegOpenKey("Software\\FinalePlugIn", 1, &key), WIN_ERROR_SUCCESS);
    // The length is given without a terminator, so the stored value has no NUL anywhere in its 260
    // bytes.
    WinRegSetValue(key, "Export-ZORVEXML", value.data(), (uint32_t)value.size());
    WinRegCloseKey(key);

    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    zhost::CurrentSession().dialogScript.push_back({DialogAction::Confirm, ""});
    SelectionRegion region = Region(1, 1, 1, 1);
    ExportScore(context, &region, nullptr);
    // The streamed text is evaluated only when the check fails, so alerts[0] is not touched while
    // the list is empty.
    EXPECT_EQ(AlertIds(), std::vector<int>{}) << zhost::CurrentSession().alerts[0].text;
    // The package is found under its true name, so the X was cut off. Had it been kept, the path
    // would end in song.zdfX.
    EXPECT_TRUE(testsupport::FileExists(package + "/1.song.szf"));
}

// --- the region ------------------------------------------------------------------------------

TEST_F(SpineTest, FirstRegionPointerNullExportsTheSecond) {
    score.AddStaff({"Flute", "Fl."});
    score.AddStaff({"Oboe", "Ob."});
    score.AddMeasure();
    zhost::CurrentSession().dialogScript.push_back({DialogAction::Type, dir.file("song")});
    SelectionRegion second = Region(2, 1, 2, 1);
    // With a null first pointer the second region decides, and slot 2 in the file names shows that
    // it was used.
    ExportScore(context, nullptr, &second);
    EXPECT_EQ(testsupport::ListFiles(dir.file("song.zdf")),
              (std::vector<std::string>{"2.song.log", "2.song.szf", "song.szf", "song.zdf"}));
}

TEST_F(SpineTest, FilesAndScoreIdsCarryTheSlot) {
    for (int i = 0; i < 4; ++i) score.AddStaff({"Staff", "St."});
    score.AddMeasure();
    // The region starts at slot 3 of four staves, so numbering by slot differs from counting the
    // exported staves, which would give 1 and 2.
    Export(Region(3, 1, 4, 1), dir.file("song"));
    std::string package = dir.file("song.zdf");
    EXPECT_EQ(testsupport::ListFiles(package),
              (std::vector<std::string>{"3.song.log", "3.song.szf", "4.song.log", "4.song.szf",
                                        "song.szf", "song.zdf"}));
    EXPECT_NE(ReadFile(package + "/3.song.szf").find("<score ID=\"3\" "), std::string::npos);
    EXPECT_NE(ReadFile(package + "/4.song.szf").find("<score ID=\"4\" "), std::string::npos);
    std::string header = ReadFile(package + "/song.zdf");
    EXPECT_LT(header.find("<Textual_description>Part 3<"), header.find("Part 4<"));
}

TEST_F(SpineTest, PositionBoundsSelectEntriesOfFirstAndLastMeasure) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(3);
    std::vector<testsupport::EntrySpec> quarters;
    // Four quarters of 1024 start at 0, 1024, 2048 and 3072 in each measure.
    for (int16_t i = 0; i < 4; ++i) quarters.push_back(testsupport::Note(1024, {i}));
    for (int m = 1; m <= 3; ++m) ASSERT_TRUE(score.SetEntries(1, m, 1, quarters));
    // From the second quarter of measure 1 to the third quarter of measure 3.
    Export(Region(1, 1, 1, 3, 1024, 2048), dir.file("song"));

    std::string part = ReadFile(dir.file("song.zdf/1.song.szf"));
    // The start bound applies to the first measure and leaves 1024, 2048 and 3072. The end bound
    // applies to the last and is inclusive, leaving 0, 1024 and 2048. The measure between keeps
    // all four.
    const int kNotesPerMeasure[] = {3, 4, 3};
    for (int m = 1; m <= 3; ++m) {
        // The closing quote belongs to the search text, so that measure 1 would not match measure
        // 10.
        std::string open = "<measure PROGRESSIVE=\"" + std::to_string(m) + "\"";
        size_t begin = part.find(open);
        size_t end = part.find("</measure>", begin);
        // This check has to come before substr, which throws when its start is npos.
        ASSERT_NE(begin, std::string::npos);
        EXPECT_EQ(CountOf(part.substr(begin, end - begin), "<note "), kNotesPerMeasure[m - 1])
            << "measure " << m;
    }
    ExpectWellFormed(dir.file("song.zdf/1.song.szf"));
}

TEST_F(SpineTest, LayersOneAndTwoAreWrittenThreeAndFourNever) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(2);
    // Measure 1 gets one note in layer 2, and in layer 3 a chord of three notes and a grace note.
    // Measure 2 has a single rest in layer 4.
    ASSERT_TRUE(score.SetEntries(1, 1, 2, {testsupport::Note(4096, {0})}));
    ASSERT_TRUE(score.SetEntries(
        1, 1, 3,
        {testsupport::Note(2048, {1, 3, 5}), testsupport::Note(256, {2}, ENTRY_FLAG_GRACE)}));
    ASSERT_TRUE(score.SetEntries(1, 2, 4, {testsupport::Rest(4096)}));
    Export(Region(1, 1, 1, 2), dir.file("song"));

    std::string part = ReadFile(dir.file("song.zdf/1.song.szf"));
    size_t second = part.find("<measure PROGRESSIVE=\"2\"");
    // The text is cut where measure 2 begins, so that layers and rests can be counted for each
    // measure separately.
    std::string m1 = part.substr(0, second);
    std::string m2 = part.substr(second);
    // Measure 1: only layer 2 has entries, and no substitute rest.
    EXPECT_EQ(CountOf(m1, "<layer "), 1);
    EXPECT_NE(m1.find("<layer NUMBER=\"2\"><note ID=\"1\""), std::string::npos);
    EXPECT_EQ(CountOf(m1, "<rest "), 0);
    // Measure 2: only layer 4 has entries, so it counts as empty.
    EXPECT_NE(m2.find("<layer NUMBER=\"1\"><rest ID=\"1\" DURATION=\"D1\" HEIGHT=\"6\"></rest>"
                      "</layer>"),
              std::string::npos);
    EXPECT_EQ(CountOf(part, "<note "), 1);

    // What layers 3 and 4 hold is found and not saved, so the percentage tells it; the grace
    // note counts as a note, as in the written layers.
    const auto& numbers = ReportNumbers();
    EXPECT_EQ(numbers.at(4), 5);    // Notes found: 1 in layer 2, 3 + 1 in layer 3
    EXPECT_EQ(numbers.at(104), 1);  // saved
    EXPECT_EQ(numbers.at(6), 1);    // Rests found: the rest of layer 4
    EXPECT_EQ(numbers.at(106), 0);  // the substitute rest of measure 2 is not counted
    EXPECT_EQ(numbers.at(5), 0);    // Grace Notes
    EXPECT_EQ(numbers.at(105), 0);
    // Left out are the 3 + 1 notes of layer 3 and the rest of layer 4, five in all.
    EXPECT_EQ(numbers.at(45) - numbers.at(46), 5);
    EXPECT_LT(numbers.at(47), 100);
    std::string log = ReadFile(dir.file("song.zdf/1.song.log"));
    // The log counts entries, not notes: the chord is one, the grace note and the rest are the
    // others. The line appears once for the staff, although the entries lie in two measures.
    EXPECT_EQ(CountOf(log, "Layers 3 and 4 not exported: 3 entries\n"), 1);
}

TEST_F(SpineTest, MeasureThatTheLayoutCannotPlaceEndsTheFirstStaffWhole) {
    score.AddStaff({"Flute", "Fl."});
    score.AddStaff({"Oboe", "Ob."});
    score.AddMeasures(4);
    // The layout holds one system with measures 1 and 2 only.
    doc.layoutGiven = true;
    std::vector<uint8_t> page(22, 0), system(20, 0);
    LeSetU16(page.data(), 8, 1);
    LeSetU16(system.data(), 8, 1);
    // The end is exclusive, so 3 keeps measures 1 and 2 in the system and leaves 3 and 4 without
    // one.
    LeSetU16(system.data(), 10, 3);
    score.PutRecord(TAG_PAGE, {1, 0}, page);
    score.PutRecord(TAG_STAFF_SYSTEM, {1, 0}, system);
    Export(Region(1, 1, 2, 4), dir.file("song"));

    std::string part1 = ReadFile(dir.file("song.zdf/1.song.szf"));
    std::string part2 = ReadFile(dir.file("song.zdf/2.song.szf"));
    // Measure 3 was begun when it could not be placed; it is completed, then the staff ends.
    EXPECT_EQ(CountOf(part1, "<measure "), 3);
    EXPECT_EQ(CountOf(part1, "</measure>"), 3);
    EXPECT_TRUE(EndsWith(part1, "<barline TYPE=\"INVISIBLE\"/></measure></score></SZF_Part>"));
    // Placing on pages concerns the first staff alone, so the second staff is written to the end
    // of the region.
    EXPECT_EQ(CountOf(part2, "<measure "), 4);
    ExpectWellFormed(dir.file("song.zdf/1.song.szf"));
    ExpectWellFormed(dir.file("song.zdf/2.song.szf"));
    // Three measures were begun in staff 1 and four in staff 2. Measure 3 of staff 1 counts
    // although it could not be placed.
    EXPECT_EQ(ReportNumbers().at(3), 7);  // measures begun
}

TEST_F(SpineTest, MeasureClefSurvivesStaffToStaffAndStartsTrebleEachRun) {
    // Staff 1 is a bass staff through its measure records; staff 2 has neither records nor a
    // usable clef byte (12), so it keeps the clef of the measure written before it.
    testsupport::StaffSpec bassStaff{"Bassoon", "Bn."};
    testsupport::StaffSpec unknownClef{"Tuba", "Tb."};
    // A clef byte above 7 is not used by the clef lookup, which then leaves the current clef as it
    // was.
    unknownClef.clefs = 12;
    score.AddStaff(bassStaff);
    score.AddStaff(unknownClef);
    score.AddMeasures(2);
    // One record is enough for the whole staff, because measure 2 looks back to measure 1 and
    // finds clef 3, bass.
    score.SetMeasureClef(1, 1, 3);
    Export(Region(1, 1, 2, 2), dir.file("song"));
    std::string part2 = ReadFile(dir.file("song.zdf/2.song.szf"));
    // Both measures of staff 2 take over the bass clef that staff 1 left, since the clef is kept
    // between staves.
    EXPECT_EQ(CountOf(part2, "<clef TYPE=\"BASS\""), 2);

    // A new run over staff 2 alone has no clef before it: treble.
    zhost::CurrentSession().reset();
    zhost::CurrentSession().quiet = true;
    // The test itself does not touch the clef state, so treble here shows that each run sets it
    // anew. Another package name keeps the overwrite question out of the way.
    Export(Region(2, 1, 2, 2), dir.file("again"));
    std::string again = ReadFile(dir.file("again.zdf/2.again.szf"));
    EXPECT_EQ(CountOf(again, "<clef TYPE=\"TREBLE\""), 2);
}

// --- staves --------------------------------------------------------------------------------

TEST_F(SpineTest, StaffLinesAndNamesReachTheScoreElement) {
    // The two numbers after the names are the top and the bottom line count. The guitar's 6 comes
    // from the top value, and the drum, with 0 on top, takes the bottom value 1. A size other than
    // 5 is written as TABLATURESIZE1. In the score names lose their text codes, markup characters
    // are escaped and \xF3 becomes a question mark, while the log keeps that byte.
    struct Case {
        testsupport::StaffSpec staff;
        const char* scoreElement;
        const char* logLine;  // a line the staff log must hold
    };
    const Case kCases[] = {
        {{"Flute", "Fl.", 5, 5},
         "<score ID=\"1\" TYPE=\"NORMAL\" INSTRUMENT=\"Fl.\" >",
         "Staff with 5 lines\nBotLines 5, TopLines 5 \n"},
        {{"Guitar", "Gtr.", 6, 5},
         "INSTRUMENT=\"Gtr.\" TABLATURESIZE1=\"6\">",
         "Staff with 6 lines\n"},
        {{"Drum", "Dr.", 0, 1},
         "INSTRUMENT=\"Dr.\" TABLATURESIZE1=\"1\">",
         "Staff with 1 lines\nBotLines 1, TopLines 0 \n"},
        {{"Viol\xF3n", "Viol\xF3n", 5, 5},
         "INSTRUMENT=\"Viol?n\" >",
         "Part with short name: Viol\xF3n \n"},
        {{"A & B", "<\"A&B\">", 5, 5},
         "INSTRUMENT=\"&lt;&quot;A&amp;B&quot;&gt;\" >",
         "Part with short name: <\"A&B\"> \n"},
        {{"^fontTxt(Arial,8192)^size(12)^absolute(0)^nfx(0)Oboe",
          "^fontTxt(Arial,8192)^size(12)^absolute(0)^nfx(0)Ob.", 5, 5},
         "INSTRUMENT=\"Ob.\" >",
         "Part with full name: Oboe \n"},
        {{"Violin (solo)", "^size(12)Vl. (solo)", 5, 5},
         "INSTRUMENT=\"Vl. (solo)\" >",
         "Part with full name: Violin (solo) \n"},
        {{"Harp", "Hp.", 5, 5, 0x2000 | 0x0100}, "INSTRUMENT=\"Hp.\" >", "Do Percussion\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scoreElement);
        // Each case needs its staff in slot 1, so it gets a new document instead of another staff
        // in the fixture's one.
        zhost::Document fresh;
        zhost::SetCurrentDocument(&fresh);
        testsupport::ScoreBuilder builder(fresh);
        builder.AddStaff(c.staff);
        builder.AddMeasure();
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        // All cases write to the same package, so from the second one on the overwrite question
        // comes up and must be answered with Yes.
        zhost::CurrentSession().questionAnswer = HOST_ANSWER_YES;
        Export(Region(1, 1, 1, 1), dir.file("song"));
        std::string part = ReadFile(dir.file("song.zdf/1.song.szf"));
        std::string log = ReadFile(dir.file("song.zdf/1.song.log"));
        EXPECT_NE(part.find(c.scoreElement), std::string::npos) << part;
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        ExpectWellFormed(dir.file("song.zdf/1.song.szf"));
    }
    EXPECT_EQ(CountOf(ReadFile(dir.file("song.zdf/1.song.log")), "Blank Measure"), 0);
    // The last fresh document is gone when the loop ends, so the current document has to point to
    // the fixture's own again.
    zhost::SetCurrentDocument(&doc);
}

// --- cancel and alerts ----------------------------------------------------------------------

TEST_F(SpineTest, CancelDuringStaffTwoFinishesItAndTheHeader) {
    score.AddStaff({"Flute", "Fl."});
    score.AddStaff({"Oboe", "Ob."});
    score.AddStaff({"Horn", "Hn."});
    score.AddMeasures(3);
    // Steps 1-3 are staff 1, step 4 is measure 1 of staff 2, the cancel comes at step 5.
    zhost::CurrentSession().cancelAtStep = 5;
    Export(Region(1, 1, 3, 3), dir.file("song"));

    std::string package = dir.file("song.zdf");
    // Staff 2 was begun and keeps its files, and staff 3 was not reached, so slot 3 has neither a
    // log nor a part score.
    EXPECT_EQ(testsupport::ListFiles(package),
              (std::vector<std::string>{"1.song.log", "1.song.szf", "2.song.log", "2.song.szf",
                                        "song.szf", "song.zdf"}));
    std::string part2 = ReadFile(package + "/2.song.szf");
    // Only step 4 was completed in this staff. The measure must still be closed, and the score and
    // the part after it, or the file would not parse.
    EXPECT_EQ(CountOf(part2, "<measure "), 1);
    EXPECT_TRUE(EndsWith(part2, "</measure></score></SZF_Part>")) << part2;
    std::string header = ReadFile(package + "/song.zdf");
    EXPECT_NE(header.find("<Filename>2.song.szf</Filename>"), std::string::npos);
    EXPECT_EQ(header.find("3.song.szf"), std::string::npos);
    // The header is closed as after a full run, with the parts written so far.
    EXPECT_TRUE(EndsWith(header, "\t\t</Zdfitem>\n\t</Symbolic>\n</zdfheader>\n"));
    for (const std::string& name : testsupport::ListFiles(package))
        ExpectWellFormed(package + "/" + name);

    // A cancelled run shows no report and no alert, but it ends its progress display once and
    // still saves the directory.
    EXPECT_TRUE(zhost::CurrentSession().reports.empty());
    EXPECT_EQ(zhost::CurrentSession().progressEnded, 1);
    EXPECT_TRUE(AlertIds().empty());
    EXPECT_EQ(SavedDirectory(), package);
}

TEST_F(SpineTest, FileThatCannotBeOpenedRaisesItsAlert) {
    struct Case {
        const char* blocked;  // a folder of this name stands where the file should go
        int alert;
        const char* text;
    };
    const Case kCases[] = {
        {"song.szf", 6, "SZF Main Score File Name Problems!"},
        {"song.zdf", 5, "ZDF File Name Problems!"},
        {"1.song.log", 8, "Log File Name Problems!"},
        {"1.song.szf", 7, "SZF Part Score File Name Problems!"},
    };
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.blocked);
        std::string package = dir.file("song.zdf");
        // The blocking folder of the previous case would otherwise still be there and raise its
        // alert instead.
        std::filesystem::remove_all(package);
        // A folder cannot be opened as a file for writing. Creating it also creates the package
        // directory, which is why the overwrite question, alert 9, comes before the file's own
        // alert.
        std::filesystem::create_directories(package + "/" + c.blocked);
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        Export(Region(1, 1, 1, 1), dir.file("song"));
        EXPECT_EQ(AlertIds(), (std::vector<int>{9, c.alert}));
        EXPECT_EQ(zhost::CurrentSession().alerts.back().text, c.text);
        EXPECT_TRUE(zhost::CurrentSession().reports.empty());
        EXPECT_EQ(zhost::CurrentSession().progressEnded, 1);
        // Unlike a cancelled run, one that ends with a file alert does not save the directory.
        EXPECT_EQ(SavedDirectory(), "<none>");
    }
}

// A file that cannot be written completely (a full disk, here a file-size limit) ends the
// run with that file's alert instead of a report. The export runs in a child process with
// the limit; the alerts and reports come back through a pipe.
TEST_F(SpineTest, FileThatCannotBeWrittenCompletelyRaisesItsAlert) {
    struct Case {
        rlim_t limit;
        int measures;
        int unknownRepeatTexts;  // only logged: they grow the log, not the part score
        int alert;
    };
    // The main score is 494 bytes, the header 928, a one-measure part score 825 and its log
    // 409; each measure adds about 240 to the part score and 190 to the log, each unknown
    // repeat text about 80 to the log.
    const Case kCases[] = {
        {300, 1, 0, 6},
        {875, 1, 0, 5},
        {1300, 20, 0, 7},
        {1300, 1, 20, 8},
    };
    // At 300 bytes the main score of 494 fails first. At 875 it fits and the part score of 825
    // too, but not the header of 928. At 1300 with 20 measures the part score reaches about 825 +
    // 19 x 240 = 5385, and its alert comes rather than that of the log, which is too long as well.
    // With 20 repeat texts the log alone grows past 1300, to about 409 + 20 x 80 = 2009.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.alert);
        zhost::Document fresh;
        zhost::SetCurrentDocument(&fresh);
        testsupport::ScoreBuilder builder(fresh);
        builder.AddStaff({"Flute", "Fl."});
        testsupport::MeasureSpec measure;
        measure.flags = c.unknownRepeatTexts > 0 ? 0x0001 : 0;  // the measure has repeat texts
        builder.AddMeasures(c.measures, measure);
        for (int i = 0; i < c.unknownRepeatTexts; ++i) {
            std::vector<uint8_t> text(12, 0);
            LeSetS16(text.data(), 6, 99);  // a repeat text number nobody knows
            builder.PutRecord(TAG_REPEAT_TEXT, {1, (uint16_t)i}, text);
        }
        // Each case has a package of its own, so that no overwrite question adds a 9 to the
        // alerts.
        std::string typed = dir.file("full" + std::to_string(c.alert));

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The limit holds for a whole process, and a lowered hard limit cannot normally be raised
        // again, so it must not be set in the test process itself.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // By default this signal ends the process when a file exceeds the limit. Once it is
            // ignored, the write fails with an error that the export can report.
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {c.limit, c.limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            zhost::CurrentSession().reset();
            zhost::CurrentSession().quiet = true;
            Export(Region(1, 1, 1, (int16_t)c.measures), typed);
            // The child's session is a copy that the parent cannot see, so the results are sent as
            // one line, for example "6 reports 0 ended 1". The file-size limit does not apply to a
            // pipe.
            std::string answer;
            for (int id : AlertIds()) answer += std::to_string(id) + " ";
            answer += "reports " + std::to_string(zhost::CurrentSession().reports.size());
            answer += " ended " + std::to_string(zhost::CurrentSession().progressEnded);
            ssize_t written = write(fds[1], answer.data(), answer.size());
            // _exit leaves without running exit handlers or destructors, so the child neither goes
            // on with the test program nor removes the folder it shares with the parent.
            _exit(written == (ssize_t)answer.size() ? 0 : 1);
        }
        // The parent gives up its own writing end. Otherwise read would wait forever if the child
        // ended without sending an answer.
        close(fds[1]);
        char buffer[200] = {0};
        // One byte less than the buffer is read, so the zeros it was filled with always leave a
        // terminator.
        ssize_t got = read(fds[0], buffer, sizeof(buffer) - 1);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that was killed by a signal fails here, before its answer is compared.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_GT(got, 0);
        EXPECT_EQ(std::string(buffer), std::to_string(c.alert) + " reports 0 ended 1");
    }
    EXPECT_EQ(SavedDirectory(), "<none>");
    zhost::SetCurrentDocument(&doc);
}

}  // namespace
