// The host's completion of an import: a part score is imported by the importer, then the
// host restores its ties, tuplets, slurs and grace figures, or says in one line why not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "host/entry_records.h"
#include "host/record_tags.h"
#include "host/score_records.h"
#include "platform/import_completion.h"
#include "platform/imported_documents.h"
#include "platform/tuplet_ratios.h"
#include "tests/support/plugin_runner.h"
#include "tests/support/test_support.h"

namespace {

using Lines = std::vector<std::string>;

// Measures 20 and 21 of an exported staff (so addresses name measure IDs, not places).
// Measure 20, layer 1: eighths at HEIGHT 4, 4 and 5, a chord at 2 and 4, two rests (a
// triplet of the eighths fills the measure); layer 2 one note. Measure 21, layer 1: the chord again, a small (grace) note, a note.
const char kMeasures[] =
    "<measure PROGRESSIVE=\"20\" ID=\"20\"><header><clef TYPE=\"TREBLE\" SIZE=\"NORMAL\"/>"
    "<keysignature TYPE=\"DOM\"/></header><timesignature TYPE=\"C\"/><layer NUMBER=\"1\">"
    "<note ID=\"1\" DURATION=\"D1_8\" HEIGHT=\"4\"/><note ID=\"2\" DURATION=\"D1_8\" HEIGHT=\"4\"/>"
    "<note ID=\"3\" DURATION=\"D1_8\" HEIGHT=\"5\"/><chord ID=\"4\" DURATION=\"D1_4\">"
    "<chordnote ID=\"1\" HEIGHT=\"2\"/><chordnote ID=\"2\" HEIGHT=\"4\"/></chord>"
    "<rest ID=\"5\" DURATION=\"D1_4\" HEIGHT=\"4\"/><rest ID=\"6\" "
    "DURATION=\"D1_4\"/></layer><layer NUMBER=\"2\">"
    "<note ID=\"1\" DURATION=\"D1\" HEIGHT=\"0\"/></layer><barline TYPE=\"SINGLE\"/></measure>"
    "<measure PROGRESSIVE=\"21\" ID=\"21\"><layer NUMBER=\"1\"><chord ID=\"1\" DURATION=\"D1_2\">"
    "<chordnote ID=\"1\" HEIGHT=\"2\"/><chordnote ID=\"2\" HEIGHT=\"4\"/></chord>"
    "<note ID=\"2\" DURATION=\"D1_8\" SIZE=\"SMALL\" HEIGHT=\"4\"/>"
    "<note ID=\"3\" DURATION=\"D1_2\" HEIGHT=\"4\"/></layer><barline TYPE=\"SINGLE\"/></measure>";

std::string Address(int measure, int layer, int figure, int chordNote = 0) {
    return "<address MEASURE=\"" + std::to_string(measure) + "\" LAYER=\"" + std::to_string(layer) +
           "\" FIGURE=\"" + std::to_string(figure) + "\" CHORD.OR.BEAM=\"" +
           std::to_string(chordNote) + "\" CHORD.IN.BEAM=\"0\"/>";
}

std::string Horizontal(int id, const std::string& type, const std::string& from,
                       const std::string& to, const std::string& extra = "") {
    return "<horizontal ID=\"" + std::to_string(id) + "\" TYPE=\"" + type + "\" UPDOWN=\"UP\" " +
           extra + ">" + from + to + "</horizontal>";
}

std::string PartScore(const std::string& horizontals) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SZF_Part><score ID=\"1\" TYPE=\"NORMAL\" "
           "INSTRUMENT=\"Fl.\" >" +
           std::string(kMeasures) + horizontals + "</score></SZF_Part>";
}

