// Input the reader refuses: each gets a message naming the trouble, exit status 2, and
// nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/musicxml/musicxml_fixture.h"

namespace {

// Opens a score of one part, P1, and leaves its first measure open, so whatever follows lands
// directly inside that measure. It forms a whole document only together with kPartwiseEnd, which
// closes measure, part and score in that order; a tag added to one must be matched in the other.
const char kPartwiseStart[] =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part "
    "id=\"P1\"><part-name>A</part-name>"
    "</score-part></part-list><part id=\"P1\"><measure number=\"1\">";
const char kPartwiseEnd[] = "</measure></part></score-partwise>";

// Puts the text in as it stands, without escaping, so a caller can pass elements, character
// references or nothing at all. An empty argument still gives a well-formed score with one empty
// measure.
std::string Partwise(const std::string& measure) { return kPartwiseStart + measure + kPartwiseEnd; }

// The text has as many closing tags as opening ones, so the XML is well formed and only its depth
// can be the reason for a refusal. Score, part and measure add three levels around it: Nested(200)
// reaches 203.
std::string Nested(int depth) {
    std::string open, close;
    // The comma makes both appends the body of the loop, which keeps the two strings in step.
    for (int i = 0; i < depth; ++i) open += "<direction>", close += "</direction>";
    return Partwise(open + close);
}

// A score of `staves` staves in parts of 16, the first part `measures` measures long: a file
// of a few hundred kilobytes that would ask the host for every staff measure.
std::string Huge(int staves, int measures) {
    std::string list, parts;
    // Integer division: a count that is not a multiple of 16 loses the remainder. Huge(32, 32000)
    // gives two parts, P1 and P2.
    for (int p = 0; p < staves / 16; ++p) {
        std::string id = "P" + std::to_string(p + 1);
        list += "<score-part id=\"" + id + "\"><part-name>A</part-name></score-part>";
        parts += "<part id=\"" + id +
                 "\"><measure number=\"1\"><attributes><staves>16</staves>"
                 "</attributes></measure>";
        // The test on p is part of the loop condition, so the parts after the first keep their
        // single measure. For 32000 measures the first part gets 31999 of these elements of 21
        // bytes, about 672 kB, each with the same number "2".
        for (int m = 2; p == 0 && m <= measures; ++m) parts += "<measure number=\"2\"/>";
        parts += "</part>";
    }
    return "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>" + list +
           "</part-list>" + parts + "</score-partwise>";
}

// One refused file. The name serves both as the file name in the temporary folder and as the label
// of a failure, so it must be unique and keep its suffix. The content is a std::string because the
// cut zip is binary and may hold zero bytes.
struct BadCase {
    const char* name;
    std::string content;
    const char* message;  // part of the one-line message
};

TEST(BadMusicXml, RefusedWithAMessageAndNothingWritten) {
    testsupport::TempDir dir;
    // A compressed score cut short: its zip directory is gone.
    clitest::Result made =
        clitest::Zorve(dir, {"to-musicxml", clitest::Sample(), "--out", dir.file("good.mxl")});
    // A hard stop, since the damaged case below is cut from this file and would test nothing
    // without it.
    ASSERT_EQ(made.status, 0) << made.err;
    std::string mxl = testsupport::ReadFile(dir.file("good.mxl"));
    // Each content is meant to have one trouble only, so the message can be tied to it. The
    // negative duration, for example, follows valid divisions of 1, and the huge score has 32
    // staves times 32000 measures, 1024000, just over the limit of 1000000 although its second
    // part has one measure.
    const BadCase cases[] = {
        {"text.musicxml", "just some words", "not a MusicXML file"},
        {"other.xml", "<?xml version=\"1.0\"?><html><body/></html>", "its root element is <html>"},
        {"timewise.musicxml", "<?xml version=\"1.0\"?><score-timewise version=\"3.1\"/>",
         "timewise"},
        {"damaged.mxl", mxl.substr(0, mxl.size() / 2), "damaged"},
        {"deep.musicxml", Nested(200), "nested deeper"},
        {"divisions.musicxml", Partwise("<attributes><divisions>0</divisions></attributes>"),
         "divisions of 0"},
        {"negative.musicxml",
         Partwise("<attributes><divisions>1</divisions></attributes><note><rest/><duration>-4</"
                  "duration></note>"),
         "out of range"},
        {"empty.musicxml", "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"/>", "no part"},
        {"huge.musicxml", Huge(32, 32000), "1024000 staff measures; at most 1000000"},
    };
    for (const BadCase& c : cases) {
        testsupport::WriteFile(dir.file(c.name), c.content);
        // Each case saves under a name of its own, so a document left by one case cannot be taken
        // for the output of another.
        std::string doc = dir.file(std::string(c.name) + ".json");
        clitest::Result r = clitest::Zorve(dir, {"from-musicxml", dir.file(c.name), "--save", doc});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // One newline in all of standard error means the message is a single line with nothing
        // printed before or after it.
        EXPECT_EQ(clitest::Count(r.err, "\n"), 1) << c.name << ": " << r.err;
        EXPECT_FALSE(testsupport::FileExists(doc)) << c.name;
    }

    // What is not a file to read, and outputs that name the input or each other: refused at
    // once (a FIFO is never opened to wait for a writer), the input left as it was.
    testsupport::WriteFile(dir.file("score.musicxml"), Partwise(""));
    // The FIFO has no writer, so a plain blocking open for reading would wait without end.
    ASSERT_EQ(mkfifo(dir.file("fifo.musicxml").c_str(), 0666), 0);
    const std::string save = dir.file("saved.json");
    // The arguments are those after "from-musicxml", with the input first; the failure label below
    // relies on that order.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } refused[] = {
        {{dir.file("fifo.musicxml"), "--save", save}, "is not a regular file"},
        {{dir.path(), "--save", save}, "is not a regular file"},
        {{dir.file("score.musicxml"), "--save", dir.file("score.musicxml")}, "is the score"},
        {{dir.file("score.musicxml"), "--save", save, "--lost", dir.file("score.musicxml")},
         "is the score"},
        {{dir.file("score.musicxml"), "--save", save, "--lost", save}, "name the same file"},
        {{clitest::Sample(), "--save", save}, "it is a document file: zorve export"},
    };
    for (const auto& c : refused) {
        // The first argument is the limit in seconds for the timeout command. A run that hangs is
        // ended and timeout exits with 124, so it fails the check for status 2 instead of blocking
        // the tests.
        std::vector<std::string> args = {"20", testsupport::BinDir() + "/zorve", "from-musicxml"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        clitest::Result r = clitest::Run(dir, "timeout", args);
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(clitest::Count(r.err, "\n"), 1) << r.err;
    }
    // Checked once after the loop, because the refused runs share this path and none of them may
    // create it.
    EXPECT_FALSE(testsupport::FileExists(save));
    EXPECT_EQ(testsupport::ReadFile(dir.file("score.musicxml")), Partwise(""));
}

// The name of a compressed score goes into its container as XML: a name holding "&" and "\""
// gives a container that parses and names the score, which reads back.
TEST(BadMusicXml, ACompressedScoreOfAnyNameReadsBack) {
    testsupport::TempDir dir;
    const std::string mxl = dir.file("Rock & \"Roll\" <1>.mxl");
    clitest::Result r = clitest::Zorve(dir, {"to-musicxml", clitest::Sample(), "--out", mxl});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Zorve(dir, {"from-musicxml", mxl, "--save", dir.file("back.json"), "--quiet"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Exit status 0 alone would not show that the notes survived, so the list of notes must hold
    // something.
    EXPECT_FALSE(mxtest::Notes(mxl).empty());
}

TEST(BadMusicXml, AZipMemberThatUnpacksPastTheLimitIsRefused) {
    testsupport::TempDir dir;
    clitest::Result made =
        clitest::Zorve(dir, {"to-musicxml", clitest::Sample(), "--out", dir.file("score.mxl")});
    ASSERT_EQ(made.status, 0) << made.err;
    std::string mxl = testsupport::ReadFile(dir.file("score.mxl"));
    zmusicxml::ReadLimits limits;
    limits.xmlBytes = 4096;  // the sample's score is larger
    pugi::xml_document doc;
    std::string error;
    EXPECT_FALSE(zmusicxml::ParseMusicXml(mxl.data(), mxl.size(), limits, &doc, &error));
    EXPECT_NE(error.find("unpacks to more than"), std::string::npos) << error;
    // The same bytes parse under the default limits, which shows that the refusal above came from
    // the limit of 4096 and not from the file.
    EXPECT_TRUE(
        zmusicxml::ParseMusicXml(mxl.data(), mxl.size(), zmusicxml::ReadLimits(), &doc, &error))
        << error;
}

// A file of many tiny elements would take some fifty bytes of memory for each: the elements
// are counted before the tree is built.
TEST(BadMusicXml, MoreElementsThanTheLimitAreRefusedBeforeTheyAreParsed) {
    std::string xml = Partwise("<attributes><divisions>1</divisions></attributes>");
    zmusicxml::ReadLimits limits;
    // The score built above has eight elements: score-partwise, part-list, score-part, part-name,
    // part, measure, attributes and divisions. A limit of 4 is therefore passed while the XML
    // itself is in order, as the second call with default limits confirms.
    limits.elements = 4;
    pugi::xml_document doc;
    std::string error;
    EXPECT_FALSE(zmusicxml::ParseMusicXml(xml.data(), xml.size(), limits, &doc, &error));
    EXPECT_EQ(error, "the score has more than 4 elements, which is refused");
    EXPECT_TRUE(
        zmusicxml::ParseMusicXml(xml.data(), xml.size(), zmusicxml::ReadLimits(), &doc, &error))
        << error;
}

// Text from the score is made safe wherever it goes: bytes that are not UTF-8 are replaced
// in the lost report (they used to end the run), control characters are dropped from the
// MusicXML written and shown escaped on the terminal.
TEST(BadMusicXml, OutsideTextIsMadeSafeInEveryOutput) {
    testsupport::TempDir dir;
    // Four kinds of trouble in one score: a raw control byte in the part name, a reference to one
    // in the words, a byte that is not UTF-8 in the stem, and a reference in the lyric. In these
    // literals a hex escape runs on over following hex digits, so the letter after \x01 must not
    // be one of a to f.
    testsupport::WriteFile(
        dir.file("bytes.musicxml"),
        "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part "
        "id=\"P1\"><part-name>Vi\x01olin</part-name></score-part></part-list><part "
        "id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes>"
        "<direction><direction-type><words>dol&#8;ce</words></direction-type></direction>"
        "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
        "<type>whole</type><stem>\xff</stem><lyric><text>la&#12;</text></lyric></note>"
        "</measure></part></score-partwise>");
    clitest::Result r =
        clitest::Zorve(dir, {"from-musicxml", dir.file("bytes.musicxml"), "--save",
                             dir.file("doc.json"), "--lost", dir.file("lost.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The three bytes are U+FFFD, the replacement character, in UTF-8; the 1 after the colon is
    // the count.
    EXPECT_NE(r.err.find("lost: stem \xEF\xBF\xBD: 1"), std::string::npos) << r.err;
    EXPECT_NE(testsupport::ReadFile(dir.file("lost.json")).find("stem \xEF\xBF\xBD"),
              std::string::npos);

    clitest::Result out =
        clitest::Zorve(dir, {"to-musicxml", dir.file("doc.json"), "--out", dir.file("out.xml")});
    ASSERT_EQ(out.status, 0) << out.err;
    pugi::xml_document written;
    ASSERT_TRUE(written.load_file(dir.file("out.xml").c_str()));
    std::string xml = testsupport::ReadFile(dir.file("out.xml"));
    // Control characters must not come back as numeric references either, so the reference to
    // character 8 inside "dolce" has to vanish and leave the word whole.
    EXPECT_EQ(xml.find("&#"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<words>dolce</words>"), std::string::npos);

    clitest::Result shown = clitest::Zorve(dir, {"show", dir.file("doc.json")});
    // The escape is expected as four visible characters, a backslash and x01. The saved document
    // thus still holds the control character; it is dropped when MusicXML is written, not on
    // import.
    EXPECT_NE(shown.out.find("\"Vi\\x01olin\""), std::string::npos) << shown.out;

    clitest::Result converted =
        clitest::Zorve(dir, {"convert", dir.file("bytes.musicxml"), "--to", dir.file("out")});
    EXPECT_EQ(converted.status, 0) << converted.out << converted.err;
}

// The host numbers text definitions with 16 bits: a score with more texts than that keeps
// the first ones as they are and reports the rest, instead of writing over the first.
TEST(BadMusicXml, TextsPastTheHostsNumbersAreReportedNotWrittenOver) {
    testsupport::TempDir dir;
    std::string directions;
    // The count must exceed 65536 for an overwrite to show. Numbers start at 64, so w65536 would
    // get 65600, which wraps in 16 bits to 64, the number of w0.
    for (int i = 0; i < 65600; ++i)
        directions += "<direction><direction-type><words>w" + std::to_string(i) +
                      "</words></direction-type></direction>";
    testsupport::WriteFile(
        dir.file("texts.musicxml"),
        Partwise("<attributes><divisions>1</divisions></attributes>" + directions +
                 "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                 "<type>whole</type></note>"));
    clitest::Result r = clitest::Zorve(
        dir, {"from-musicxml", dir.file("texts.musicxml"), "--save", dir.file("doc.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    // 65600 texts less the 129 reported leaves 65471 kept; counted from 64 without a gap, the last
    // of them has number 65534.
    EXPECT_NE(r.err.find("lost: text expression past the host's 65535 definitions: 129"),
              std::string::npos)
        << r.err;
    std::string doc = testsupport::ReadFile(dir.file("doc.json"));
    EXPECT_NE(doc.find("\"definition\": 64, \"text\": \"w0\""), std::string::npos);
}

// The external entity points at a file that exists, and it stands in the part name, which is
// carried into the document. The import succeeds, so the check looks at a document that was really
// written. The marker is in capitals so that the path, with its "secret.txt", does not match it.
TEST(BadMusicXml, EntitiesAreNeverResolved) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("secret.txt"), "SECRET");
    std::string xml =
        "<?xml version=\"1.0\"?><!DOCTYPE score-partwise [<!ENTITY x SYSTEM \"" +
        dir.file("secret.txt") +
        "\">]><score-partwise version=\"3.1\"><part-list><score-part "
        "id=\"P1\"><part-name>&x;</part-name>"
        "</score-part></part-list><part id=\"P1\"><measure number=\"1\"/></part></score-partwise>";
    testsupport::WriteFile(dir.file("entity.musicxml"), xml);
    clitest::Result r = clitest::Zorve(
        dir, {"from-musicxml", dir.file("entity.musicxml"), "--save", dir.file("doc.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::ReadFile(dir.file("doc.json")).find("SECRET"), std::string::npos);
}

TEST(BadMusicXml, WhatCannotBeCarriedIsListedOnStandardErrorAndAsJson) {
    testsupport::TempDir dir;
    std::string voices;
    // Each whole note lasts 4 divisions and is followed by a backup of 4, so the five voices all
    // start at the beginning of measure 1 on the same staff. Four of them fit and the fifth is the
    // one reported.
    for (int v = 1; v <= 5; ++v)
        voices +=
            "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><voice>" +
            std::to_string(v) +
            "</voice><type>whole</type></note><backup><duration>4</duration></backup>";
    testsupport::WriteFile(
        dir.file("lossy.musicxml"),
        Partwise(
            "<attributes><divisions>1</divisions></attributes>"
            "<direction><direction-type><wedge type=\"crescendo\"/></direction-type></direction>" +
            voices));
    clitest::Result r =
        clitest::Zorve(dir, {"from-musicxml", dir.file("lossy.musicxml"), "--save",
                             dir.file("doc.json"), "--lost", dir.file("lost.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("lost: note of a fifth voice on a staff: 1, first in measure 1"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("lost: hairpin (wedge): 1, first in measure 1"), std::string::npos)
        << r.err;
    std::string json = testsupport::ReadFile(dir.file("lost.json"));
    EXPECT_NE(json.find("\"kind\": \"note of a fifth voice on a staff\""), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"step\": \"musicxml\""), std::string::npos) << json;
    // The mapping table is written beside the saved document without being asked for by an option.
    EXPECT_TRUE(testsupport::FileExists(dir.file("ExportZORVEXML.tab")));
}

}  // namespace
