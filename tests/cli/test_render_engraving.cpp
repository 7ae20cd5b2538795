// `zorve render` as a musician reads the page: the signs of the music font Verovio draws
// (found in the SVG by their SMuFL code points, `<use xlink:href="#E52B-...">` for pp), the
// texts of endings, title and composer; the checks it prints; and the bounds of the engraver:
// a missing Node.js or Verovio, an engraver that fails or never ends, a text far too long;
// and the beams the score is given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/zorve_runner.h"
#include "tests/support/test_support.h"

namespace {

using clitest::Count;
using clitest::Fixture;
using clitest::Result;
using clitest::Zorve;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;
using Strings = std::vector<std::string>;

// How often the music font's glyph `codePoint` ("E52B") is drawn.
int Glyphs(const std::string& svg, const std::string& codePoint) {
    return Count(svg, "xlink:href=\"#" + codePoint + "-");
}

// The words of every text in the groups of class `cls` ("voltaBracket", "pgHead"): the
// innermost spans, which give their font size.
Strings TextsIn(const std::string& svg, const std::string& cls) {
    Strings texts;
    const std::string marker = "class=\"" + cls + "\"";
    for (size_t at = svg.find(marker); at != std::string::npos; at = svg.find(marker, at + 1)) {
        size_t end = svg.find("</g>", at);
        for (size_t open = svg.find("px\">", at); open < end; open = svg.find("px\">", open + 1)) {
            open += 4;
            std::string text = svg.substr(open, svg.find('<', open) - open);
            if (text.find_first_not_of(" \n") != std::string::npos) texts.push_back(text);
        }
    }
    return texts;
}

// zorve under `env` settings ("PATH=/nowhere").
Result ZorveWith(const TempDir& dir, const Strings& env, const Strings& args) {
    Strings all = env;
    all.push_back(testsupport::BinDir() + "/zorve");
    all.insert(all.end(), args.begin(), args.end());
    return clitest::Run(dir, "/usr/bin/env", all);
}

// A score of three staves made to show what a reader relies on, read from MusicXML and
// engraved from the document: title and composer, sixteen dynamics, ornaments, bowings and
// an arpeggio, two endings, whole-measure rests, clef changes inside measures and a piano's
// brace.
class RenderMarks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        Result r = Zorve(*dir, {"from-musicxml", Fixture("render_marks.musicxml"), "--save",
                                dir->file("marks.json"), "--quiet"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = Zorve(*dir, {"render", dir->file("marks.json"), "--svg", dir->file("marks.svg")});
        ASSERT_EQ(r.status, 0) << r.err;
        svg = new std::string(ReadFile(dir->file("marks.svg")));
    }
    static void TearDownTestSuite() {
        delete svg;
        delete dir;
    }
    static TempDir* dir;
    static std::string* svg;
};
TempDir* RenderMarks::dir = nullptr;
std::string* RenderMarks::svg = nullptr;

// Each dynamic as its own sign of the font, the ones of several letters included.
TEST_F(RenderMarks, EveryDynamicIsItsSignOfTheMusicFont) {
    struct Row {
        const char* dynamic;
        const char* glyph;
    };
    const Row rows[] = {
        {"pp", "E52B"},   {"ppp", "E52A"},  {"p", "E520"},   {"mp", "E52C"},
        {"mf", "E52D"},   {"f", "E522"},    {"ff", "E52F"},  {"fff", "E530"},
        {"fp", "E534"},   {"sf", "E536"},   {"sfz", "E539"}, {"sfp", "E537"},
        {"sfpp", "E538"}, {"sffz", "E53B"}, {"fz", "E535"},  {"rf", "E53C"},
    };
    for (const Row& row : rows) EXPECT_EQ(Glyphs(*svg, row.glyph), 1) << row.dynamic;
    EXPECT_EQ(Count(*svg, "class=\"dynam\""), 16);
}

TEST_F(RenderMarks, OrnamentsBowingsAndArpeggiosAreSigns) {
    EXPECT_EQ(Glyphs(*svg, "E566"), 1);  // trill
    EXPECT_EQ(Glyphs(*svg, "E56D"), 1);  // mordent
    EXPECT_EQ(Glyphs(*svg, "E567"), 1);  // turn
    EXPECT_EQ(Glyphs(*svg, "E612"), 1);  // up-bow
    EXPECT_EQ(Glyphs(*svg, "E610"), 1);  // down-bow
    EXPECT_EQ(Glyphs(*svg, "E631"), 1);  // snap pizzicato
    EXPECT_EQ(Count(*svg, "class=\"arpeg\""), 1);
}

// The first ending spans two measures and ends with the repeat; the second follows it.
// Verovio draws the number over each group of staves, in brackets where it goes on in a
// new system.
TEST_F(RenderMarks, EndingsAreNumberedAsTheScoreNumbersThem) {
    Strings numbers = TextsIn(*svg, "voltaBracket");
    std::set<std::string> distinct(numbers.begin(), numbers.end());
    EXPECT_EQ(distinct, (std::set<std::string>{"1", "(1)", "2"}));
}

TEST_F(RenderMarks, RestsClefChangesAndBraces) {
    EXPECT_EQ(Count(*svg, "class=\"mRest\""), 7);  // the cello rests throughout
    // The left hand changes to the treble clef in the middle of measure 2 and back to the
    // bass clef at measure 3: the smaller signs of a change.
    EXPECT_EQ(Glyphs(*svg, "E07A"), 1);
    EXPECT_EQ(Glyphs(*svg, "E07C"), 1);
    EXPECT_EQ(Count(*svg, "class=\"grpSym\""), 2);  // the piano's brace in each system
}

TEST_F(RenderMarks, TitleAndComposerHeadThePage) {
    EXPECT_EQ(TextsIn(*svg, "pgHead"), (Strings{"Little Suite", "Anna Composer"}));
}

// The host keeps no beams: eighths are beamed within each beat of their time, three eighths
// to the beat in 6/8, and a rest breaks the group.
TEST(RenderBeams, EighthsAreBeamedByTheBeat) {
    TempDir dir;
    auto note = [](const char* step, const char* type, int duration) {
        return std::string("<note><pitch><step>") + step + "</step><octave>5</octave></pitch>" +
               "<duration>" + std::to_string(duration) + "</duration><voice>1</voice><type>" +
               type + "</type></note>";
    };
    std::string six, four;
    for (const char* step : {"C", "D", "E", "F", "G", "A"}) six += note(step, "eighth", 1);
    four = note("C", "eighth", 1) + note("D", "eighth", 1) +
           "<note><rest/><duration>1</duration><voice>1</voice><type>eighth</type></note>" +
           note("E", "eighth", 1) + note("F", "quarter", 2) + note("G", "quarter", 2);
    testsupport::WriteFile(
        dir.file("beats.musicxml"),
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part "
        "id=\"P1\"><part-name>Flute</part-name></score-part></part-list><part id=\"P1\">"
        "<measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats>"
        "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>" +
            four +
            "</measure><measure number=\"2\"><attributes><time><beats>6</beats><beat-type>8"
            "</beat-type></time></attributes>" +
            six + "</measure></part></score-partwise>\n");
    Result r = Zorve(dir, {"from-musicxml", dir.file("beats.musicxml"), "--save",
                           dir.file("beats.json"), "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = Zorve(dir, {"render", dir.file("beats.json"), "--svg", dir.file("beats.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string svg = ReadFile(dir.file("beats.svg"));
    // The first beat of 4/4 and two in 6/8 (a first measure that is shorter than the next one's
    // time would be a pickup, so the 4/4 measure comes first).
    EXPECT_EQ(Count(svg, "class=\"beam\""), 3);
    EXPECT_EQ(Count(svg, "class=\"flag\""), 1);  // the eighth after the rest
}

// The checks of a reader: render draws the cases' tie to another pitch and over-full
// measure as they stand and says so; values at the edges of their fields are drawn, a staff
// of 32767 lines with few enough to be drawn at once.
TEST(RenderChecks, ProblemsAreSaidAndTheScoreIsDrawn) {
    TempDir dir;
    Result r = Zorve(dir, {"render", Fixture("render_cases.json"), "--svg", dir.file("c.svg")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "zorve: measure 1: Vln., layer 1: the tie from F#4 has no end: the next note is "
              "not F#4\n"
              "zorve: measure 3: Cello, layer 1: over-full: 18556 of 3072 units\n");
    std::string error;
    EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("c.svg"), &error)) << error;
    r = Zorve(dir, {"render", Fixture("render_extremes.json"), "--svg", dir.file("e.svg")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("zorve: render: a staff of 32767 lines is drawn with 16\n"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(testsupport::ParsesWithXerces(dir.file("e.svg"), &error)) << error;
}

// A page text and an expression of 80,000 characters each: both are cut so that the page is
// laid out and painted at once, and the cut is said.
TEST(RenderChecks, TextsFarTooLongAreCut) {
    TempDir dir;
    std::string document = ReadFile(clitest::Sample());
    const std::string records = "\"records\": [\n";
    size_t at = document.find(records);
    ASSERT_NE(at, std::string::npos);
    std::string words;
    while (words.size() < 80000) words += "lorem ipsum dolor sit amet ";
    words.resize(80000);
    document.insert(
        at + records.size(),
        "{\"kind\": \"textSpec\", \"textSpec\": 50, \"textBlock\": 50},\n"
        "{\"kind\": \"textBlock\", \"block\": 50, \"text\": \"" +
            words +
            "\"},\n"
            "{\"kind\": \"pageText\", \"page\": 1, \"textSpec\": 50, \"firstPage\": 1},\n"
            "{\"kind\": \"textExpressionDef\", \"definition\": 99, \"text\": \"" +
            words +
            "\"},\n"
            "{\"kind\": \"entryExpression\", \"entry\": 1, \"incident\": 2, \"definition\": 99, "
            "\"flags\": [\"textExpression\"]},\n");
    testsupport::WriteFile(dir.file("long.json"), document);
    Result r = Zorve(dir, {"render", dir.file("long.json"), "--svg", dir.file("long.svg"), "--png",
                           dir.file("long.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The one line first (a sanitizer build may add its report of the painting's fonts).
    EXPECT_EQ(r.err.rfind("zorve: render: 2 texts of more than 1000 characters cut to 1000\n", 0),
              0u)
        << r.err;
    std::string svg = ReadFile(dir.file("long.svg"));
    EXPECT_NE(svg.find(words.substr(0, 1000) + "\xE2\x80\xA6<"), std::string::npos);
    EXPECT_TRUE(FileExists(dir.file("long.png")));
}

// Without Node.js or Verovio, render says which is missing and how to install it; every
// other command goes on working.
TEST(RenderEngraver, AMissingNodeOrVerovioIsNamed) {
    TempDir dir;
    Result r = ZorveWith(dir, {"PATH=" + dir.file("nowhere")},
                         {"render", clitest::Sample(), "--svg", dir.file("out.svg")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "zorve: render needs Node.js, which is not on the PATH: install it (Debian: "
              "apt-get install nodejs)\n");
    r = ZorveWith(dir, {"PATH=" + dir.file("nowhere")}, {"show", clitest::Sample()});
    EXPECT_EQ(r.status, 0) << r.err;
    // A "node" in the current folder is never run, whatever empty or relative entries the
    // PATH has.
    testsupport::WriteFile(dir.file("node"), "#!/bin/sh\ntouch ran\n");
    ASSERT_EQ(chmod(dir.file("node").c_str(), 0755), 0);
    for (const std::string& path : Strings{"PATH=", "PATH=.", "PATH=:" + dir.file("nowhere")}) {
        r = clitest::Run(dir, "/usr/bin/env",
                         {path, testsupport::BinDir() + "/zorve", "render", clitest::Sample(),
                          "--svg", dir.file("out.svg")},
                         dir.path());
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_FALSE(FileExists(dir.file("ran"))) << path;
    }

    std::filesystem::create_directories(dir.file("engraver"));
    testsupport::WriteFile(dir.file("engraver/engrave.js"), "");
    r = ZorveWith(dir, {"ZORVE_ENGRAVER=" + dir.file("engraver")},
                  {"render", clitest::Sample(), "--svg", dir.file("out.svg")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zorve: render needs Verovio, which is not in " + dir.file("engraver") +
                         ": install it with scripts/setup.sh (npm ci in render/), or set "
                         "ZORVE_ENGRAVER to a folder that holds engrave.js and "
                         "node_modules/verovio\n");
    EXPECT_FALSE(FileExists(dir.file("out.svg")));
}

// An engraver that refuses the score, or never ends, costs a clear message, leaves no output
// and no temporary folder behind.
TEST(RenderEngraver, AFailingOrEndlessEngraverIsStopped) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("engraver/node_modules/verovio"));
    std::filesystem::create_directories(dir.file("tmp"));
    testsupport::WriteFile(dir.file("engraver/node_modules/verovio/package.json"), "{}");
    testsupport::WriteFile(dir.file("tmp/.keep"), "");
    const Strings env = {"ZORVE_ENGRAVER=" + dir.file("engraver"), "TMPDIR=" + dir.file("tmp")};
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"process.stderr.write('Verovio cannot read the score: no parts\\n'); process.exit(1);",
         "zorve: render: Verovio cannot read the score: no parts\n"},
        {"setInterval(() => {}, 1000);",
         "zorve: render: Verovio did not finish the pages within 1 s and was stopped "
         "(--time-limit)\n"},
        {"process.stdout.write('1\\n');",  // a page promised and not written
         "zorve: render: page 1 of the engraver cannot be read (No such file or directory)\n"},
    };
    for (const Case& c : cases) {
        testsupport::WriteFile(dir.file("engraver/engrave.js"), c.script);
        Result r = ZorveWith(dir, env,
                             {"render", clitest::Sample(), "--time-limit", "1", "--svg",
                              dir.file("out.svg"), "--pdf", dir.file("out.pdf")});
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err, c.message);
        EXPECT_FALSE(FileExists(dir.file("out.svg")));
        EXPECT_FALSE(FileExists(dir.file("out.pdf")));
        EXPECT_EQ(testsupport::ListFiles(dir.file("tmp")), Strings{".keep"});
    }
}

}  // namespace