class Completion : public ::testing::Test {
protected:
    // Imports the part score with `horizontals` and completes it; the problems reported.
    Lines Complete(const std::string& horizontals) { return CompleteText(PartScore(horizontals)); }
    Lines CompleteText(const std::string& text) {
        std::string path = dir.file("1.song.szf");
        testsupport::WriteFile(path, text);
        doc = zhost::Document();
        zhost::CurrentSession().resetSilent();
        testsupport::PluginRun run =
            testsupport::RunImport(doc, testsupport::UserScript::Typing(path));
        EXPECT_TRUE(run.loaded) << run.error;
        Lines problems;
        counts = zhost::CompleteImport(doc, {path},
                                       [&](const std::string& line) { problems.push_back(line); });
        return problems;
    }

    const uint8_t* Entry(int measure, int layer, int index) const {
        const zhost::Bytes* frame = doc.frame(doc.staffOfSlot(1), measure, layer);
        if (frame == nullptr || (size_t)(index + 1) * ENTRY_RECORD_SIZE > frame->size())
            return nullptr;
        return frame->data() + index * ENTRY_RECORD_SIZE;
    }
    uint32_t NoteFlagsAt(int measure, int layer, int index, int note) const {
        return NoteFlags(EntryNoteConst(Entry(measure, layer, index), note)) &
               (NOTE_FLAG_TIE_START | NOTE_FLAG_TIE_END);
    }
    uint16_t MarksAt(int measure, int layer, int index) const {
        return EntryMarks(Entry(measure, layer, index)) & (ENTRY_MARK_SLUR | ENTRY_MARK_IN_TUPLET);
    }
    const zhost::Bytes* TupletRecord(int measure, int layer, int index) const {
        uint32_t entry = EntryNumber(Entry(measure, layer, index));
        uint16_t words[4] = {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), 0, 0};
        return doc.find(zhost::MakeKey(TAG_TUPLET, words));
    }

    testsupport::TempDir dir;
    zhost::Document doc;
    zhost::CompletionCounts counts;
};

TEST_F(Completion, TiesTupletsSlursAndGraceFiguresComeBack) {
    Lines problems = Complete(Horizontal(1, "TIE", Address(20, 1, 1), Address(20, 1, 2)) +
                              Horizontal(2, "TIE", Address(21, 1, 1, 2), Address(21, 1, 2)) +
                              Horizontal(3, "TUPLE", Address(20, 1, 1), Address(20, 1, 3),
                                         "TUPLENUMBER=\"3\" TUPLELINE=\"TRUE\"") +
                              Horizontal(4, "SLUR", Address(20, 1, 2), Address(20, 1, 4)) +
                              Horizontal(5, "CRESCENDO", Address(20, 1, 1), Address(20, 1, 3)));
    EXPECT_EQ(problems, Lines{});
    EXPECT_EQ(counts.ties, 2);
    EXPECT_EQ(counts.tuplets, 1);
    EXPECT_EQ(counts.slurs, 1);
    EXPECT_EQ(counts.graces, 1);
    // Measure 20 is the document's measure 1; a chord note by its ID.
    EXPECT_EQ(NoteFlagsAt(1, 1, 0, 0), NOTE_FLAG_TIE_START);
    EXPECT_EQ(NoteFlagsAt(1, 1, 1, 0), NOTE_FLAG_TIE_END);
    EXPECT_EQ(NoteFlagsAt(2, 1, 0, 0), 0u);
    EXPECT_EQ(NoteFlagsAt(2, 1, 0, 1), NOTE_FLAG_TIE_START);
    EXPECT_EQ(NoteFlagsAt(2, 1, 1, 0), NOTE_FLAG_TIE_END);
    // The triplet: its record on the first entry, the mark on the two after it.
    EXPECT_TRUE(EntryFlags(Entry(1, 1, 0)) & ENTRY_FLAG_TUPLET_START);
    EXPECT_EQ(MarksAt(1, 1, 1), ENTRY_MARK_IN_TUPLET | ENTRY_MARK_SLUR);
    EXPECT_EQ(MarksAt(1, 1, 2), ENTRY_MARK_IN_TUPLET);
    EXPECT_EQ(MarksAt(1, 1, 3), ENTRY_MARK_SLUR);
    const zhost::Bytes* tuplet = TupletRecord(1, 1, 0);
    ASSERT_NE(tuplet, nullptr);
    ASSERT_EQ(tuplet->size(), (size_t)TUPLET_RECORD_SIZE);
    EXPECT_EQ(LeGetS16(tuplet->data(), TUPLET_OFF_NUMBER), 3);
    EXPECT_EQ(LeGetS16(tuplet->data(), TUPLET_OFF_SYMBOL_DURATION), 512);
    EXPECT_EQ(LeGetS16(tuplet->data(), TUPLET_OFF_REF_NUMBER), 2);
    EXPECT_EQ(LeGetS16(tuplet->data(), TUPLET_OFF_REF_DURATION), 512);
    EXPECT_EQ(LeGetU16(tuplet->data(), TUPLET_OFF_FLAGS),
              TUPLET_FLAG_NUMBER_SHOWN | TUPLET_FLAG_ABOVE | TUPLET_FLAG_LINE);
    // The grace note takes no time: the note after it starts where it does.
    EXPECT_TRUE(EntryFlags(Entry(2, 1, 1)) & ENTRY_FLAG_GRACE);
    EXPECT_EQ(EntryPosition(Entry(2, 1, 2)), EntryPosition(Entry(2, 1, 1)));
}

