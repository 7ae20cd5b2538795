// `zorve render`: the SVG's structure, read from the classes the drawing gives its parts
// (staff, clef, key, time, note, chord, rest, head, ledger, accidental, barline, ...).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Count;
using clitest::Fixture;
using clitest::Result;
using clitest::Texts;
using clitest::Values;
using clitest::Zorve;
using testsupport::ReadFile;
using testsupport::TempDir;

using Strings = std::vector<std::string>;

class RenderCases : public ::testing::Test {
protected:
    void SetUp() override {
        Result r = Zorve(dir, {"render", Fixture("render_cases.json"), "--svg",
                               dir.file("cases.svg"), "--html", dir.file("cases.html")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        // The cases hold a tie to another pitch and an over-full measure on purpose: render
        // draws them and says so.
        EXPECT_EQ(r.err,
                  "zorve: measure 1: Vln., layer 1: the tie from F#4 has no end: the next note is "
                  "not F#4\n"
                  "zorve: measure 3: Cello, layer 1: over-full: 18556 of 3072 units\n");
        svg = ReadFile(dir.file("cases.svg"));
    }
    TempDir dir;
    std::string svg;
};

// Two systems of three staves (five lines, one line, five lines), each with its names,
// clefs at the start and at a change, keys, and the time at every change.
TEST_F(RenderCases, StavesClefsKeysAndTimes) {
    std::string error;
    EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("cases.svg"), &error)) << error;
    EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("cases.html"), &error)) << error;
    EXPECT_EQ(Count(svg, "class=\"system\""), 2);
    EXPECT_EQ(Values(svg, "staff", "data-lines"), (Strings{"5", "1", "5", "5", "1", "5"}));
    EXPECT_EQ(Texts(svg, "staff-name"),
              (Strings{"Violin &lt;I&gt;", "Snare", "Cello", "Vln.", "Snare", "Cello"}));
    EXPECT_EQ(Values(svg, "clef", "data-clef"),
              (Strings{"treble", "percussion", "bass", "alto", "treble", "percussion", "bass"}));
    // D major on the pitched staves, cancelled before C minor; no key on the one-line staff.
    EXPECT_EQ(Count(svg, "class=\"key\" data-count=\"2\""), 2);
    EXPECT_EQ(Count(svg, "class=\"key-cancel\" data-count=\"2\""), 2);
    EXPECT_EQ(Count(svg, "class=\"key\" data-count=\"-3\""), 2);
    EXPECT_EQ(Count(svg, "class=\"time\""), 4 * 3);
}

TEST_F(RenderCases, FiguresWithLedgersAccidentalsAndRests) {
    EXPECT_EQ(Count(svg, "class=\"head\""), 17);  // one per note, chords included
    EXPECT_EQ(Count(svg, "class=\"note\""), 11);
    EXPECT_EQ(Values(svg, "chord", "data-value"), (Strings{"8.", "4"}));
    EXPECT_EQ(Values(svg, "rest", "data-value"),
              (Strings{"16", "1", "2M", "1", "2", "4", "8", "16", "32", "64", "4.", "700u"}));
    // C#2 and E4 in the bass clef take two ledger lines each, E2 one.
    EXPECT_EQ(Count(svg, "class=\"ledger\""), 5);
    // A natural against the key's sharp; F sharpened, then its natural within the measure
    // (the key's own sign); a flat and a double sharp in the alto clef.
    EXPECT_EQ(Values(svg, "accidental", "data-alter"), (Strings{"0", "1", "0", "-1", "2"}));
    EXPECT_EQ(Count(svg, "data-grace=\"1\""), 1);
    EXPECT_EQ(Count(svg, "opacity=\"0.35\""), 1);  // the hidden note, drawn faint
    EXPECT_EQ(Count(svg, "class=\"tie\""), 1);
}

TEST_F(RenderCases, BarlinesAndRepeatSigns) {
    EXPECT_EQ(Values(svg, "barline", "data-kind"),
              (Strings{"single", "end-repeat", "dashed", "final"}));
    EXPECT_EQ(Count(svg, "class=\"repeat-start\""), 1);
    EXPECT_EQ(Count(svg, "class=\"segno\""), 1);
    EXPECT_EQ(Texts(svg, "jump"), (Strings{"D.C. al Fine"}));
}

