// Expressions and articulations attached to entries, and measure expressions written as
// anchorages: which record leads to which table, what goes out as a text element, and the
// counters.
#include "export/attached_symbols.h"
#include "tests/export/writer_fixture.h"

using writertest::EntryRecord;
using writertest::MeasureRecord;
using writertest::Record;

namespace {

// Runs WriteEntryExpressions, WriteArticulations and WriteMeasureExpressions on records built by
// hand. A test first stores definitions, then the assignment records that point to them by number,
// and last calls the writer with an entry or measure record. The writer follows assignment to
// definition to table entry, and the test compares the score text, the log, the alerts and the
// found and saved counters. The table below is loaded before each test, so the numbers used in the
// records have to match its entries.
const char kTable[] =
    "articulations\n"
    "3 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"
    "4 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"
    "single-char-expressions\n"
    "21 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\n"
    "22 <marker TYPE=\"ACCENTO\" UPDOWN=\"%s\"/>\n"
    "shape-expressions\n"
    "40 <breath UPDOWN=\"%s\"/>\n";

class AttachmentTest : public writertest::WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        ReadTable(kTable);
    }
    // The length of the text decides its path: a single character is looked up under the
    // definition number, as with 21, and a longer text is written as a text element without the
    // table.
    void PutTextDefinition(uint16_t definition, const std::string& text, uint16_t flags = 0) {
        Put(TAG_TEXT_EXPRESSION_DEF, {definition, 0}, Record(12).u16(10, flags).text(12, text));
    }
    // The table is searched by the shape number at byte 0, not by the definition number:
    // definition 8 with shape 40 finds entry 40. The cast keeps the bit pattern of a negative
    // value, which the log shows as -3 again.
    void PutShapeDefinition(uint16_t definition, uint16_t shape, int16_t value = 0,
                            uint16_t flags = 0) {
        Put(TAG_SHAPE_EXPRESSION_DEF, {definition, 0},
            Record(12).u16(0, shape).u16(4, (uint16_t)value).u16(10, flags));
    }
    // The bit 0x8000 at byte 8 marks a text definition. Without it the same number refers to a
    // shape definition, so the two kinds can share numbers.
    void PutEntryExpression(uint32_t entry, uint16_t incident, uint16_t definition, bool text) {
        PutForEntry(TAG_ENTRY_EXPRESSION, entry, incident,
                    Record(10).u16(0, definition).u16(8, text ? 0x8000 : 0));
    }
    // The flag works the other way round from entry expressions: 0x2000 at byte 10 marks a shape,
    // and without it the definition is a text.
    void PutMeasureExpression(uint16_t measure, uint16_t incident, uint16_t definition,
                              uint16_t flags) {
        Put(TAG_MEASURE_EXPRESSION, {measure, incident},
            Record(12).u16(0, definition).u16(10, flags));
    }
};

