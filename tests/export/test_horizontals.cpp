// Ties and slurs collected while figures are written, and the horizontal elements written
// for them at the end of the part score.
#include <string>

#include "export/horizontals.h"
#include "export/smart_shapes.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "tests/export/test_figures_fixture.h"

using figuretest::LayerFixture;

namespace {

const int16_t kQuarter = 1024;
const uint32_t kTie = NOTE_FLAG_TIE_START;

std::string Address(int measure, int figure, int chordIndex = 0, int layer = 1) {
    return "<address MEASURE=\"" + std::to_string(measure) + "\" LAYER=\"" + std::to_string(layer) +
           "\" FIGURE=\"" + std::to_string(figure) + "\" CHORD.OR.BEAM=\"" +
           std::to_string(chordIndex) + "\" CHORD.IN.BEAM=\"0\"/>";
}

std::string Horizontal(int id, const char* type, const std::string& start, const std::string& end) {
    return "<horizontal ID=\"" + std::to_string(id) + "\" TYPE=\"" + type + "\" UPDOWN=\"UP\" >" +
           start + end + "</horizontal>";
}

class Horizontals : public LayerFixture {
protected:
    // Writes the horizontals and returns what they added to the score.
    std::string Written() {
        WriteHorizontals(&stats);
        Finish();
        size_t at = score.find("<horizontal ");
        return at == std::string::npos ? "" : score.substr(at);
    }
};

}  // namespace

TEST_F(Horizontals, TieAcrossMeasures) {
    gExport.measure = 3;
    for (int i = 0; i < 3; ++i) AddNote(kQuarter, 4);
    AddNote(kQuarter, 0, 0, 0, kTie);
    Write();
    NextMeasure(4);
    AddNote(kQuarter, 0);
    Write();
    EXPECT_EQ(Written(), Horizontal(1, "TIE", Address(3, 4), Address(4, 1)));
    EXPECT_EQ(figuretest::CountOf(log, "Nota Tie start from this note\n"), 1u);
}

// Each note of a tied chord closes the next pending tie in turn, also when the next chord
// has the same figure ID in the next measure.
TEST_F(Horizontals, ChordTiesKeepTheirChordNotes) {
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, kTie}, {2, 0, kTie}});
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, kTie}, {2, 0, kTie}});
    Write();
    NextMeasure(2);
    AddNote(kQuarter, 5);
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}, {2, 0, 0}});
    Write();
    EXPECT_EQ(Written(), Horizontal(1, "TIE", Address(1, 1, 1), Address(1, 2, 1)) +
                             Horizontal(2, "TIE", Address(1, 1, 2), Address(1, 2, 2)) +
                             Horizontal(3, "TIE", Address(1, 2, 1), Address(2, 2, 1)) +
                             Horizontal(4, "TIE", Address(1, 2, 2), Address(2, 2, 2)));
}

// A chord note does not close a tie that another note of the same chord started.
TEST_F(Horizontals, ChordDoesNotCloseItsOwnTie) {
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, kTie}, {0, 0, 0}});
    AddNote(kQuarter, 0);
    Write();
    EXPECT_EQ(Written(), Horizontal(1, "TIE", Address(1, 1, 1), Address(1, 2)));
}

// Only the oldest pending tie is compared; a tie whose note never comes is not written.
TEST_F(Horizontals, PendingTiesCloseInOrder) {
    AddNote(kQuarter, 0, 0, 0, kTie);  // 1: pending
    AddNote(kQuarter, 2, 0, 0, kTie);  // 2: waits behind 1
    AddNote(kQuarter, 2);              // 3: not compared with 2
    AddNote(kQuarter, 0);              // 4: closes 1
    Write();
    NextMeasure(2);
    AddNote(kQuarter, 2);              // closes 2
    AddNote(kQuarter, 6, 0, 0, kTie);  // left pending
    AddNote(kQuarter, 5);
    Write();
    EXPECT_EQ(Written(), Horizontal(1, "TIE", Address(1, 1), Address(1, 4)) +
                             Horizontal(2, "TIE", Address(1, 2), Address(2, 1)));
    EXPECT_EQ(gExport.horizontals.pendingTie->start.figure, 2);
    EXPECT_EQ(gExport.horizontals.pendingTie->start.measure, 2);
}

