// Whole exports of ties, slurs, tuplets and smart shapes: horizontals written before the
// end of each part score, numbered per part score, and nothing carried from one staff to
// the next.
#include "export/export_score.h"
#include "tests/export/test_figures_package.h"

using figuretest::Figure;
using figuretest::PackageFixture;
using testsupport::Note;
using testsupport::Rest;

namespace {

const int16_t kQuarter = 1024, kEighth = 512;
const uint32_t kTie = NOTE_FLAG_TIE_START;
const size_t kTupletSize = 30;
const unsigned kTupletFlags = 18;

}  // namespace

using HorizontalPackage = PackageFixture;

// Chord ties within a measure and to the chord at the same figure ID of the next measure,
// a tie from the last note of measure 3 to the first of measure 4, and a tie left pending.
TEST_F(HorizontalPackage, Ties) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(4);
    ASSERT_TRUE(score.SetEntries(
        1, 1, 1,
        {Figure(2048, {{0, 0, kTie}, {2, 0, kTie}}), Figure(2048, {{0, 0, kTie}, {2, 0, kTie}})}));
    ASSERT_TRUE(score.SetEntries(1, 2, 1, {Note(2048, {4}), Note(2048, {0, 2})}));
    ASSERT_TRUE(score.SetEntries(1, 3, 1,
                                 {Note(kQuarter, {4}), Note(kQuarter, {4}), Note(kQuarter, {4}),
                                  Figure(kQuarter, {{5, 0, kTie}})}));
    ASSERT_TRUE(score.SetEntries(1, 4, 1,
                                 {Note(kQuarter, {5}), Figure(kQuarter, {{6, 0, kTie}}),
                                  Note(kQuarter, {0}), Note(kQuarter, {1})}));
    Export(1, 4);
    ExpectParts("horizontals_ties", 1);
}

// Staff 1: three slur marks, a triplet of eighths, and two tuplet records on one entry.
// Staff 2: a slur mark that must not close staff 1's open slur, and a tie. Staff 3: no
// horizontals at all.
TEST_F(HorizontalPackage, SlursAndTupletsPerStaff) {
    for (int i = 0; i < 3; ++i) score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(3);
    std::vector<testsupport::EntrySpec> slurred(3,
                                                Figure(kQuarter, {{0, 0, 0}}, 0, ENTRY_MARK_SLUR));
    slurred.push_back(Note(kQuarter, {1}));
    ASSERT_TRUE(score.SetEntries(1, 1, 1, slurred));
    ASSERT_TRUE(score.SetEntries(1, 2, 1,
                                 {Note(kEighth, {0}, ENTRY_FLAG_TUPLET_START),
                                  Figure(kEighth, {{1, 0, 0}}, 0, ENTRY_MARK_IN_TUPLET),
                                  Figure(kEighth, {{2, 0, 0}}, 0, ENTRY_MARK_IN_TUPLET),
                                  Note(kQuarter, {3}), Note(2048, {4})}));
    ASSERT_TRUE(
        score.SetEntries(1, 3, 1,
                         {Note(kQuarter, {0}, ENTRY_FLAG_TUPLET_START),
                          Figure(kQuarter, {{1, 0, 0}}, 0, ENTRY_MARK_IN_TUPLET), Rest(2048)}));
    ASSERT_TRUE(score.SetEntries(
        2, 1, 1,
        {Figure(kQuarter, {{0, 0, 0}}, 0, ENTRY_MARK_SLUR), Figure(kQuarter, {{2, 0, kTie}}),
         Note(kQuarter, {2}), Note(kQuarter, {3})}));
    ASSERT_TRUE(
        score.SetEntries(3, 1, 1, {Note(kQuarter, {0}), Note(kQuarter, {0}), Note(2048, {0})}));

    uint32_t firstSlur = EntryNumberAt(1, 1, 1, 0);
    score.PutRecord(TAG_SMART_SHAPE_DETAIL, {(uint16_t)firstSlur, 0}, Fields(10, {{0, 7}}));
    auto tuplet = [&](int measure, uint16_t incident, uint16_t number, uint16_t flags) {
        uint32_t entry = EntryNumberAt(1, measure, 1, 0);
        score.PutRecord(
            TAG_TUPLET, {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), incident},
            Fields(kTupletSize,
                   {{0, number}, {2, kEighth}, {4, 2}, {6, kEighth}, {kTupletFlags, flags}}));
    };
    tuplet(2, 0, 3, 0x0001);
    tuplet(3, 0, 3, 0x2000);
    tuplet(3, 1, 5, 0x1040);
    Export(3, 3);
    ExpectParts("horizontals_slurs_tuplets", 3);
    EXPECT_EQ(ReportNumber(7), 3);    // tuplets found
    EXPECT_EQ(ReportNumber(107), 3);  // tuplets saved
    EXPECT_EQ(ReportNumber(144), 1);  // smart shapes saved: the one slur written
}