TEST_F(AttachmentTest, EntryExpressionsByKind) {
    PutTextDefinition(21, "p");
    PutTextDefinition(30, "dolce & <cantabile> caf\xE9", 0x41);
    PutShapeDefinition(8, 40, -3, 0x10);
    PutTextDefinition(99, "x");      // a single character missing from its table
    const uint32_t entry = 0x10007;  // the entry number's high word is part of the key
    PutEntryExpression(entry, 0, 21, true);
    PutEntryExpression(entry, 1, 30, true);
    PutEntryExpression(entry, 2, 8, false);
    PutEntryExpression(entry, 3, 77, true);  // no definition
    PutEntryExpression(entry, 4, 99, true);
    std::vector<uint8_t> note = EntryRecord(entry, ENTRY_FLAG_NOTE, ENTRY_MARK_EXPRESSIONS);

    WriteEntryExpressions(context, &stats, note.data(), 0, 0);

    // Markup characters are escaped and the byte E9 becomes UTF-8 here, while the log below keeps
    // the text as the host stores it.
    EXPECT_EQ(Score(),
              "<dynamictext DYNAMIC=\"P\" UPDOWN=\"DOWN\"/>"
              "<text UPDOWN=\"DOWN\">dolce &amp; &lt;cantabile&gt; caf\xC3\xA9</text>"
              "<breath UPDOWN=\"DOWN\"/>");
    // The flags are logged in hexadecimal, 0x41 as 41, but definition and shape numbers in
    // decimal. The assignment to 77 leaves no line at all.
    EXPECT_EQ(Log(),
              "Single Font Char 21 --- \n"
              "Single char expression: number 21, zorvedesc:<dynamictext DYNAMIC=\"P\" "
              "UPDOWN=\"%s\"/>\n"
              "Expression Textual: flag 41, text dolce & <cantabile> caf\xE9 \n"
              "Expression Shape: shapedef 40, flag 10, value -3 \n"
              "shape expression: number 40, zorvedesc:<breath UPDOWN=\"%s\"/>\n"
              "Single Font Char 99 --- \n"
              "WARNING: Single char expression number 99 not defined in table\n");
    // Found counts each of the five assignments, even 77, which has no definition. Saved counts
    // what was written: 21, 30 and shape 40.
    EXPECT_EQ(Found(kRowNoteExpressions), 5);
    EXPECT_EQ(Saved(kRowNoteExpressions), 3);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].id, 12);
}

TEST_F(AttachmentTest, EntryExpressionOnARestFollowsTheRestRule) {
    // Number 22 is in the table, so the empty score comes from the rest rule and not from a
    // missing entry.
    PutTextDefinition(22, ">");
    PutEntryExpression(5, 0, 22, true);
    std::vector<uint8_t> rest = EntryRecord(5, 0, ENTRY_MARK_EXPRESSIONS);
    WriteEntryExpressions(context, &stats, rest.data(), 1, 0);
    EXPECT_EQ(Score(), "");
    EXPECT_NE(Log().find("WARNING: Impossible to link on a rest: Single char expression: "
                         "number 22"),
              std::string::npos);
    EXPECT_EQ(Found(kRowNoteExpressions), 1);
    EXPECT_EQ(Saved(kRowNoteExpressions), 0);
}

TEST_F(AttachmentTest, ArticulationsSkipImmediateRepeats) {
    // Each number is compared only with the one before it. The second 3 is dropped and not
    // counted, but the 3 after 4 is written again. That leaves 3, 4, 3, 9: four found, and three
    // saved because 9 is not in the table.
    const uint16_t numbers[] = {3, 3, 4, 3, 9};
    for (uint16_t i = 0; i < 5; ++i)
        PutForEntry(TAG_ARTICULATION, 12, i, Record(10).u16(0, numbers[i]));
    std::vector<uint8_t> note = EntryRecord(12, ENTRY_FLAG_NOTE | ENTRY_FLAG_ARTICULATIONS);

    WriteArticulations(context, &stats, note.data(), 0, 0);

    EXPECT_EQ(Score(),
              "<marker TYPE=\"STACCATO\" UPDOWN=\"UP\"/>"
              "<fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/>"
              "<marker TYPE=\"STACCATO\" UPDOWN=\"UP\"/>");
    EXPECT_EQ(Found(kRowArticulations), 4);
    EXPECT_EQ(Saved(kRowArticulations), 3);
    EXPECT_NE(Log().find("WARNING: Articulation number 9 not defined in table\n"),
              std::string::npos);
}

TEST_F(AttachmentTest, ArticulationsOnARest) {
    PutForEntry(TAG_ARTICULATION, 13, 0, Record(10).u16(0, 4));
    PutForEntry(TAG_ARTICULATION, 13, 1, Record(10).u16(0, 3));
    std::vector<uint8_t> rest = EntryRecord(13, ENTRY_FLAG_ARTICULATIONS);
    WriteArticulations(context, &stats, rest.data(), 1, 0);
    EXPECT_EQ(Score(), "<fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/>");
    EXPECT_EQ(Log(),
              "Articulation: number 4, zorvedesc:<fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"
              "WARNING: Impossible to link on a rest: Articulation: number 3, "
              "zorvedesc:<marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n");
    // The refused staccato still counts as found, so the two counters differ by what the rest rule
    // held back.
    EXPECT_EQ(Found(kRowArticulations), 2);
    EXPECT_EQ(Saved(kRowArticulations), 1);
}