// Slurs pair strictly in turn; an open slur is not written. Each slur written is a smart
// shape saved. Without a detail record the log shows 0.
TEST_F(Horizontals, SlurMarksPairInTurn) {
    for (int i = 0; i < 3; ++i) AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}}, ENTRY_MARK_SLUR);
    Write();
    EXPECT_EQ(Written(), Horizontal(1, "SLUR", Address(1, 1), Address(1, 2)));
    EXPECT_EQ(Saved(kRowSmartShapes), 1);
    EXPECT_EQ(Found(kRowSmartShapes), 0);
    EXPECT_EQ(figuretest::CountOf(log, "Smart Details 0, 0\nSlur connesso alla nota \n"), 3u);
}

// A staff without ties, slurs or tuplets writes nothing; a continuation mark without a
// tuplet is only logged.
TEST_F(Horizontals, NothingToWrite) {
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}}, ENTRY_MARK_IN_TUPLET);
    AddNote(kQuarter, 1);
    Write();
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(figuretest::CountOf(log, "Figure still in touple\n"), 1u);
}

// Clearing forgets every record, so the next staff starts empty and counts IDs from 1.
TEST_F(Horizontals, ClearingStartsTheNextStaffEmpty) {
    AddNote(kQuarter, 0, 0, 0, kTie);
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}}, ENTRY_MARK_SLUR);
    Write();
    ClearHorizontals();
    const HorizontalList& list = gExport.horizontals;
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    EXPECT_EQ(list.pendingTie, nullptr);
    EXPECT_EQ(list.currentTuplet, nullptr);
    EXPECT_EQ(list.openSlur, nullptr);

    NextMeasure(1);
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}}, ENTRY_MARK_SLUR);
    AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}}, ENTRY_MARK_SLUR);
    Write();
    EXPECT_EQ(Written(), Horizontal(1, "SLUR", Address(1, 1), Address(1, 2)));
}

// A triplet: the tuplet record on the first entry, the continuation mark on the others.
TEST_F(Horizontals, TripletFromFirstToLastMarkedEntry) {
    uint8_t* first = AddEntry(512, ENTRY_FLAG_NOTE | ENTRY_FLAG_TUPLET_START, {{0, 0, 0}});
    PutForEntry(TAG_TUPLET, EntryNumber(first), 0, TUPLET_RECORD_SIZE,
                {{0, 3}, {2, 512}, {4, 2}, {6, 512}, {TUPLET_OFF_FLAGS, 0x0001}});
    AddEntry(512, ENTRY_FLAG_NOTE, {{1, 0, 0}}, ENTRY_MARK_IN_TUPLET);
    AddEntry(512, ENTRY_FLAG_NOTE, {{2, 0, 0}}, ENTRY_MARK_IN_TUPLET);
    AddNote(512, 3);
    Write();
    EXPECT_EQ(
        Written(),
        "<horizontal ID=\"1\" TYPE=\"TUPLE\" UPDOWN=\"UP\" TUPLENUMBER=\"3\" TUPLELINE=\"FALSE\">" +
            Address(1, 1) + Address(1, 3) + "</horizontal>");
    EXPECT_NE(log.find("Tupla START: tupnum 3, tupsymdur 512, refnum 2, refdur 512, flag 1 \n"
                       "Tuplet with number \n"),
              std::string::npos);
    EXPECT_EQ(figuretest::CountOf(log, "Figure still in touple\n"), 2u);
    EXPECT_EQ(Found(kRowTuplets), 1);
    EXPECT_EQ(Saved(kRowTuplets), 1);
}

