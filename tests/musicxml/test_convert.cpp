// `zorve convert`: each input in a folder of its own, by its suffix, a summary line each,
// and a failed input that does not stop the others.
#include <gtest/gtest.h>

#include "musicxml/lost_report.h"
#include "tests/musicxml/musicxml_fixture.h"

namespace {

TEST(Convert, ScoresToPackagesAndBackEachInAFolderOfItsOwn) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.file("notes.txt"), "no score");
    clitest::Result r = clitest::Zorve(
        dir, {"convert", mxtest::Fixture("tuplets.musicxml"), mxtest::Fixture("two_staff.musicxml"),
              dir.file("notes.txt"), "--to", dir.file("out"), "--jobs", "2"});
    EXPECT_NE(r.status, 0) << r.out << r.err;
    EXPECT_EQ(clitest::Count(r.out, "\nok      ") + (r.out.rfind("ok      ", 0) == 0), 2) << r.out;
    EXPECT_NE(r.out.find("FAILED  " + dir.file("notes.txt")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 converted, 1 failed"), std::string::npos) << r.out;
    for (const char* name : {"tuplets", "two_staff"}) {
        std::string folder = dir.file("out") + "/" + name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/ExportZORVEXML.tab")) << name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/" + name + ".zdf/" + name + ".zdf")) << name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/report.json")) << name;
    }

    // The packages back to MusicXML: a header document and a package folder.
    r = clitest::Zorve(dir,
                       {"convert", dir.file("out") + "/tuplets/tuplets.zdf/tuplets.zdf",
                        dir.file("out") + "/two_staff/two_staff.zdf", "--to", dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* name : {"tuplets", "two_staff"}) {
        std::string folder = dir.file("back") + "/" + name;
        EXPECT_TRUE(testsupport::FileExists(folder + "/package/report.log"))
            << name;  // in the copy, not the package
        zmusicxml::NoteListDifferences d = mxtest::Compare(
            mxtest::Fixture(std::string(name) + ".musicxml"), folder + "/" + name + ".musicxml");
        EXPECT_EQ(d.notesA, d.notesB) << name << ": " << d.summary();
    }
    EXPECT_FALSE(testsupport::FileExists(dir.file("out") + "/tuplets/tuplets.zdf/report.log"));
}

// There and back through the package, the dynamics, words and chord symbols come back;
// lost.json names what the package does not carry at the step that loses it.
TEST(Convert, MarksComeBackAndTheLossesAreNamedPerStep) {
    testsupport::TempDir dir;
    clitest::Result r = clitest::Zorve(
        dir, {"convert", mxtest::Fixture("lyrics_harmony.musicxml"), "--to", dir.file("out")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    zmusicxml::LostReport lost;
    ASSERT_TRUE(lost.readJson(testsupport::ReadFile(dir.file("out/lyrics_harmony/lost.json"))));
    EXPECT_EQ(lost.count(zmusicxml::kStepExport, "lyric"), 3) << lost.json();
    EXPECT_EQ(lost.count(zmusicxml::kStepExport, "staff's full name (the short name is kept)"), 1)
        << lost.json();
    EXPECT_EQ(lost.count(zmusicxml::kStepExport, "page text"), 1) << lost.json();
    r = clitest::Zorve(dir, {"convert", dir.file("out/lyrics_harmony/lyrics_harmony.zdf"), "--to",
                             dir.file("back")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::string back =
        testsupport::ReadFile(dir.file("back/lyrics_harmony/lyrics_harmony.musicxml"));
    EXPECT_NE(back.find("<mf />"), std::string::npos) << back;
    EXPECT_NE(back.find(">dolce</words>"), std::string::npos) << back;
    EXPECT_EQ(clitest::Count(back, "<harmony"), 2) << back;
    EXPECT_NE(back.find("<root-alter>-1</root-alter>"), std::string::npos) << back;
}

}  // namespace

namespace {

// A document's articulation numbers mean what the mapping table beside it says.
TEST(ToMusicXml, TheMappingTableBesideTheDocumentNamesItsArticulations) {
    testsupport::TempDir dir;
    clitest::Result r = clitest::Zorve(
        dir, {"from-musicxml", mxtest::Fixture("grace.musicxml"), "--save", dir.file("doc.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Zorve(dir,
                       {"to-musicxml", dir.file("doc.json"), "--out", dir.file("own.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(testsupport::ReadFile(dir.file("own.musicxml")).find("<staccato />"),
              std::string::npos);
    testsupport::WriteFile(dir.file("ExportZORVEXML.tab"),
                           "articulations\n1 <marker TYPE=\"TENUTO\" UPDOWN=\"%s\"/>\n");
    r = clitest::Zorve(dir,
                       {"to-musicxml", dir.file("doc.json"), "--out", dir.file("edited.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string edited = testsupport::ReadFile(dir.file("edited.musicxml"));
    EXPECT_NE(edited.find("<tenuto />"), std::string::npos);
    EXPECT_EQ(edited.find("<staccato />"), std::string::npos);
}

}  // namespace