TEST_F(AttachmentTest, MeasureExpressionsAsAnchorages) {
    PutTextDefinition(21, "p");
    PutTextDefinition(22, ">");
    PutTextDefinition(30, "rit. <molto>", 0x5);
    PutShapeDefinition(8, 40, 2, 0x3);
    PutMeasureExpression(4, 0, 21, 0);       // single character: table, allowed
    PutMeasureExpression(4, 1, 22, 0);       // single character: refused in an anchorage
    PutMeasureExpression(4, 2, 30, 0);       // longer text
    PutMeasureExpression(4, 3, 8, 0x2000);   // shape
    PutMeasureExpression(4, 4, 30, 0x1000);  // text on one staff only
    PutMeasureExpression(4, 5, 77, 0);       // no definition: no anchorage
    // The anchorage IDs are taken from this counter after it is raised, so starting at 0 gives the
    // first one ID 1.
    gExport.figureCounter = 0;

    // 0x4000 is the measure flag that says expressions are present; without it the records would
    // not be looked at.
    WriteMeasureExpressions(context, &stats, MeasureRecord(0x4000).data(), 4);

    // Anchorage 2 is empty because the element is opened before the table refuses the marker, so
    // the refused expression still uses an ID.
    EXPECT_EQ(Score(),
              "<anchorage ID=\"1\"><dynamictext DYNAMIC=\"P\" UPDOWN=\"DOWN\"/></anchorage>"
              "<anchorage ID=\"2\"></anchorage>"
              "<anchorage ID=\"3\"><text UPDOWN=\"DOWN\">rit. &lt;molto&gt;</text></anchorage>"
              "<anchorage ID=\"4\"><breath UPDOWN=\"DOWN\"/></anchorage>"
              "<anchorage ID=\"5\"><text UPDOWN=\"DOWN\">rit. &lt;molto&gt;</text></anchorage>");
    EXPECT_EQ(Log(),
              "Measure with a score expression to be moved on the first figure \n"
              "Score/Measure Expression: Single Font Char 21 --- \n"
              "Single char expression: number 21, zorvedesc:<dynamictext DYNAMIC=\"P\" "
              "UPDOWN=\"%s\"/>\n"
              "Score/Measure Expression: Single Font Char 22 --- \n"
              "WARNING: Impossible to link on an achorage: Single char expression: number 22, "
              "zorvedesc:<marker TYPE=\"ACCENTO\" UPDOWN=\"%s\"/>\n"
              "Score/measure Expression Textual: flag 5, text rit. <molto> \n"
              "Score/Measure Expression Shape: shapedef 40, flag 3, value 2 \n"
              "shape expression: number 40, zorvedesc:<breath UPDOWN=\"%s\"/>\n"
              "Score/Measure Expression Single Staff Only 1000 \n"
              "Score/measure Expression Textual: flag 5, text rit. <molto> \n");
    EXPECT_EQ(gExport.figureCounter, 5);
    // Unlike entry expressions, an assignment without a definition is not counted here, so six
    // records give five found. The refused marker brings saved down to four.
    EXPECT_EQ(Found(kRowMeasureExpressions), 5);
    EXPECT_EQ(Saved(kRowMeasureExpressions), 4);
}

TEST_F(AttachmentTest, MeasureExpressionsNeedTheirMeasureFlag) {
    PutTextDefinition(21, "p");
    PutMeasureExpression(4, 0, 21, 0);
    // The record exists but the measure has only 0x0100 set, so no log line is written and no ID
    // is used.
    WriteMeasureExpressions(context, &stats, MeasureRecord(0x0100).data(), 4);
    EXPECT_EQ(Score(), "");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(gExport.figureCounter, 0);
}

}  // namespace