// Two tuplet records on one entry start two tuplets; only the second one is current, so
// only it is extended and written. Below wins over above; a line or bend draws a line.
TEST_F(Horizontals, TwoTupletRecordsOnOneEntry) {
    uint8_t* first = AddEntry(512, ENTRY_FLAG_NOTE | ENTRY_FLAG_TUPLET_START, {{0, 0, 0}});
    PutForEntry(TAG_TUPLET, EntryNumber(first), 0, TUPLET_RECORD_SIZE,
                {{0, 3}, {TUPLET_OFF_FLAGS, 0x2000}});
    PutForEntry(TAG_TUPLET, EntryNumber(first), 1, TUPLET_RECORD_SIZE,
                {{0, 5}, {TUPLET_OFF_FLAGS, 0x1070}});
    AddEntry(512, ENTRY_FLAG_NOTE, {{1, 0, 0}}, ENTRY_MARK_IN_TUPLET);
    Write();
    EXPECT_EQ(Written(),
              "<horizontal ID=\"1\" TYPE=\"TUPLE\" UPDOWN=\"DOWN\" TUPLENUMBER=\"5\" "
              "TUPLELINE=\"TRUE\">" +
                  Address(1, 1) + Address(1, 2) + "</horizontal>");
    EXPECT_NE(
        log.find("flag 2000 \nTuplet with bend \nTupla START: tupnum 5, tupsymdur 0, refnum 0, "
                 "refdur 0, flag 1070 \nTuplet above \nTuplet below  \nTuplet with legatura  \n"),
        std::string::npos)
        << log;
    EXPECT_EQ(Found(kRowTuplets), 2);
}

TEST_F(Horizontals, SlurDetailRecordReachesTheLog) {
    uint8_t* entry = AddEntry(kQuarter, ENTRY_FLAG_NOTE, {{0, 0, 0}}, ENTRY_MARK_SLUR);
    Put(TAG_SMART_SHAPE_DETAIL, {(uint16_t)EntryNumber(entry), 0}, 10, {{0, 0x1234}});
    Write();
    Finish();
    EXPECT_EQ(figuretest::CountOf(log, "Smart Details 4660, 1234\nSlur connesso alla nota \n"), 1u);
}

// A shape over measures 5 to 7 is counted once: NEW in 5, OLD in 6 and 7.
TEST_F(Horizontals, SmartShapeOverSeveralMeasures) {
    for (uint16_t m : {5, 6, 7}) Put(TAG_SMART_SHAPE_MEASURE, {m, 0}, 12, {{0, 9}});
    Put(TAG_SMART_SHAPE_MEASURE, {6, 1}, 12, {{0, 12}, {2, 3}});
    SmartShapeTracker tracker{};
    for (int16_t m : {5, 6, 7}) CountSmartShapes(&tracker, &stats, m);
    Finish();
    EXPECT_EQ(log,
              "Smart shape NEW 9 in this measure, center 0 \n"
              "Smart shape OLD 9 in this measure, center 0 \n"
              "More Smart shape 12 in this measure, center 3 \n"
              "Smart shape NEW 12 in this measure, center 3 \n"
              "Smart shape OLD 9 in this measure, center 0 \n");
    EXPECT_EQ(Found(kRowSmartShapes), 2);
    EXPECT_EQ(tracker.count, 1);
}

// The tracker holds 100 shapes of a measure; the loop stops at the hundredth.
TEST_F(Horizontals, SmartShapeListStopsAtOneHundred) {
    for (uint16_t m : {1, 2})
        for (uint16_t i = 0; i < 101; ++i)
            Put(TAG_SMART_SHAPE_MEASURE, {m, i}, 12, {{0, (uint16_t)(i + 1)}});
    SmartShapeTracker tracker{};
    CountSmartShapes(&tracker, &stats, 1);
    EXPECT_EQ(tracker.count, 100);
    CountSmartShapes(&tracker, &stats, 2);
    Finish();
    EXPECT_EQ(Found(kRowSmartShapes), 100);
    EXPECT_EQ(figuretest::CountOf(log, "NEW"), 100u);
    EXPECT_EQ(figuretest::CountOf(log, "OLD"), 99u);
    EXPECT_EQ(log.find(" 101 "), std::string::npos);
}
