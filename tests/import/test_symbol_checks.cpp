// Attached symbols are checked, never built: what a document shows is exactly its reports.
#include "tests/import/test_staff_building_fixture.h"

namespace {

using SymbolChecksTest = BuildingTest;

// Each row pairs one handler call with the exact alert texts it must raise. The vectors are
// compared whole, so a missing, extra or swapped report fails the row.
TEST_F(SymbolChecksTest, ReportsOfEachElementInTheirOrder) {
    struct Case {
        StartHandler handler;
        TestAttributes::Pairs attributes;
        // In the order raised, which need not be the order of the attributes. An absent attribute
        // is reported with an empty value: StartStrings without attributes gives "UPDOWN=",
        // "ROMAN=", "TYPE=". An empty list means the call must stay silent.
        std::vector<std::string> reports;
    } cases[] = {
        {StartHorizontal, {{"TYPE", "SLUR"}}, {NotImplemented("horizontal", "UPDOWN", "")}},
        {StartHorizontal,
         {{"TYPE", "TUPLE"}, {"TUPLELINE", "MAYBE"}, {"TUPLENUMBER", "x"}, {"UPDOWN", "UP"}},
         {}},
        {StartHorizontal,
         {{"TYPE", "GLISS"}, {"UPDOWN", "AUTO"}},
         {NotImplemented("horizontal", "TYPE", "GLISS"),
          NotImplemented("horizontal", "UPDOWN", "AUTO")}},
        {StartMarker, {{"TYPE", "GENERIC"}, {"NAME", "anything"}, {"UPDOWN", "AUTO"}}, {}},
        {StartMarker,
         {{"TYPE", "WEDGE"}},
         {NotImplemented("marker", "TYPE", "WEDGE"), NotImplemented("marker", "UPDOWN", "")}},
        {StartStrings,
         {},
         {NotImplemented("strings", "UPDOWN", ""), NotImplemented("strings", "ROMAN", ""),
          NotImplemented("strings", "TYPE", "")}},
        {StartStrings,
         {{"UPDOWN", "DOWN"}, {"ROMAN", "TRUE"}, {"TYPE", "CIRCLED2"}, {"STRING", "3"}},
         {}},
        {StartFermata, {{"TYPE", "VERYLONG"}, {"UPDOWN", "UP"}}, {}},
        {StartFermata, {{"TYPE", "SHORT"}}, {NotImplemented("fermata", "UPDOWN", "")}},
        {StartDynamicText, {{"DYNAMIC", "SFFZ"}, {"UPDOWN", "DOWN"}}, {}},
        {StartDynamicText,
         {{"DYNAMIC", "mf"}, {"UPDOWN", "DOWN"}},
         {NotImplemented("dynamictext", "DYNAMIC", "mf")}},
        {StartPiano,
         {{"TYPE", "PEDALHALF"}, {"UPDOWN", "UP"}},
         {NotImplemented("piano", "TYPE", "PEDALHALF")}},
        {StartAnnotation, {{"UPDOWN", "LEFT"}}, {NotImplemented("text", "UPDOWN", "LEFT")}},
        {StartText, {{"UPDOWN", "DOWN"}, {"HIDDEN", "MAYBE"}}, {}},
        {StartRepetition, {{"TYPE", "BAR"}}, {NotImplemented("repetition", "TYPE", "BAR")}},
        {StartBracket, {{"TYPE", "BRACE"}, {"ID", "x"}}, {}},
        {StartBracket, {{"TYPE", "LINE"}}, {NotImplemented("bracket", "TYPE", "LINE")}},
        {StartMute, {{"TYPE", "HALF"}}, {NotImplemented("mute", "UPDOWN", "")}},
        {StartHarmonic,
         {{"TYPE", "HALF"}, {"UPDOWN", "down"}},
         {NotImplemented("harmonic", "UPDOWN", "down")}},
        {StartFretboard, {{"FRETS", "x"}}, {NotImplemented("fretboard", "UPDOWN", "")}},
        {StartGlasses, {{"UPDOWN", "UP"}}, {}},
        {StartFingering, {{"TYPE", "SQUARE"}, {"UPDOWN", "SIDE"}}, {}},
        {StartArpeggio, {{"DIRECTION", "SIDE"}}, {}},
        // These never report anything.
        {StartDrum, {{"TYPE", "?"}}, {}},
        {StartAnchorage, {{"ID", "x"}}, {}},
        {StartAddress, {{"MEASURE", "x"}, {"FIGURE", "-"}}, {}},
        {StartUserSpacing, {{"SPACEMAIN", "wide"}}, {}},
        {StartBreath, {{"UPDOWN", "SIDEWAYS"}}, {}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Rows have no names, so a failure shows the zero-based index: 2 is the GLISS row.
        SCOPED_TRACE(i++);
        // Alerts must start empty for each row: row 0 raises one and row 1 expects none. The
        // reader and gImport are not reset here, so their state carries over from row to row.
        zhost::CurrentSession().reset();
        Start(c.handler, c.attributes);
        EXPECT_EQ(Alerts(), c.reports);
    }
    // The log stays open across the loop, so this covers all rows together and a failure does not
    // tell which row wrote to it.
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(doc.recordCount(), 0u);
}

TEST_F(SymbolChecksTest, OrnamentAccessoryAccidentalsAreReportedAndLogged) {
    // Both values differ from what SetUp leaves or a first measure would give, so the log lines
    // show that the handler takes its position from this shared state.
    gImport.reader.currentLayer = 2;
    gImport.document.currentMeasure = 7;
    Start(StartOrnament, {{"TYPE", "TRILL"}});
    Start(StartOrnament,
          {{"TYPE", "WHIRL"}, {"UPDOWN", "SIDE"}, {"ACCSUP", "SHARP"}, {"ACCINF", "dflat"}});
    Start(StartOrnament, {{"ACCSUP", "NATURAL"}, {"ACCINF", "DFLAT"}});
    // The first tag has neither ACCSUP nor ACCINF and accounts for the two empty values. The
    // second adds "dflat", as names are case-sensitive, while its WHIRL and SIDE pass silently.
    // The third adds nothing.
    EXPECT_EQ(Alerts(), (std::vector<std::string>{NotImplemented("accidental", "TYPE", ""),
                                                  NotImplemented("accidental", "TYPE", ""),
                                                  NotImplemented("accidental", "TYPE", "dflat")}));
    // One line per alert. The rejected value is not logged, so the three lines are identical,
    // including the space before each newline.
    EXPECT_EQ(Log(),
              "Error: unknown accidental type for a note of layer 2 of measure 7 \n"
              "Error: unknown accidental type for a note of layer 2 of measure 7 \n"
              "Error: unknown accidental type for a note of layer 2 of measure 7 \n");
}

TEST_F(SymbolChecksTest, TextFlagIsSetByEveryTextStartTag) {
    // SIDE is rejected on purpose: the flag must be set even when the tag raises a report.
    Start(StartText, {{"UPDOWN", "SIDE"}});
    EXPECT_TRUE(reader.textOpen);
    EXPECT_EQ(Alerts(), std::vector<std::string>{NotImplemented("text", "UPDOWN", "SIDE")});
    // Cleared by hand, or the value left by StartText would hide whether StartAnnotation leaves
    // the flag alone.
    reader.textOpen = false;
    Start(StartAnnotation, {{"UPDOWN", "UP"}});
    EXPECT_FALSE(reader.textOpen);
}

}  // namespace