// The sample's 28 measures fill several systems; each but the last reaches the right margin.
TEST(ZorveRender, SystemsFillThePageWidth) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("sample.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = ReadFile(dir.file("sample.svg"));
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\"", 0), 0u);
    std::vector<std::string> ends;
    for (size_t at = svg.find("class=\"staff\""); at != std::string::npos;
         at = svg.find("class=\"system\"", at)) {
        size_t x2 = svg.find("x2=\"", at) + 4;
        ends.push_back(svg.substr(x2, svg.find('"', x2) - x2));
        at = svg.find("class=\"system\"", at);
        if (at == std::string::npos) break;
        at = svg.find("class=\"staff\"", at);
        if (at == std::string::npos) break;
    }
    ASSERT_GE(ends.size(), 5u);
    for (size_t i = 0; i + 1 < ends.size(); ++i) EXPECT_EQ(ends[i], "980") << "system " << i + 1;
    EXPECT_LE(std::stod(ends.back()), 980);
    EXPECT_EQ(Count(svg, "class=\"ending\""), 2);
    EXPECT_EQ(Count(svg, "class=\"coda\""), 2);  // the coda, and the sign after "To Coda"
    EXPECT_EQ(Count(svg, "class=\"tuplet\""), 1);
}

// What the host keeps beside the notes: the sample's slurs, chord symbols (root and suffix),
// its sung line (a verse split into syllables) and its text expressions of several letters.
TEST(ZorveRender, SampleShowsSlursChordSymbolsLyricsAndTexts) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("sample.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = ReadFile(dir.file("sample.svg"));
    EXPECT_EQ(Count(svg, "class=\"slur\""), 3);
    Strings chords = Texts(svg, "chord-symbol");
    ASSERT_EQ(chords.size(), 27u);
    EXPECT_EQ(Strings(chords.begin(), chords.begin() + 9),
              (Strings{"G", "C", "G", "Am", "G", "D", "D7", "D7", "G"}));
    Strings lyrics = Texts(svg, "lyric");
    ASSERT_EQ(lyrics.size(), 16u);
    EXPECT_EQ(Strings(lyrics.begin(), lyrics.begin() + 6),
              (Strings{"re", "sol", "la", "si", "do", "re"}));
    EXPECT_EQ(Texts(svg, "expression"), (Strings{"dolce", "rit."}));
}

// Values at the edges of their fields: keys and clefs the host does not know, line counts of
// 0, -5 and 32767, durations of -1, 0 and 32767, displacements of -32768 and 32767, a raw
// entry that claims 99 notes, tuplets of zero and of the largest sizes. Both commands read
// them and say what they can.
TEST(ZorveRender, ValuesAtTheEdgesAreShownAndDrawn) {
    TempDir dir;
    Result r = Zorve(dir, {"show", Fixture("render_extremes.json")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("measure 1: -3 beats of 0, non-standard key 0x7FFF, barline custom 15"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("layer 4: C4+F4+B4+E5+A5+D6+G6+C7+F7+B7+E8+A8/4v"), std::string::npos)
        << r.out;  // the first 12 of the 99 notes claimed
    r = Zorve(dir, {"render", Fixture("render_extremes.json"), "--svg", dir.file("edges.svg")});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string error;
    EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("edges.svg"), &error)) << error;
    // Notes far off the staff are drawn at the edge of a bounded band of ledger lines.
    EXPECT_LT(Count(ReadFile(dir.file("edges.svg")), "class=\"ledger\""), 200);
}

TEST(ZorveRender, RefusesAMissingOutputAndReportsAnUnwritableOne) {
    TempDir dir;
    Result r = Zorve(dir, {"render", clitest::Sample()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(
        r.err,
        "zorve: render needs --svg OUT.svg, --html OUT.html, --png OUT.png or --pdf OUT.pdf\n");
    r = Zorve(dir, {"render", clitest::Sample(), "--svg", dir.file("no/such/folder/out.svg")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("zorve: cannot write ", 0), 0u) << r.err;
    r = Zorve(dir, {"render", dir.file("missing.json"), "--svg", dir.file("out.svg")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(testsupport::FileExists(dir.file("out.svg")));
}

}  // namespace
