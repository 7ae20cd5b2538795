// Ties and slurs collected while figures are written, and the horizontal elements written
// for them at the end of the part score.
#include <string>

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
