// Input the reader refuses: each gets a message naming the trouble, exit status 2, and
// nothing is written.
#include <gtest/gtest.h>

#include "tests/musicxml/musicxml_fixture.h"

namespace {

const char kPartwiseStart[] =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part "
    "id=\"P1\"><part-name>A</part-name>"
    "</score-part></part-list><part id=\"P1\"><measure number=\"1\">";
const char kPartwiseEnd[] = "</measure></part></score-partwise>";

std::string Partwise(const std::string& measure) { return kPartwiseStart + measure + kPartwiseEnd; }

std::string Nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<direction>", close += "</direction>";
    return Partwise(open + close);
}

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
    ASSERT_EQ(made.status, 0) << made.err;
    std::string mxl = testsupport::ReadFile(dir.file("good.mxl"));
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
    };
    for (const BadCase& c : cases) {
        testsupport::WriteFile(dir.file(c.name), c.content);
        std::string doc = dir.file(std::string(c.name) + ".json");
        clitest::Result r = clitest::Zorve(dir, {"from-musicxml", dir.file(c.name), "--save", doc});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(clitest::Count(r.err, "\n"), 1) << c.name << ": " << r.err;
        EXPECT_FALSE(testsupport::FileExists(doc)) << c.name;
    }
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
    EXPECT_TRUE(
        zmusicxml::ParseMusicXml(mxl.data(), mxl.size(), zmusicxml::ReadLimits(), &doc, &error))
        << error;
}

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
    EXPECT_TRUE(testsupport::FileExists(dir.file("ExportZORVEXML.tab")));
}

}  // namespace