// A tuplet's unit is its written time over its number of notes, so that its span is its
// figures also when they are of different values; the first figure's value when that does not
// divide. Its ratio is the conventional one for its number.
TEST_F(Completion, TupletUnitsSpanTheirFigures) {
    EXPECT_EQ(
        Complete(Horizontal(1, "TUPLE", Address(20, 1, 3), Address(20, 1, 4), "TUPLENUMBER=\"3\"") +
                 Horizontal(2, "TUPLE", Address(21, 1, 1), Address(21, 1, 3), "TUPLENUMBER=\"5\"")),
        Lines{});
    const zhost::Bytes* eighths = TupletRecord(1, 1, 2);  // an eighth and a quarter: 3 eighths
    ASSERT_NE(eighths, nullptr);
    EXPECT_EQ(LeGetS16(eighths->data(), TUPLET_OFF_SYMBOL_DURATION), 512);
    EXPECT_EQ(LeGetS16(eighths->data(), TUPLET_OFF_REF_NUMBER), 2);
    // Two halves and a grace note, which takes no time: 4096 does not divide by 5, so halves.
    const zhost::Bytes* five = TupletRecord(2, 1, 0);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(LeGetS16(five->data(), TUPLET_OFF_SYMBOL_DURATION), 2048);
    EXPECT_EQ(LeGetS16(five->data(), TUPLET_OFF_REF_NUMBER), 4);
    EXPECT_EQ(LeGetS16(five->data(), TUPLET_OFF_REF_DURATION), 2048);
}

