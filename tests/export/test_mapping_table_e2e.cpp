// Whole exports with a mapping table beside the package: articulations on notes and rests,
// entry expressions, chord symbols, a measure expression in an empty measure, and a second
// export after the table was edited.
#include "tests/export/test_figures_package.h"

using figuretest::PackageFixture;
using testsupport::Note;
using testsupport::Rest;

namespace {

// Runs complete exports with a mapping table file in the same directory as the package. Each test
// writes or removes that file, builds a score from entries and raw records, calls Export and then
// compares the part score, the log, the alert numbers and the report counters. Entries have to be
// set before their records are added, because articulations, expressions and chord symbols are
// keyed by the number that EntryNumberAt returns. All of it must be in place before Export.
const int16_t kQuarter = 1024;

const char kTable[] =
    "# articulations: 010 is octal, 6 has no template\n"
    "articulations\n"
    "5 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"
    "3 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"
    "010 <marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>\n"
    "6\n"
    "single-char-expressions\n"
    "21 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\n"
    "shape-expressions\n"
    "40 <breath UPDOWN=\"%s\"/>\n"
    "chords\n"
    "C <fretboard NAME=\"C\" UPDOWN=\"%s\"/>\n"
    "\n"
    "A <fretboard NAME=\"A\" UPDOWN=\"%s\"/>\n"
    "C55 <fretboard NAME=\"C55\" UPDOWN=\"%s\"/>\n";

class MappingPackage : public PackageFixture {
protected:
    // Can be called again between two exports to replace the table, since the export reads the
    // file anew.
    void WriteTable(const std::string& content) {
        testsupport::WriteFile(dir.file("ExportZORVEXML.tab"), content);
    }
    // The 32-bit entry number is split into a low and a high word for the key, and the position in
    // the list is the third part, which keeps repeats apart and in order.
    void Articulations(uint32_t entry, std::vector<uint16_t> numbers) {
        for (size_t i = 0; i < numbers.size(); ++i)
            score.PutRecord(TAG_ARTICULATION,
                            {(uint16_t)entry, (uint16_t)(entry >> 16), (uint16_t)i},
                            Fields(10, {{0, numbers[i]}}));
    }
    void TextDefinition(uint16_t definition, const std::string& text) {
        // The text from +12, with its terminating zero byte.
        std::vector<uint8_t> record(12 + text.size() + 1, 0);
        // The cast keeps a byte such as E9 as it is, so the export receives Windows-1252 text as
        // it would from the host.
        for (size_t i = 0; i < text.size(); ++i) record[12 + i] = (uint8_t)text[i];
        score.PutRecord(TAG_TEXT_EXPRESSION_DEF, {definition, 0}, record);
    }
    void EntryExpression(uint32_t entry, uint16_t incident, uint16_t definition, uint16_t flags) {
        score.PutRecord(TAG_ENTRY_EXPRESSION, {(uint16_t)entry, (uint16_t)(entry >> 16), incident},
                        Fields(10, {{0, definition}, {8, flags}}));
    }
    // A suffix of 0 means the chord has none. Any other value must match the key of a
    // TAG_CHORD_SUFFIX record.
    void Chord(uint32_t entry, uint16_t incident, uint16_t reg, uint16_t suffix) {
        score.PutRecord(TAG_CHORD_SYMBOL, {(uint16_t)entry, (uint16_t)(entry >> 16), incident},
                        Fields(CHORD_SYMBOL_RECORD_SIZE,
                               {{CHORD_SYMBOL_OFF_REG, reg}, {CHORD_SYMBOL_OFF_SUFFIX, suffix}}));
    }
    std::string PartLog() { return testsupport::ReadFile(dir.file("song.zdf/1.song.log")); }
    std::vector<int> AlertIds() { return testsupport::AlertIds(); }
};

// Measure 1: articulations on notes and a rest; two articulations missing from the table.
// Measure 2: a text, a single-character and a shape expression; chord symbols C, an unknown
// root (A), C with 55 as a number and as a character. Measure 3: no entries, one measure
// expression.
TEST_F(MappingPackage, ArticulationsExpressionsChordsAndAnAnchorage) {
    WriteTable(kTable);
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(2);
    testsupport::MeasureSpec withExpressions;
    // Marks the measure as having expressions. Without this flag the record stored for measure 3
    // would be ignored.
    withExpressions.flags = 0x4000;
    score.AddMeasure(withExpressions);

    const uint32_t art = ENTRY_FLAG_ARTICULATIONS;
    ASSERT_TRUE(score.SetEntries(1, 1, 1,
                                 {Note(kQuarter, {0}, art), Rest(kQuarter, art),
                                  Note(kQuarter, {2}, art), Note(kQuarter, {4}, art)}));
    Articulations(EntryNumberAt(1, 1, 1, 0), {5, 8});
    Articulations(EntryNumberAt(1, 1, 1, 1), {5, 3});  // the staccato is refused on the rest
    Articulations(EntryNumberAt(1, 1, 1, 2), {3, 3});  // repeated: written once
    Articulations(EntryNumberAt(1, 1, 1, 3), {6, 7});  // both missing

    testsupport::EntrySpec expressive = Note(kQuarter, {0}, ENTRY_FLAG_CHORD_SYMBOLS);
    expressive.marks = ENTRY_MARK_EXPRESSIONS;
    ASSERT_TRUE(
        score.SetEntries(1, 2, 1, {expressive, Note(3 * kQuarter, {1}, ENTRY_FLAG_CHORD_SYMBOLS)}));
    uint32_t first = EntryNumberAt(1, 2, 1, 0), second = EntryNumberAt(1, 2, 1, 1);
    TextDefinition(30, "dolce & <cantabile> caf\xE9");
    TextDefinition(21, "p");
    // Definition 8 leads to shape 40, the breath entry of the table. Its assignment below has
    // flags 0, which marks it as a shape.
    score.PutRecord(TAG_SHAPE_EXPRESSION_DEF, {8, 0}, Fields(12, {{0, 40}, {4, 2}}));
    EntryExpression(first, 0, 30, 0x8000);
    EntryExpression(first, 1, 21, 0x8000);
    EntryExpression(first, 2, 8, 0);
    Chord(first, 0, 4, 0);
    Chord(first, 1, 9, 0);
    Chord(second, 0, 4, 7);
    Chord(second, 1, 4, 8);
    // With 0x0800 at byte 10 the value 55 is a number, so the chord is C55. The next suffix lacks
    // the bit, so 55 is a character code, the digit 7, and the chord is C7.
    score.PutRecord(TAG_CHORD_SUFFIX, {7, 0}, Fields(12, {{0, 55}, {10, 0x0800}}));
    score.PutRecord(TAG_CHORD_SUFFIX, {8, 0}, Fields(12, {{0, 55}}));

    TextDefinition(31, "a tempo");
    score.PutRecord(TAG_MEASURE_EXPRESSION, {3, 0}, Fields(12, {{0, 31}}));

    Export(1, 3);

    ExpectParts("mapping_table_symbols", 1);
    // Articulations 6 and 7 share one alert, 11. The chord C7 brings 14.
    EXPECT_EQ(AlertIds(), (std::vector<int>{11, 14}));
    EXPECT_EQ(ReportNumber(10), 7);   // articulations found: 5, 8, 5, 3, 3, 6, 7
    // Of the seven found, the staccato on the rest is refused and 6 and 7 are missing, which
    // leaves 5, 8, 5 and 3.
    EXPECT_EQ(ReportNumber(110), 4);  // articulations saved
    EXPECT_EQ(ReportNumber(8), 3);    // note expressions
    EXPECT_EQ(ReportNumber(108), 3);
    EXPECT_EQ(ReportNumber(9), 1);  // measure expressions
    EXPECT_EQ(ReportNumber(109), 1);
    EXPECT_EQ(ReportNumber(20), 4);   // chord symbols found
    EXPECT_EQ(ReportNumber(120), 3);  // C, A and C55 saved; C7 is not in the table
}

TEST_F(MappingPackage, ASecondExportReadsTheEditedTable) {
    WriteTable(
        "articulations\n3 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"
        "5 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n");
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    ASSERT_TRUE(score.SetEntries(1, 1, 1, {Note(kQuarter, {0}, ENTRY_FLAG_ARTICULATIONS)}));
    Articulations(EntryNumberAt(1, 1, 1, 0), {3, 5});
    Export(1, 1);
    EXPECT_TRUE(AlertIds().empty());
    EXPECT_EQ(PartLog().find("WARNING"), std::string::npos);

    // Drops the alerts of the first export, so the list compared below belongs to the second one
    // alone.
    zhost::CurrentSession().alerts.clear();
    WriteTable("articulations\n5 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n");
    Export(1, 1);  // the package exists: the overwrite question is answered yes
    // The overwrite question is alert 9 and comes first; 11 follows when articulation 3 is no
    // longer found.
    EXPECT_EQ(AlertIds(), (std::vector<int>{9, 11}));
    EXPECT_NE(PartLog().find("WARNING: Articulation number 3 not defined in table\n"),
              std::string::npos);
    std::string part = testsupport::ReadFile(dir.file("song.zdf/1.song.szf"));
    // The part score has to be written anew, as the staccato of the first export must not remain
    // in it.
    EXPECT_EQ(part.find("STACCATO"), std::string::npos);
    EXPECT_NE(part.find("<fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/>"), std::string::npos);
}

TEST_F(MappingPackage, WithoutATableTextsAreStillWritten) {
    // The result is ignored, so it does not matter whether the file was there.
    std::remove(dir.file("ExportZORVEXML.tab").c_str());
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasure();
    testsupport::EntrySpec expressive = Note(kQuarter, {0}, ENTRY_FLAG_ARTICULATIONS);
    expressive.marks = ENTRY_MARK_EXPRESSIONS;
    ASSERT_TRUE(score.SetEntries(1, 1, 1, {expressive}));
    uint32_t entry = EntryNumberAt(1, 1, 1, 0);
    Articulations(entry, {3});
    TextDefinition(30, "cresc.");
    TextDefinition(21, "p");
    EntryExpression(entry, 0, 30, 0x8000);
    EntryExpression(entry, 1, 21, 0x8000);
    Export(1, 1);
    // Only the missing file is reported. Articulation 3 and the single character p are left out
    // without alerts of their own.
    EXPECT_EQ(AlertIds(), (std::vector<int>{10}));
    std::string part = testsupport::ReadFile(dir.file("song.zdf/1.song.szf"));
    // The closing note tag directly after the text shows that nothing was written for p, which
    // needs a table entry, while the longer text does not.
    EXPECT_NE(part.find("<text UPDOWN=\"DOWN\">cresc.</text></note>"), std::string::npos);
    EXPECT_EQ(PartLog().find("Articulation"), std::string::npos);
}

}  // namespace
