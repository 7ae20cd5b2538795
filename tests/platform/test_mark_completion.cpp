// The host's completion of the marks of an import: a part score is imported by the importer,
// then the host restores each figure's marks and each measure's expressions and repeat texts
// from the mapping table turned round, or from its own definitions, or says why not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/mark_completion.h"
#include "tests/support/plugin_runner.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// The table most tests hand to the completion. Two of its entries are deliberate: the SHORT
// fermata stands on both 4 and 7, so turning the table round has to choose between two numbers,
// and the breath stands under shape-expressions, while the host's definitions below list it as an
// articulation. The kind a breath comes back as therefore tells which source was used. %s holds
// the place of the direction.
const char kTable[] =
    "articulations\n"
    "1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"
    "4 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"
    "7 <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/>\n"
    "single-char-expressions\n"
    "1 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\n"
    "2 <dynamictext DYNAMIC=\"F\" UPDOWN=\"%s\"/>\n"
    "shape-expressions\n"
    "3 <breath UPDOWN=\"%s\"/>\n"
    "chords\n"
    "Am <fretboard NAME=\"Am\" UPDOWN=\"%s\"/>\n";

// The host's own definitions, for marks the table does not name.
zhost::MarkDefinitions Definitions() {
    // These lines overlap the table above on purpose. The staccato and P have the same numbers in
    // both, the breath differs in kind, and the trill, FF and pf are found only here, so a test
    // can tell a mark taken from the table from one that fell back to the definitions.
    zhost::MarkDefinitions d;
    d.table =
        "articulations\n"
        "1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n"
        "8 <breath UPDOWN=\"%s\"/>\n"
        "14 <ornament TYPE=\"TRILL\" UPDOWN=\"%s\"/>\n"
        "single-char-expressions\n"
        "1 <dynamictext DYNAMIC=\"P\" UPDOWN=\"%s\"/>\n"
        "9 <dynamictext DYNAMIC=\"FF\" UPDOWN=\"%s\"/>\n"
        "22 <text UPDOWN=\"%s\">pf</text>\n";
    // The glyphs are keyed by the dynamic's name or by the text of a text element, and give the
    // one character that the restored sign holds. FF becomes the byte 0xC4 and pf becomes q, so a
    // result showing these characters proves that the glyph was looked up and the element's own
    // text was not copied.
    d.glyphs = {{"P", 'p'}, {"F", 'f'}, {"FF", (char)0xC4}, {"pf", 'q'}};
    return d;
}

// The same number serves as ID and PROGRESSIVE, so measure addresses and places agree in these
// tests. What is passed as before lands ahead of the header, where the labels and jumps go; layer
// is the whole content of layer 1, the only layer written here.
std::string Measure(int id, const std::string& before, const std::string& layer) {
    return "<measure PROGRESSIVE=\"" + std::to_string(id) + "\" ID=\"" + std::to_string(id) +
           "\">" + before + "<header><clef TYPE=\"TREBLE\" SIZE=\"NORMAL\"/></header>" +
           "<timesignature TYPE=\"FRACTION\" NUMERATOR=\"2\" DENOMINATOR=\"4\" />" +
           "<layer NUMBER=\"1\">" + layer + "</layer><barline TYPE=\"SINGLE\"/></measure>";
}

std::string PartScore(const std::string& measures) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SZF_Part><score ID=\"1\" TYPE=\"NORMAL\" "
           "INSTRUMENT=\"Fl.\" >" +
           measures + "</score></SZF_Part>";
}

// The marks are children of the note, which makes them marks of that figure. The pitch and the
// quarter value are the same for each note, as the tests look only at what hangs on the entry.
std::string Note(int id, const std::string& marks) {
    return "<note ID=\"" + std::to_string(id) + "\" DURATION=\"D1_4\" STEM=\"UP\" HEIGHT=\"4\" >" +
           marks + "</note>";
}