TEST_F(Completion, WhatCannotBeRestoredIsReportedAndLeftAlone) {
    struct Case {
        const char* name;
        std::string horizontals;
        Lines problems;
    } cases[] = {
        {"no such figure",
         Horizontal(1, "TIE", Address(20, 1, 9), Address(21, 1, 2)),
         {"1.song.szf, horizontal 1 (TIE): the start address (measure 20, layer 1, figure 9) names "
          "no figure built; not restored"}},
        {"measure by its place, not its ID",
         Horizontal(1, "SLUR", Address(1, 1, 1), Address(1, 1, 2)),
         {"1.song.szf, horizontal 1 (SLUR): the start address (measure 1, layer 1, figure 1) names "
          "no figure built; not restored"}},
        {"end before start",
         Horizontal(2, "SLUR", Address(20, 1, 3), Address(20, 1, 1)),
         {"1.song.szf, horizontal 2 (SLUR): its end comes before its start; not restored"}},
        {"tie across staff positions",
         Horizontal(3, "TIE", Address(20, 1, 2), Address(20, 1, 3)),
         {"1.song.szf, horizontal 3 (TIE): its notes are not on the same staff position (4 and 5); "
          "not restored"}},
        {"tie on a rest",
         Horizontal(4, "TIE", Address(20, 1, 5), Address(21, 1, 3)),
         {"1.song.szf, horizontal 4 (TIE): its start (measure 20, layer 1, figure 5) is a rest; "
          "not restored"}},
        {"tie on a chord note that is not there",
         Horizontal(5, "TIE", Address(20, 1, 4, 3), Address(21, 1, 1, 3)),
         {"1.song.szf, horizontal 5 (TIE): its start (measure 20, layer 1, figure 4) has no note "
          "3; "
          "not restored"}},
        {"tie over a figure between",
         Horizontal(17, "TIE", Address(20, 1, 1), Address(21, 1, 3)),
         {"1.song.szf, horizontal 17 (TIE): its notes are not next to each other in their layer, "
          "which the host's tie cannot carry; not restored"}},
        {"tie across layers",
         Horizontal(18, "TIE", Address(20, 2, 1), Address(21, 1, 3)),
         {"1.song.szf, horizontal 18 (TIE): it joins two layers, which the host's tie cannot; not "
          "restored"}},
        {"tuplet across layers",
         Horizontal(6, "TUPLE", Address(20, 1, 1), Address(20, 2, 1), "TUPLENUMBER=\"3\""),
         {"1.song.szf, horizontal 6 (TUPLE): it crosses from one layer or measure to another; not "
          "restored"}},
        {"tuplet numbers that are none",
         Horizontal(7, "TUPLE", Address(20, 1, 1), Address(20, 1, 3), "TUPLENUMBER=\"1\"") +
             Horizontal(8, "TUPLE", Address(20, 1, 1), Address(20, 1, 3), "TUPLENUMBER=\"3a\"") +
             Horizontal(9, "TUPLE", Address(20, 1, 1), Address(20, 1, 3)),
         {"1.song.szf, horizontal 7 (TUPLE): TUPLENUMBER \"1\" is no number of notes of a tuplet; "
          "not restored",
          "1.song.szf, horizontal 8 (TUPLE): TUPLENUMBER \"3a\" is no number of notes of a tuplet; "
          "not restored",
          "1.song.szf, horizontal 9 (TUPLE): TUPLENUMBER \"\" is no number of notes of a tuplet; "
          "not restored"}},
        {"tuplets over the same figures",
         Horizontal(10, "TUPLE", Address(20, 1, 1), Address(20, 1, 3), "TUPLENUMBER=\"3\"") +
             Horizontal(11, "TUPLE", Address(20, 1, 3), Address(20, 1, 4), "TUPLENUMBER=\"2\""),
         {"1.song.szf, horizontal 11 (TUPLE): it overlaps a tuplet restored before; not restored"}},
        {"a slur ending where the next starts: the later one stays",
         Horizontal(12, "SLUR", Address(20, 1, 1), Address(20, 1, 3)) +
             Horizontal(13, "SLUR", Address(20, 1, 3), Address(21, 1, 1)),
         {"1.song.szf, horizontal 12 (SLUR): it ends on the figure where the next slur starts, "
          "which "
          "one mark cannot carry; not restored"}},
        {"overlapping slurs",
         Horizontal(14, "SLUR", Address(20, 1, 1), Address(20, 1, 4)) +
             Horizontal(15, "SLUR", Address(20, 1, 2), Address(21, 1, 1)),
         {"1.song.szf, horizontal 15 (SLUR): it overlaps the slur before it, which the marks "
          "cannot "
          "carry; not restored"}},
        {"no end",
         "<horizontal ID=\"16\" TYPE=\"TIE\" UPDOWN=\"UP\" >" + Address(20, 1, 1) + "</horizontal>",
         {"1.song.szf, horizontal 16 (TIE): it has no end address; not restored"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Complete(c.horizontals), c.problems) << c.name;
        EXPECT_EQ(counts.problems, (int)c.problems.size()) << c.name;
    }
    // What the last cases kept: the second slur of the pair, the first of the overlapping ones.
    Complete(Horizontal(12, "SLUR", Address(20, 1, 1), Address(20, 1, 3)) +
             Horizontal(13, "SLUR", Address(20, 1, 3), Address(21, 1, 1)));
    EXPECT_EQ(MarksAt(1, 1, 0), 0);
    EXPECT_EQ(MarksAt(1, 1, 2), ENTRY_MARK_SLUR);
    EXPECT_EQ(MarksAt(2, 1, 0), ENTRY_MARK_SLUR);
    EXPECT_EQ(counts.slurs, 1);
}

// A document that breaks off is restored as far as it was read; a document whose staves are
// not the ones the part scores built is left alone.
TEST_F(Completion, BrokenDocumentsAndOtherStaves) {
    std::string text = PartScore(Horizontal(1, "TIE", Address(20, 1, 1), Address(20, 1, 2)));
    Lines problems = CompleteText(text.substr(0, text.find("</score>")) + "<score");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("1.song.szf: not well-formed XML (line 1, column ", 0), 0u)
        << problems[0];
    EXPECT_NE(problems[0].find("; what follows is not restored"), std::string::npos);
    EXPECT_EQ(counts.ties, 1);

    testsupport::WriteFile(dir.file("1.song.szf"), text);
    doc = zhost::Document();
    testsupport::RunImport(doc, testsupport::UserScript::Typing(dir.file("1.song.szf")));
    uint16_t words[4] = {0xFFFF, 0, 0, 0};
    zhost::RecordKey staff = zhost::MakeKey(TAG_STAFF, words);
    std::vector<uint8_t> record(66, 0);
    ASSERT_TRUE(doc.create(staff, record.data(), record.size()));  // a second staff
    problems.clear();
    counts = zhost::CompleteImport(doc, {dir.file("1.song.szf")},
                                   [&](const std::string& line) { problems.push_back(line); });
    EXPECT_EQ(
        problems,
        Lines{"the document has 2 staves where the part scores built 1: nothing is restored"});
    EXPECT_EQ(NoteFlagsAt(1, 1, 0, 0), 0u);
}

