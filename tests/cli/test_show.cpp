// `zorve show`: pitch names from key and displacement, note values with dots, rests,
// chords, stems, ties, grace and hidden marks, clefs per staff and measure; and the sample
// shows the same notes after a trip through the interchange package.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Fixture;
using clitest::Result;
using clitest::Zorve;
using testsupport::TempDir;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each line is one case: a key (D major, C minor, none), a clef, displacements with
// alterations, durations and entry flags, as the fixture's measures hold them.
TEST(ZorveShow, NamesPitchesValuesAndMarks) {
    TempDir dir;
    Result r = Zorve(dir, {"show", Fixture("render_cases.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    const char* expected[] = {
        "3 staves, 4 measures",
        "  slot 1: staff 1, \"Violin <I>\" (\"Vln.\"), 5 lines",
        "  slot 2: staff 2, \"Snare\" (\"\"), 1 line",
        "measure 1: 3/4, D major, barline single, start repeat, segno",
        // D major: displacement 0 is D4; C with alteration -1 is a C natural; a dotted
        // eighth chord listed lowest first with its tied note; a 16th rest.
        "  Vln., treble, layer 1: D4/4^ C5/4v D4+F#4~+A4/8.^ rest/16",
        "  Cello, bass, layer 1: C#2/4^ E4/4v E2+G2+B2/4^",
        "measure 2: 4/4, C minor, barline single, end repeat, D.C. al Fine",
        // C minor: Eb in the key, F sharpened and back; a grace and a hidden figure.
        "  Vln., treble, layer 1: grace:Eb5/8^ hidden:F4/2v F#4/4^ F4/4^",
        "  Snare, percussion: no entries",
        "  Cello, alto, layer 1: Gb3/2v D##4/2v",
        "  Cello, alto, layer 2: rest/1",
        "measure 3: 6/8, C major, barline dashed",
        // Every rest value, a dotted one, and a duration that is no note value.
        "  Cello, bass, layer 1: rest/2M rest/1 rest/2 rest/4 rest/8 rest/16 rest/32 rest/64 "
        "rest/4. rest/700u",
        "measure 4: 4/4, C major, barline final",
    };
    std::vector<std::string> lines = Lines(r.out);
    for (const char* line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                            << r.out;
}

void EraseAll(std::string& line, const std::string& mark) {
    for (size_t at; (at = line.find(mark)) != std::string::npos;) line.erase(at, mark.size());
}

// The figures of every layer, without the marks that do not come back: the exporter writes
// grace notes as small notes, which the importer reads as plain ones, and the importer
// builds no ties, slurs or tuplets from the package's horizontal elements.
std::vector<std::string> FigureLines(const std::string& shown,
                                     std::vector<std::string> dropped = {"grace:", "(3)", "~", "[",
                                                                         "]"}) {
    std::vector<std::string> figures;
    for (std::string line : Lines(shown)) {
        if (line.find(", layer ") == std::string::npos || line.rfind("  ! ", 0) == 0) continue;
        for (const std::string& mark : dropped) EraseAll(line, mark);
        figures.push_back(line.substr(line.find(", ")));  // without the staff's name
    }
    return figures;
}

// The measure lines up to the barline: the package carries time, key and barline, not the
// repeat texts and endings the host keeps beside them.
std::vector<std::string> MeasureLines(const std::string& shown) {
    std::vector<std::string> measures;
    for (const std::string& line : Lines(shown)) {
        if (line.rfind("measure ", 0) != 0) continue;
        size_t barline = line.find(", barline ");
        measures.push_back(line.substr(0, line.find(',', barline + 1)));
    }
    return measures;
}

// The figures a rendering draws, as their kinds and note values in drawing order.
std::vector<std::string> DrawnFigures(const std::string& svg) {
    std::vector<std::string> figures;
    for (const char* kind : {"note", "chord", "rest"})
        for (const std::string& value : clitest::Values(svg, kind, "data-value"))
            figures.push_back(std::string(kind) + " " + value);
    return figures;
}

TEST(ZorveShow, SampleShowsAndRendersTheSameNotesAfterExportAndImport) {
    TempDir dir;
    testsupport::WriteFile(
        dir.file("ExportZORVEXML.tab"),
        testsupport::ReadFile(std::string(ZORVE_SOURCE_DIR) + "/samples/ExportZORVEXML.tab"));
    Result r =
        Zorve(dir, {"export", clitest::Sample(), "--to", dir.file("minuet"), "--registry",
                    dir.file("registry.json"), "--alerts", dir.file("alerts.json"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::ReadFile(dir.file("alerts.json")),
              "[]\n");  // the table covers the sample
    r = Zorve(dir, {"import", dir.file("minuet.zdf/minuet.zdf"), "--save", dir.file("back.json"),
                    "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;

    Result original = Zorve(dir, {"show", clitest::Sample()});
    Result back = Zorve(dir, {"show", dir.file("back.json")});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_NE(original.out.find("grace:"), std::string::npos);
    EXPECT_EQ(FigureLines(back.out), FigureLines(original.out));
    EXPECT_EQ(MeasureLines(back.out), MeasureLines(original.out));
    EXPECT_EQ(MeasureLines(original.out).size(), 28u);

    r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("original.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Zorve(dir, {"render", dir.file("back.json"), "--svg", dir.file("back.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string before = testsupport::ReadFile(dir.file("original.svg"));
    std::string after = testsupport::ReadFile(dir.file("back.svg"));
    EXPECT_EQ(clitest::Count(after, "class=\"head\""), clitest::Count(before, "class=\"head\""));
    EXPECT_EQ(DrawnFigures(after), DrawnFigures(before));
    EXPECT_EQ(clitest::Values(after, "accidental", "data-alter"),
              clitest::Values(before, "accidental", "data-alter"));
}

// A document written by hand with named values: show points out what a reader would call a
// mistake, and the clefs written as the reference advises count no false clef change.
TEST(ZorveShow, FlagsOddKeysFullnessAndOpenTies) {
    TempDir dir;
    const std::string doc = dir.file("hand.json");
    testsupport::WriteFile(doc, R"({"format": "zorve-host-document", "version": 1,
 "records": [
  {"kind": "staff", "staff": 1, "topLines": 5, "clefs": "bass"},
  {"kind": "measure", "measure": 1, "keySignature": "F major", "beats": 3, "beatDuration": "quarter"},
  {"kind": "measure", "measure": 2, "keySignature": 512, "beats": 3, "beatDuration": "quarter"},
  {"kind": "measure", "measure": 3, "keySignature": "D minor", "beats": 3, "beatDuration": "quarter"},
  {"kind": "perStaffMeasure", "staff": 1, "measure": 1, "clef": "bass"},
  {"kind": "perStaffMeasure", "staff": 1, "measure": 2, "clef": "tenor"},
  {"kind": "perStaffMeasure", "staff": 1, "measure": 3, "clef": "bass"}],
 "frames": [
  {"staff": 1, "measure": 1, "layer": 1, "entries": [
    {"duration": "half.", "flags": ["note"], "notes": [{"displacement": 0, "flags": ["tieStart"]}]}]},
  {"staff": 1, "measure": 2, "layer": 1, "entries": [
    {"duration": "half", "flags": ["note"], "notes": [{"displacement": 1}]}]},
  {"staff": 1, "measure": 3, "layer": 1, "entries": [
    {"duration": "half.", "flags": ["note"], "notes": [{"displacement": 0}]},
    {"duration": "eighth", "flags": ["note"], "notes": [{"displacement": 0}]}]}]})");
    Result r = Zorve(dir, {"show", doc});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> flagged;
    for (const std::string& line : Lines(r.out))
        if (line.rfind("  ! ", 0) == 0 && line.find("a key neither") == std::string::npos)
            flagged.push_back(line);
    EXPECT_EQ(flagged,
              (std::vector<std::string>{
                  "  ! slot 1, layer 1: the tie from F4 has no end: the next note is not F4",
                  "  ! the key 0x0200 is neither major nor minor",
                  "  ! slot 1, layer 1: under-full: 2048 of 3072 units",
                  "  ! slot 1, layer 1: over-full: 3584 of 3072 units"}))
        << r.out;

    r = Zorve(dir, {"export", doc, "--to", dir.file("hand"), "--registry",
                    dir.file("registry.json"), "--report", dir.file("report.json"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(testsupport::ReadFile(dir.file("report.json")).find("\"16\": 2,"), std::string::npos)
        << testsupport::ReadFile(dir.file("report.json"));
}

// Completed by the host, the trip keeps the sample's ties, triplet, slurs and grace note
// too: show prints every figure as it was, and diff finds nothing.
TEST(ZorveShow, SampleComesBackWholeWithTheCompletedImport) {
    TempDir dir;
    testsupport::WriteFile(
        dir.file("ExportZORVEXML.tab"),
        testsupport::ReadFile(std::string(ZORVE_SOURCE_DIR) + "/samples/ExportZORVEXML.tab"));
    Result r = Zorve(dir, {"export", clitest::Sample(), "--to", dir.file("minuet"), "--registry",
                           dir.file("registry.json"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Zorve(dir, {"import", dir.file("minuet.zdf/minuet.zdf"), "--save", dir.file("back.json"),
                    "--complete"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("zorve: complete: restored 1 tie, 1 tuplet, 3 slurs, 1 grace note, 10 "
                         "articulations, 3 single-character expressions, 1 shape expression, 2 "
                         "text expressions, 27 chord symbols, 1 measure expression and 4 repeat "
                         "texts\n"),
              std::string::npos)
        << r.err;
    // The importer's own report is the same as without the completion.
    EXPECT_EQ(testsupport::ReadFile(dir.file("minuet.zdf/report.log")),
              "Error: SLUR horizontals not built in staff 1: 3 \n"
              "Error: TUPLE horizontals not built in staff 1: 1 \n"
              "Error: small (grace) figures built as plain figures in staff 1: 1 \n"
              "Error: TIE horizontals not built in staff 2: 1 \n");

    Result original = Zorve(dir, {"show", clitest::Sample()});
    Result back = Zorve(dir, {"show", dir.file("back.json")});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(FigureLines(back.out, {}), FigureLines(original.out, {}));
    // Everything the package carries came back; the full account still lists what it
    // leaves behind by design, and nothing it carries.
    r = Zorve(dir, {"diff", "--carried", clitest::Sample(), dir.file("back.json")});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    r = Zorve(dir, {"diff", clitest::Sample(), dir.file("back.json")});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(clitest::Count(r.out, "[carried]"), 0) << r.out;
    EXPECT_NE(r.out.find("-- 22 differences in what it does not carry by design: staff names 4, "
                         "endings 2, lyrics 16\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