// The document and the counts are replaced by each call of Complete, so the reading helpers and
// the count checks describe the last call only. A test that needs the results of an earlier score
// has to complete it again.
class MarkCompletion : public ::testing::Test {
protected:
    // Imports `part` and completes its marks with `table`; the lines reported.
    Lines Complete(const std::string& part, const std::string& table = kTable) {
        // The file name without its directory begins the reported lines, so the expected texts
        // depend on this name. The file is written anew on each call, which lets one test run many
        // scores in the same temporary directory.
        std::string path = dir.file("1.song.szf");
        testsupport::WriteFile(path, part);
        // A fresh document and a reset session come before the import, since several tests call
        // this more than once and would otherwise find the records of the score before.
        doc = zhost::Document();
        zhost::CurrentSession().resetSilent();
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(path));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns the lines.
        EXPECT_TRUE(run.loaded) << run.error;
        Lines lines;
        // The definitions are passed along with a table as well as without one; the completion
        // decides for each mark whether it needs them.
        counts = zhost::CompleteMarks(doc, {path}, table, Definitions(),
                                      [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }

    // Gives the entry number at a place in layer 1, or 0 if the frame is missing or too short. The
    // size check asks for the whole record: index 1 needs two full records in the frame before the
    // second is read.
    uint32_t EntryAt(int measure, int index) const {
        const zhost::Bytes* frame = doc.frame(doc.staffOfSlot(1), measure, 1);
        if (frame == nullptr || (size_t)(index + 1) * ENTRY_RECORD_SIZE > frame->size()) return 0;
        return EntryNumber(frame->data() + index * ENTRY_RECORD_SIZE);
    }
    // Keys are built from four 16-bit words, and the fourth is 0 in all lookups of this fixture.
    // The result is null when the document has no such record, which is what ends the loops below.
    const zhost::Bytes* Record(uint32_t tag, uint16_t w0, uint16_t w1 = 0, uint16_t w2 = 0) const {
        uint16_t words[4] = {w0, w1, w2, 0};
        return doc.find(zhost::MakeKey(tag, words));
    }
    // An entry number has 32 bits and takes two words of the key, the low one first: entry
    // 0x00010002 is looked up as 2, 1. The third word is the incident, which counts the records of
    // one kind on the same entry from 0.
    const zhost::Bytes* OnEntry(uint32_t tag, int measure, int index, int incident) const {
        uint32_t entry = EntryAt(measure, index);
        return Record(tag, (uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), (uint16_t)incident);
    }
    // A missing record reads as -1, which no 16-bit word can be, so it shows up in the compared
    // line as a number that no test expects.
    int Word(const zhost::Bytes* record, unsigned offset) const {
        return record == nullptr ? -1 : LeGetU16(record->data(), offset);
    }
    // The text starts at a fixed offset and is read up to its zero byte. A missing definition, or
    // one that ends before its text, gives the word none; at four letters it cannot pass for a
    // one-character sign.
    std::string TextOf(int definition) const {
        const zhost::Bytes* record = Record(TAG_TEXT_EXPRESSION_DEF, (uint16_t)definition);
        if (record == nullptr || record->size() <= TEXT_EXPRESSION_DEF_OFF_TEXT) return "none";
        return std::string((const char*)record->data() + TEXT_EXPRESSION_DEF_OFF_TEXT);
    }
    // The articulations, expressions and chord symbol of an entry, as one line.
    std::string Marks(int measure, int index) const {
        // Each loop counts incidents up from 0 and stops at the first one missing, so records only
        // show if they are numbered without a gap. The line is grouped by kind, articulations,
        // then expressions, then the chord, whatever the order of the marks in the score.
        std::string out;
        for (int i = 0; const zhost::Bytes* r = OnEntry(TAG_ARTICULATION, measure, index, i); ++i)
            out += "articulation " + std::to_string(Word(r, ARTICULATION_OFF_DEFINITION)) + "; ";
        for (int i = 0; const zhost::Bytes* r = OnEntry(TAG_ENTRY_EXPRESSION, measure, index, i);
             ++i) {
            // The text flag tells which kind of definition the number refers to. A text of one
            // character is shown as a sign with its definition number, a longer one by its words
            // alone. A shape expression goes one step further: its definition is looked up and the
            // shape number in it is printed, which is the number the mapping table uses.
            int d = Word(r, ENTRY_EXPRESSION_OFF_DEFINITION);
            if (Word(r, ENTRY_EXPRESSION_OFF_FLAGS) & ENTRY_EXPRESSION_FLAG_TEXT)
                out += (TextOf(d).size() == 1 ? "sign " + std::to_string(d) + " " : "text ") +
                       TextOf(d) + "; ";
            else
                out += "shape " +
                       std::to_string(Word(Record(TAG_SHAPE_EXPRESSION_DEF, (uint16_t)d),
                                           SHAPE_EXPRESSION_DEF_OFF_SHAPE)) +
                       "; ";
        }
        if (const zhost::Bytes* chord = OnEntry(TAG_CHORD_SYMBOL, measure, index, 0)) {
            // The low four bits of the root word count the letters from F: 0 is F, 2 is A, 4 is C.
            // Only the letter comes from here, so in Bb7 the root gives B and the flat sign is
            // spelled by the suffix.
            out += "chord " + std::string(1, "FGABCDE"[Word(chord, CHORD_SYMBOL_OFF_REG) & 0xF]);
            // Suffix number 0 means a plain root. Otherwise the suffix has one record for each
            // character, with its place as the second word: for Am the record at place 0 holds m,
            // and the missing record at place 1 ends the loop.
            int suffix = Word(chord, CHORD_SYMBOL_OFF_SUFFIX);
            for (int i = 0; suffix != 0 && Record(TAG_CHORD_SUFFIX, (uint16_t)suffix, (uint16_t)i);
                 ++i)
                out += (char)Word(Record(TAG_CHORD_SUFFIX, (uint16_t)suffix, (uint16_t)i),
                                  CHORD_SUFFIX_OFF_SYMBOL);
            out += "; ";
        }
        return out;
    }
    std::string MeasureMarks(int measure) const {
        // These records are keyed by measure number and incident, not by an entry. Repeat texts
        // are listed before expressions regardless of their order in the score. The target is read
        // as a signed 16-bit value.
        std::string out;
        for (int i = 0;
             const zhost::Bytes* r = Record(TAG_REPEAT_TEXT, (uint16_t)measure, (uint16_t)i); ++i)
            out += "repeat " + std::to_string(Word(r, REPEAT_TEXT_OFF_NUMBER)) + " target " +
                   std::to_string((int16_t)Word(r, REPEAT_TEXT_OFF_TARGET)) + "; ";
        for (int i = 0;
             const zhost::Bytes* r = Record(TAG_MEASURE_EXPRESSION, (uint16_t)measure, (uint16_t)i);
             ++i)
            out += "expression " + TextOf(Word(r, MEASURE_EXPRESSION_OFF_DEFINITION)) + "; ";
        return out;
    }
    uint16_t MeasureFlagsOf(int measure) const {
        return (uint16_t)Word(Record(TAG_MEASURE, (uint16_t)measure), MEASURE_OFF_FLAGS);
    }

    testsupport::TempDir dir;
    zhost::Document doc;
    zhost::MarkCounts counts;
};

// What the exporter writes from the table comes back as the number the table gives it; the
// lowest of two numbers of one template, said once.
TEST_F(MarkCompletion, TheTableTurnedRoundGivesEachMarkItsNumber) {
    // The anchorage has ID 1 but makes no entry, so the notes with IDs 2 and 3 are entries 0 and
    // 1. Its dynamic belongs to the measure and is expected among the measure's marks. The two
    // equal fermatas on the second note test that the doubtful template is reported once and not
    // once for each use.
    std::string part = PartScore(
        Measure(1, "<label TYPE=\"SEGNO\"/><jump TYPE=\"TEXT\">D.S. al 12</jump>",
                "<anchorage ID=\"1\"><dynamictext DYNAMIC=\"F\" UPDOWN=\"DOWN\"/></anchorage>" +
                    Note(2,
                         "<marker TYPE=\"STACCATO\" UPDOWN=\"UP\"/>"
                         "<dynamictext DYNAMIC=\"P\" UPDOWN=\"DOWN\"/>"
                         "<text UPDOWN=\"DOWN\">dolce &amp; calmo</text>"
                         "<fretboard NAME=\"Am\" UPDOWN=\"UP\"/>") +
                    Note(3,
                         "<breath UPDOWN=\"DOWN\"/><fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/>"
                         "<fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/><drum/>")) +
        Measure(2, "<jump TYPE=\"TEXT\">Go To Measure 7</jump><jump TYPE=\"TEXT\">To coda 2</jump>",
                "<anchorage ID=\"1\"><text UPDOWN=\"DOWN\">rit.</text></anchorage>"));
    EXPECT_EQ(Complete(part),
              Lines{"the template <fermata TYPE=\"SHORT\" UPDOWN=\"%s\"/> stands for 4, 7 in "
                    "articulations; 4 is restored"});
    // The ampersand written as an entity in the score comes back as the plain character.
    EXPECT_EQ(Marks(1, 0), "articulation 1; sign 1 p; text dolce & calmo; chord Am; ");
    EXPECT_EQ(Marks(1, 1), "articulation 4; articulation 4; shape 3; ");
    // The wording of a jump gives both the repeat text and its target: D.S. al 12 is number 5 with
    // target 12, while the segno is number 9 and has no target, shown as 0. In measure 2, Go To
    // Measure 7 becomes number 10 with target 7.
    EXPECT_EQ(MeasureMarks(1), "repeat 9 target 0; repeat 5 target 12; expression f; ");
    EXPECT_EQ(MeasureMarks(2), "repeat 10 target 7; repeat 6 target 2; expression rit.; ");
    // Besides the records themselves, the measure's own record must carry a flag for the kind of
    // mark attached to it.
    EXPECT_TRUE(MeasureFlagsOf(1) & MEASURE_FLAG_REPEAT_TEXTS);
    EXPECT_TRUE(MeasureFlagsOf(2) & MEASURE_FLAG_EXPRESSIONS);
    // Three articulations are the staccato and the two fermatas.
    EXPECT_EQ(counts.articulations, 3);
    // Only the P on the note counts here; the F of the anchorage is counted with rit. among the
    // two measure expressions.
    EXPECT_EQ(counts.singleCharacters, 1);
    EXPECT_EQ(counts.shapes, 1);
    EXPECT_EQ(counts.texts, 1);
    EXPECT_EQ(counts.chords, 1);
    EXPECT_EQ(counts.measureExpressions, 2);
    EXPECT_EQ(counts.repeatTexts, 4);
    // The line about the doubled template is a notice and not a problem, as nothing was lost. No
    // mark needed the definitions either, so the table is returned exactly as it was given.
    EXPECT_EQ(counts.problems, 0);
    EXPECT_FALSE(counts.definitionsUsed);
    EXPECT_EQ(counts.table, kTable);
}

// Without a table, and for an element no template matches, the element and its attributes
// (not its direction) name one of the host's definitions, which then go into the table
// written beside the document.
TEST_F(MarkCompletion, WithoutATableTheDefinitionsNameTheMarks) {
    std::string part = PartScore(
        Measure(1, "",
                Note(1,
                     "<marker TYPE=\"STACCATO\" UPDOWN=\"DOWN\"/><dynamictext DYNAMIC=\"FF\" "
                     "UPDOWN=\"UP\"/><text UPDOWN=\"DOWN\">pf</text><breath UPDOWN=\"DOWN\"/>"
                     "<fretboard NAME=\"C7\" UPDOWN=\"UP\"/>")));
    EXPECT_EQ(Complete(part, ""), Lines{});
    // The pf, though written as a text, matches a single-character line of the definitions and
    // becomes sign 22. The chord has no line in either source and is spelled from its name.
    EXPECT_EQ(Marks(1, 0), "articulation 1; articulation 8; sign 9 \xC4; sign 22 q; chord C7; ");
    EXPECT_TRUE(counts.definitionsUsed);
    // Only the lines that were used are written: P and the trill are in the definitions but not in
    // this score. The direction is put back as %s, so each line is a template again, and C7 gets a
    // line of its own under chords.
    EXPECT_EQ(counts.table,
              "articulations\n1 <marker TYPE=\"STACCATO\" UPDOWN=\"%s\"/>\n8 <breath "
              "UPDOWN=\"%s\"/>\nsingle-char-expressions\n9 <dynamictext DYNAMIC=\"FF\" "
              "UPDOWN=\"%s\"/>\n22 <text UPDOWN=\"%s\">pf</text>\n"
              "chords\nC7 <fretboard NAME=\"C7\" UPDOWN=\"%s\"/>\n");
    // With the package's table, its breath is a shape; the staccato with another direction is
    // its own line 1 still, so the table beside it gets only what it lacked.
    EXPECT_EQ(Complete(part), Lines{});
    // The breath now shows after the signs, as shape 3 from the table, and no longer as
    // articulation 8.
    EXPECT_EQ(Marks(1, 0), "articulation 1; sign 9 \xC4; sign 22 q; shape 3; chord C7; ");
    // New lines are appended to the package's text, which stays unchanged, and their section
    // keywords are repeated to say where they belong.
    EXPECT_EQ(counts.table, std::string(kTable) +
                                "single-char-expressions\n9 <dynamictext DYNAMIC=\"FF\" "
                                "UPDOWN=\"%s\"/>\n22 <text UPDOWN=\"%s\">pf</text>\n"
                                "chords\nC7 <fretboard NAME=\"C7\" UPDOWN=\"%s\"/>\n");
    // A number the package's table gives another mark is not taken from the definitions.
    EXPECT_EQ(
        Complete(PartScore(Measure(1, "", Note(1, "<ornament TYPE=\"TRILL\" UPDOWN=\"UP\"/>"))),
                 "articulations\n14 <marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>\n"),
        Lines{"1.song.szf, measure 1, layer 1, figure 1: ornament: names no line of the "
              "mapping table, and its number 14 in articulations is another mark there; not "
              "restored"});
}

// Each element the exporter may write from a table comes back as its table's kind.
TEST_F(MarkCompletion, EachElementComesBackAsItsTablesKind) {
    // Signs with a question mark are those for which there is neither a glyph nor a single
    // character of text in the element: SFZ has no glyph in the definitions, while Z and the
    // asterisk are taken from the element itself.
    struct Case {
        const char* section;
        const char* element;
        const char* restored;
    } cases[] = {
        {"articulations", "<marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>", "articulation 30; "},
        {"articulations", "<fermata TYPE=\"LONG\" UPDOWN=\"%s\"/>", "articulation 30; "},
        {"articulations", "<ornament TYPE=\"MORDENT\" UPDOWN=\"%s\" ACCSUP=\"SHARP\"/>",
         "articulation 30; "},
        {"articulations", "<arpeggio DIRECTION=\"UP\"/>", "articulation 30; "},
        {"articulations", "<fingering FINGER=\"3\" UPDOWN=\"%s\"/>", "articulation 30; "},
        {"articulations", "<strings STRING=\"2\" UPDOWN=\"%s\" TYPE=\"NORMAL\" ROMAN=\"TRUE\"/>",
         "articulation 30; "},
        {"articulations", "<mute TYPE=\"ON\" UPDOWN=\"%s\"/>", "articulation 30; "},
        {"articulations", "<harmonic TYPE=\"FLUTES\" UPDOWN=\"%s\"/>", "articulation 30; "},
        {"single-char-expressions", "<glasses UPDOWN=\"%s\"/>", "sign 30 ?; "},
        {"shape-expressions", "<breath UPDOWN=\"%s\"/>", "shape 30; "},
        {"articulations", "<piano TYPE=\"PEDALDOWN\" UPDOWN=\"%s\"/>", "articulation 30; "},
        {"single-char-expressions", "<dynamictext DYNAMIC=\"SFZ\" UPDOWN=\"%s\"/>", "sign 30 ?; "},
        {"single-char-expressions", "<text UPDOWN=\"%s\">Z</text>", "sign 30 Z; "},
        {"single-char-expressions", "<annotation UPDOWN=\"%s\">*</annotation>", "sign 30 *; "},
        {"chords", "<fretboard NAME=\"Bb7\" FRETS=\"x13131\" UPDOWN=\"%s\"/>", "chord Bb7; "},
    };
    for (const Case& c : cases) {
        // A chord line starts with the chord's name where the other sections have a number, so the
        // table line is built as Bb7 or 30 followed by the template.
        bool chord = std::string(c.section) == "chords";
        // The template keeps %s in the table while the score's element gets a real direction: UP
        // for articulations and chords, DOWN for signs and shapes. The two texts thus differ, and
        // the match has to allow for the direction.
        bool up = std::string(c.section) == "articulations" || chord;
        std::string line = std::string(chord ? "Bb7" : "30") + " " + c.element + "\n";
        std::string element = c.element;
        element.replace(element.find("%s") == std::string::npos ? 0 : element.find("%s"),
                        element.find("%s") == std::string::npos ? 0 : 2, up ? "UP" : "DOWN");
        Lines lines = Complete(PartScore(Measure(1, "", Note(1, element))),
                               std::string(c.section) + "\n" + line);
        EXPECT_EQ(lines, Lines{}) << c.element;
        EXPECT_EQ(Marks(1, 0), c.restored) << c.element;
    }
    // A drum carries nothing; an annotation without a line is a text.
    EXPECT_EQ(Complete(PartScore(Measure(1, "",
                                         Note(1,
                                              "<drum/><annotation UPDOWN=\"UP\">"
                                              "solo</annotation>")))),
              Lines{});
    EXPECT_EQ(Marks(1, 0), "text solo; ");
}

// What cannot be restored is reported, one line each, and the rest still comes back.
TEST_F(MarkCompletion, WhatCannotBeRestoredIsReportedAndLeftAlone) {
    // Each element fails for a reason of its own. The fermata follows the note and so stands in
    // the layer itself, and the first staccato of measure 2 is in layer 5, for which no figure is
    // built. 70000 is too large for the 16-bit target.
    std::string part = PartScore(
        Measure(1,
                "<label TYPE=\"TEXT\"/><jump TYPE=\"TEXT\">Go To Measure 99999999999</jump>"
                "<jump TYPE=\"TEXT\">D.S. al 70000</jump><jump TYPE=\"TEXT\">Da Capo</jump>",
                Note(1,
                     "<marker TYPE=\"PIZZ\" UPDOWN=\"UP\"/><fretboard NAME=\"H7\" "
                     "UPDOWN=\"UP\"/><fretboard UPDOWN=\"UP\"/>") +
                    "<fermata TYPE=\"SHORT\" UPDOWN=\"UP\"/>") +
        "<measure ID=\"2\"><layer NUMBER=\"5\">" +
        Note(1, "<marker TYPE=\"STACCATO\" UPDOWN=\"UP\"/>") +
        "</layer><layer NUMBER=\"1\"><anchorage ID=\"1\"><marker TYPE=\"STACCATO\" "
        "UPDOWN=\"UP\"/><dynamictext DYNAMIC=\"P\" UPDOWN=\"DOWN\"/></anchorage></layer>"
        "</measure>");
    // The lines follow the completion's order, not the score's: the marks of figures and
    // anchorages in both measures come first, then the labels and jumps, which is why measure 1
    // appears again after measure 2.
    EXPECT_EQ(
        Complete(part),
        (Lines{
            "1.song.szf, measure 1, layer 1, figure 1: marker: names no line of the mapping "
            "table; not restored",
            "1.song.szf, measure 1, layer 1, figure 1: fretboard: the chord name \"H7\" is not a "
            "root letter A to G and a suffix the host can spell; not restored",
            "1.song.szf, measure 1, layer 1, figure 1: fretboard: names no line of the mapping "
            "table; not restored",
            "1.song.szf, measure 1: fermata: stands in no figure and no anchorage; not restored",
            "1.song.szf, measure 2: marker: its figure was not built; not restored",
            "1.song.szf, measure 2: marker: a measure holds no articulation; not restored",
            "1.song.szf, measure 1: label TYPE \"TEXT\" is no repeat text of the host; not "
            "restored",
            "1.song.szf, measure 1: jump \"Go To Measure 99999999999\" is no repeat text of the "
            "host; not restored",
            "1.song.szf, measure 1: jump: the target of \"D.S. al 70000\" is beyond what the "
            "host holds; not restored",
            "1.song.szf, measure 1: jump \"Da Capo\" is no repeat text of the host; not restored",
        }));
    // A figure holds at most 64 marks: a document of nothing but marks cannot fill the memory.
    std::string many;
    // Drums restore nothing but still count towards the limit. With the staccato there are 71
    // marks, so 7 are beyond the 64, and the staccato, being last, is among them. They are
    // reported in one line together.
    for (int i = 0; i < 70; ++i) many += "<drum/>";
    EXPECT_EQ(
        Complete(PartScore(Measure(1, "",
                                   Note(1, many + "<marker TYPE=\"STACCATO\" "
                                                  "UPDOWN=\"UP\"/>")))),
        Lines{"1.song.szf: 7 marks beyond the 64 of one figure or one measure; not restored"});
    // Completed again because the score of many marks has replaced the document and the counts.
    Complete(part);
    // The dynamic of the anchorage in the measure without figures still comes back.
    EXPECT_EQ(MeasureMarks(2), "expression p; ");
    EXPECT_EQ(counts.problems, 10);
    // There are as many lost entries as problems. The three markers are not merged into one entry,
    // although they are of the same kind.
    ASSERT_EQ(counts.lost.size(), 10u);
    EXPECT_EQ(counts.lost[0], std::make_pair(std::string("articulation (marker) not restored"), 1));
}

}  // namespace