// The completion reads nothing but the part score: a document that declares an entity (an
// external one, or one large entity used many times) is not read, as the importer builds
// nothing of it.
TEST_F(Completion, DocumentsDeclaringEntitiesAreNotRead) {
    testsupport::WriteFile(dir.file("tie.xml"),
                           Horizontal(1, "TIE", Address(20, 1, 1), Address(20, 1, 2)));
    std::string uses;
    for (int i = 0; i < 999; ++i) uses += "&big;";
    const std::string cases[][2] = {
        {"<!ENTITY tie SYSTEM \"" + dir.file("tie.xml") + "\">", "&tie;"},
        {"<!ENTITY big \"" + std::string(1 << 20, 'x') + "\">", "<text>" + uses + "</text>"},
    };
    for (const auto& c : cases) {
        std::string text = PartScore(c[1]);
        text.insert(text.find("<SZF_Part>"), "<!DOCTYPE SZF_Part [" + c[0] + "]>");
        Lines problems = CompleteText(text);
        EXPECT_EQ(counts.ties, 0);
        EXPECT_EQ(problems,
                  Lines{"1.song.szf: declares an entity: not read; what follows is not restored"});
    }
}

TEST(ImportCompletion, ConventionalTupletRatios) {
    const int cases[][2] = {{0, 0}, {1, 0},  {2, 3}, {3, 2},  {4, 6},   {5, 4},         {6, 4},
                            {7, 4}, {8, 12}, {9, 8}, {15, 8}, {17, 16}, {32767, 16384}, {32768, 0}};
    for (const auto& c : cases) EXPECT_EQ(zhost::ConventionalTupletReference(c[0]), c[1]) << c[0];
}

