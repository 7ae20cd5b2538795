// Barlines and repeat marks of a measure: the flag bits of the measure record, the repeat
// precedence, the barline kinds and the two passes over the repeat-text assignments.
#include "export/barlines.h"
#include "tests/export/writer_fixture.h"

using writertest::MeasureRecord;
using writertest::Record;

namespace {

// Adds repeat-text records and a two-pass call to the shared writer fixture, so that each test can
// store records in one order and compare the order in which they are written.
class BarlineTest : public writertest::WriterFixture {
protected:
    // The record takes the target at offset 4 and the number at offset 6, the reverse of the
    // parameter order. The casts keep the bits of the signed values.
    void PutRepeatText(uint16_t measure, uint16_t incident, int16_t number, int16_t target) {
        Put(TAG_REPEAT_TEXT, {measure, incident},
            Record(12).u16(4, (uint16_t)target).u16(6, (uint16_t)number));
    }
    // Pass 1 writes the labels (segno, coda) and pass 2 the jumps, so the order of these calls
    // puts labels first. Both passes share the same stats, and their counts add up there.
    void WriteBothPasses(const std::vector<uint8_t>& measure, int16_t number) {
        WriteRepeatTexts(1, &stats, measure.data(), number);
        WriteRepeatTexts(2, &stats, measure.data(), number);
    }
};

struct BarlineCase {
    const char* name;
    uint16_t flags;
    const char* element;
    const char* log;
    int repeatsFound;
    int repeatsSaved;
};

// The kind is in bits 4 to 7: 0x00B0 gives 11. Repeat bits override it, so 0x0028 (start repeat
// 0x0008, kind 2) gives START_REFRAIN. In 0x000C both repeats are logged and counted, but only the
// end repeat is written. In 0x2012 the bar ending 0x0002 counts as found but not saved, and kind 1
// still gives the barline. The log holds the single byte \xE8, not its UTF-8 form, so an editor
// must not convert it.
const BarlineCase kBarlineCases[] = {
    {"flag word 0", 0x0000, "<barline TYPE=\"INVISIBLE\"/>", "Measure with invisible barline \n", 0,
     0},
    {"kind 1", 0x0010, "<barline TYPE=\"SINGLE\"/>",
     "Measure with single and standard barline: thin | \n", 0, 0},
    {"kind 2", 0x0020, "<barline TYPE=\"DOUBLE\"/>",
     "Measure with double barline: this | thin | \n", 0, 0},
    {"kind 3", 0x0030, "<barline TYPE=\"SINGLE\" LINETYPE=\"DASH\"/>",
     "Measure with single dashed simple standard barline: this dashed | \n", 0, 0},
    {"kind 4", 0x0040, "<barline TYPE=\"SINGLE\" LINETYPE=\"SOLID\"/>",
     "Measure with single solid/big barline: thick | \n", 0, 0},
    {"kind 5", 0x0050, "<barline TYPE=\"END\"/>",
     "Measure with single and final barline: thin | thick | \n", 0, 0},
    {"kind 6", 0x0060, "<barline TYPE=\"SINGLE\"/>", "Measure with partial barline \n", 0, 0},
    {"kind 11", 0x00B0, "<barline TYPE=\"SINGLE\"/>",
     "WARNING: Measure with an unknown/custom barline \n", 0, 0},
    {"start repeat with kind 2", 0x0028, "<barline TYPE=\"START_REFRAIN\"/>",
     "Measure with repeat barline (generico) \n"
     "Measure with barline left start refrain ||: OCCHIO \xE8 iN ritardo di una battuta \n",
     1, 1},
    {"start and end repeat", 0x000C, "<barline TYPE=\"END_REFRAIN\"/>",
     "Measure with repeat barline (generico) \n"
     "Measure with barline left start refrain ||: OCCHIO \xE8 iN ritardo di una battuta \n"
     "Measure with barline right fine ritornello :|| \n",
     2, 2},
    // Only repeat texts: the repeat line is logged, and the kind still decides.
    {"repeat texts and kind 5", 0x0051, "<barline TYPE=\"END\"/>",
     "Measure with repeat barline (generico) \n"
     "Measure with single and final barline: thin | thick | \n",
     0, 0},
    {"bar ending, break rest", 0x2012, "<barline TYPE=\"SINGLE\"/>",
     "Measure break rest ???? \n"
     "Measure with repeat barline (generico) \n"
     "Measure with single and standard barline: thin | \n"
     "Measure with bar ending, this is not clear\n",
     1, 0},
};

TEST_F(BarlineTest, EachFlagCombinationGivesOneBarlineWithItsLogAndCounters) {
    for (const BarlineCase& c : kBarlineCases) {
        SCOPED_TRACE(c.name);
        // Score, log and counters are compared whole for each case, so nothing may carry over from
        // the one before.
        Restart();
        std::vector<uint8_t> measure = MeasureRecord(c.flags);
        WriteBarline(&stats, measure.data(), 1);
        EXPECT_EQ(Score(), c.element);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(Found(kRowRepeats), c.repeatsFound);
        EXPECT_EQ(Saved(kRowRepeats), c.repeatsSaved);
    }
}

// The jump is stored as incident 0 and the segno as incident 1, yet the segno must come out first.
TEST_F(BarlineTest, LabelsPrecedeJumpsWhateverTheRecordOrder) {
    PutRepeatText(3, 0, 1, 2);  // D.C. al Fine
    PutRepeatText(3, 1, 9, 4);  // segno
    // Flag 0x0001 announces the repeat texts; without it neither pass would look at the two
    // records.
    WriteBothPasses(MeasureRecord(0x0001), 3);
    EXPECT_EQ(Score(), "<label TYPE=\"SEGNO\"/><jump TYPE=\"TEXT\">D.C. al Fine</jump>");
    EXPECT_EQ(Log(),
              "Repeat Text: symbol mirrored S with percentage, target 4\n"
              "Repeat Text: D.C. al Fine, target 2\n");
    // Each text is counted only in the pass that writes it, so two records give 2, not 4.
    EXPECT_EQ(Found(kRowTextRepeats), 2);
    EXPECT_EQ(Saved(kRowTextRepeats), 2);
}

// Numbers 5 and 10 put the target into the text itself, so 12 becomes "D.S. al 12" and their log
// lines have no separate target. The coda, stored third, still comes first, while the two jumps
// keep their incident order.
TEST_F(BarlineTest, JumpsThatShowTheirTargetAndUnknownTextsInBothPasses) {
    PutRepeatText(5, 0, 5, 12);  // D.S. al 12
    PutRepeatText(5, 1, 10, 7);  // Go To Measure 7
    PutRepeatText(5, 2, 8, 1);   // coda
    PutRepeatText(5, 3, 42, 3);  // unknown
    WriteBothPasses(MeasureRecord(0x0001), 5);
    EXPECT_EQ(Score(),
              "<label TYPE=\"CODA\"/>"
              "<jump TYPE=\"TEXT\">D.S. al 12</jump>"
              "<jump TYPE=\"TEXT\">Go To Measure 7</jump>");
    // The first two lines come from pass 1 and the other three from pass 2. Number 42 belongs to
    // neither group, so each pass warns about it, and it is not counted as found.
    EXPECT_EQ(Log(),
              "Repeat Text: symbol crossed circle, target 1\n"
              "WARNING: Unknown Repeat Text 42, target 3\n"
              "Repeat Text: D.S. al 12 \n"
              "Repeat Text: Go To Measure 7 \n"
              "WARNING: Unknown Repeat Text 42, target 3\n");
    EXPECT_EQ(Found(kRowTextRepeats), 3);
}

// 0x0050 holds only barline kind 5, with bit 0x0001 clear. The stored segno and D.C. al Fine must
// therefore leave no output, log line or count.
TEST_F(BarlineTest, NoRepeatTextsAreLookedUpWithoutTheirFlag) {
    PutRepeatText(2, 0, 9, 1);
    PutRepeatText(2, 1, 1, 1);
    WriteBothPasses(MeasureRecord(0x0050), 2);
    EXPECT_EQ(Score(), "");
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Found(kRowTextRepeats), 0);
}

}  // namespace