// A smart shape over measures 5 to 7 of the first staff is counted once.
TEST_F(HorizontalPackage, SmartShapeOverThreeMeasures) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(4);
    score.AddMeasures(3, {4, 1024, 0, 0, 0x2000});
    for (uint16_t m : {5, 6, 7})
        score.PutRecord(TAG_SMART_SHAPE_MEASURE, {m, 0}, Fields(12, {{0, 4}}));
    Export(1, 7);
    ExpectParts("horizontals_smart_shape", 1);
    EXPECT_EQ(ReportNumber(44), 1);  // smart shapes found
}

namespace {

// The value of the next attribute `name` from `*from` on; `*from` moves past it.
std::string NextValue(const std::string& text, const std::string& name, size_t* from) {
    size_t at = text.find(name + "=\"", *from);
    if (at == std::string::npos) return "";
    at += name.size() + 2;
    *from = text.find('"', at);
    return text.substr(at, *from - at);
}

// The slurs of a part score as "measure.figure-measure.figure", in the order written.
std::vector<std::string> SlursOf(const std::string& part) {
    std::vector<std::string> slurs;
    for (size_t at = part.find("TYPE=\"SLUR\""); at != std::string::npos;
         at = part.find("TYPE=\"SLUR\"", at)) {
        std::string ends[4];
        for (int i = 0; i < 4; ++i)
            ends[i] = NextValue(part, i % 2 == 0 ? "MEASURE" : "FIGURE", &at);
        slurs.push_back(ends[0] + "." + ends[1] + "-" + ends[2] + "." + ends[3]);
    }
    return slurs;
}

}  // namespace

// Slurs from measure 1 to 2 and from 3 to 4 (a mark on the first note of each measure). The
// marks pair from the staff's first measure whatever the region: a region that begins or
// ends inside a slur leaves that slur out instead of pairing the marks anew, also when the
// region begins after a marked note of its first measure. A slur counts as found when it is
// saved, so the report never shows more saved than found.
TEST_F(HorizontalPackage, SlursPairFromTheStaffsFirstMeasureWhateverTheRegion) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(4);
    for (int m = 1; m <= 4; ++m)
        ASSERT_TRUE(score.SetEntries(
            1, m, 1, {Figure(2048, {{0, 0, 0}}, 0, ENTRY_MARK_SLUR), Note(2048, {1})}));
    struct Case {
        int16_t startMeasure;
        int32_t startPosition;
        int16_t endMeasure;
        std::vector<std::string> slurs;
    };
    const Case kCases[] = {
        {1, 0, 4, {"1.1-2.1", "3.1-4.1"}},
        {2, 0, 3, {}},
        {2, 0, 4, {"3.1-4.1"}},
        {1, 0, 3, {"1.1-2.1"}},
        {1, 2048, 4, {"3.1-4.1"}},  // the first note, which opens the first slur, is left out
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.startMeasure) + "@" + std::to_string(c.startPosition) +
                     " to " + std::to_string(c.endMeasure));
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        SelectionRegion region{};
        region.startSlot = 1;
        region.endSlot = 1;
        region.startMeasure = c.startMeasure;
        region.startPosition = c.startPosition;
        region.endMeasure = c.endMeasure;
        region.endPosition = REGION_POSITION_END;
        zhost::CurrentSession().dialogScript.push_back(
            {zhost::DialogAction::Type, dir.file("song")});
        ExportScore(context, &region, nullptr);
        EXPECT_EQ(SlursOf(testsupport::ReadFile(dir.file("song.zdf/1.song.szf"))), c.slurs);
        EXPECT_EQ(ReportNumber(144), (int32_t)c.slurs.size());  // smart shapes saved
        EXPECT_EQ(ReportNumber(44), (int32_t)c.slurs.size());   // and found
        EXPECT_EQ(ReportNumber(47), 100);                       // percentage of saved
    }
}