// A tuplet's ratio as its layer's written time and the measure's time settle it (a quarter
// is 1024 units): the conventional one where it fills the measure or nothing else does, the
// one that fills it where the conventional ratio over-fills it, or leaves it short while
// another layer fills it; none where the measure is over-full whatever the ratio.
TEST(ImportCompletion, TupletRatiosSettledByTheMeasure) {
    struct Case {
        const char* name;
        int64_t measure, untupled;
        bool filled;
        std::vector<zhost::TupletSpan> tuplets;  // number and written time
        std::vector<int> references;
        bool settled;
    } cases[] = {
        {"3:2 fills 4/4", 4096, 3072, false, {{3, 1536}}, {2}, true},
        {"2:1, a two-note tremolo of halves, beside a half",
         4096,
         2048,
         false,
         {{2, 4096}},
         {1},
         true},
        {"two tremolos of halves", 4096, 0, false, {{2, 4096}, {2, 4096}}, {1, 1}, true},
        {"4:3 eighths in 6/8", 3072, 1536, false, {{4, 2048}}, {3}, true},
        {"5:3 eighths in 4/4", 4096, 2560, false, {{5, 2560}}, {3}, true},
        {"6:5 eighths in 4/4, another layer full", 4096, 1536, true, {{6, 3072}}, {5}, true},
        {"6:9 eighths in 9/8, another layer full", 4608, 0, true, {{6, 3072}}, {9}, true},
        {"6:9 beside a conventional triplet",
         6144,
         512,
         true,
         {{3, 1536}, {6, 3072}},
         {2, 9},
         true},
        {"a short measure in every layer (a pickup)", 4096, 0, false, {{3, 1536}}, {2}, true},
        {"short beside a full layer, no plausible ratio", 4096, 0, true, {{3, 1536}}, {2}, true},
        {"the measure's time not known", 0, 0, false, {{4, 2048}}, {6}, true},
        {"over-full whatever the ratio", 4096, 0, false, {{4, 4096}}, {0}, false},
        {"over-full by the other figures alone", 2048, 3072, false, {{3, 1536}}, {0}, false},
    };
    for (Case& c : cases) {
        EXPECT_EQ(zhost::SettleTupletReferences(c.measure, c.untupled, c.filled, &c.tuplets),
                  c.settled)
            << c.name;
        std::vector<int> references;
        for (const zhost::TupletSpan& t : c.tuplets) references.push_back(t.reference);
        EXPECT_EQ(references, c.references) << c.name;
    }
}

// The score documents the importer reads for a chosen path, as it picks them.
TEST(ImportCompletion, ImportedScoreDocumentsAreTheOnesTheImporterReads) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("1.s.szf"), "<score ID=\"1\"></score>");
    testsupport::WriteFile(dir.file("3.s.szf"), "<score ID=\"3\"></score>");
    testsupport::WriteFile(dir.file("s.szf"), "<score ID=\"9\"></score>");
    // A part that is a link out of the package is not read by the importer either.
    testsupport::TempDir elsewhere;
    testsupport::WriteFile(elsewhere.file("5.s.szf"), "<score ID=\"5\"></score>");
    ASSERT_EQ(symlink(elsewhere.file("5.s.szf").c_str(), dir.file("5.s.szf").c_str()), 0);
    testsupport::WriteFile(dir.file("s.zdf"),
                           "<Zdfitem><Filename>s.szf</Filename></Zdfitem><Zdfitem><Filename>3.s.szf"
                           "</Filename></Zdfitem><Zdfitem><Filename>2.s.szf</Filename></Zdfitem>"
                           "<Zdfitem><Filename>1.s.szf</Filename></Zdfitem><Zdfitem><Filename>"
                           "4/../1.s.szf</Filename></Zdfitem><Zdfitem><Filename>5.s.szf</Filename>"
                           "</Zdfitem>");
    EXPECT_EQ(zhost::ImportedScoreDocuments(dir.file("s.zdf")),
              (Lines{dir.file("3.s.szf"), dir.file("1.s.szf")}));
    EXPECT_EQ(zhost::ImportedScoreDocuments(dir.file("s.szf")), Lines{dir.file("s.szf")});
    EXPECT_EQ(zhost::ImportedScoreDocuments(dir.file("missing.zdf")), Lines{});
    EXPECT_EQ(zhost::ImportedScoreDocuments(dir.path()), Lines{});
}

}  // namespace
