// Real music that nobody here wrote: MuseScore's demo scores, made MusicXML by MuseScore at
// test time. Each must come through from-musicxml and to-musicxml with every note, through
// the package with what the package carries, and back into MuseScore with the same notes
// and without a complaint.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

#include "tests/musicxml/musicxml_fixture.h"

namespace {

const char kDemos[] = "/usr/share/mscore3-3.2/demos/";

// What a trip through the package (with the completed import, which restores ties,
// tuplets, slurs, grace notes and the marks) loses by design, by kind of difference. Anything else that
// differs fails the test.
struct Demo {
    const char* file;
    std::map<std::string, int> lostByDesign;
    const char* carriedDifferences;  // the count line of zorve diff --carried
};

class RealScore : public ::testing::TestWithParam<Demo> {
protected:
    void SetUp() override {
        if (!mxtest::HaveMuseScore() ||
            !testsupport::FileExists(std::string(kDemos) + GetParam().file))
            GTEST_SKIP()
                << "MuseScore 3 and its demo scores are not installed (ZORVE_WITH_MUSESCORE=0)";
        std::string messages;
        ASSERT_TRUE(mxtest::MuseScore(dir_, std::string(kDemos) + GetParam().file, in(), &messages))
            << messages;
        clitest::Result r =
            clitest::Zorve(dir_, {"from-musicxml", in(), "--save", dir_.file("doc.json"), "--lost",
                                  dir_.file("lost.json")});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string in() const { return dir_.file("in.musicxml"); }

    testsupport::TempDir dir_;
};

TEST_P(RealScore, DirectTripKeepsEveryNote) {
    clitest::Result r = clitest::Zorve(
        dir_, {"to-musicxml", dir_.file("doc.json"), "--out", dir_.file("direct.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    zmusicxml::NoteListDifferences d = mxtest::Compare(in(), dir_.file("direct.musicxml"));
    EXPECT_GT(d.notesA, 100);
    if (mxtest::HaveSchemaTools()) {
        EXPECT_EQ(mxtest::SchemaProblems(dir_, {dir_.file("direct.musicxml")}), "");
    }
    EXPECT_TRUE(d.same()) << GetParam().file << ": " << d.summary() << "\n"
                          << mxtest::Lines(d.examples);
    // Read again, our file gives the same document: nothing the reader made was lost on the way.
    mkdir(dir_.file("again").c_str(), 0777);
    r = clitest::Zorve(dir_, {"from-musicxml", dir_.file("direct.musicxml"), "--save",
                              dir_.file("again/doc.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testsupport::ReadFile(dir_.file("doc.json")) ==
                testsupport::ReadFile(dir_.file("again/doc.json")));
}

TEST_P(RealScore, MuseScoreReadsOurFileWithTheSameNotes) {
    for (const char* out : {"ours.musicxml", "ours.mxl"}) {
        clitest::Result r =
            clitest::Zorve(dir_, {"to-musicxml", dir_.file("doc.json"), "--out", dir_.file(out)});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string messages;
        ASSERT_TRUE(mxtest::MuseScore(dir_, dir_.file(out), dir_.file("again.musicxml"), &messages))
            << messages;
        EXPECT_EQ(mxtest::Lines(mxtest::Complaints(messages)), "") << out;
        if (mxtest::HaveSchemaTools()) {
            EXPECT_EQ(mxtest::SchemaProblems(dir_, {dir_.file(out)}), "") << out;
        }
        zmusicxml::NoteListDifferences d =
            mxtest::Compare(dir_.file("ours.musicxml"), dir_.file("again.musicxml"));
        EXPECT_TRUE(d.same()) << out << ": " << d.summary() << "\n" << mxtest::Lines(d.examples);
    }
}

// The package has no voices 3 and 4 (the exporter writes host layers 1 and 2): Reunion's
// 2 notes of a third voice in measures 8 and 9 stay behind. Its four ties from the arpeggio
// of measure 22 (a voice of its own there) into the chord of voice 1 in measure 23 cross into
// another layer, which the package cannot carry (reported as lost); the completion ties each
// of those four notes to the next of its pitch in its own layer instead; its tie from voice 2
// to voice 1 in measures 22 and 23, and Brassed_Up's from voice 2 in measure 20 to voice 1 in
// measure 21, are refused (the host's tie stays in its layer). Of what the package
// carries, the documents differ as docs/diff.md says an export and import do by design:
// Fugue_1's 19 and Dynamic_Strings' 5 staff-measures without a note come back with a whole
// rest, Reunion's 9 and Brassed_Up's 2 hidden rests come back visible, and Unclaimed_Gift's
// end repeat in measure 9 comes back with a single barline, and its 4 chord names longer than
// the mapping table's 9 characters are not written.
const Demo kDemosRead[] = {
    {"Brassed_Up.mscx",
     {{"tie", 2}},
     "-- 4 differences in what the package carries: figures 2, ties 2"},
    {"Dynamic_Strings.mscx",
     {},
     "-- 10 differences in what the package carries: figures 5, fullness 5"},
    {"Fugue_1.mscx", {}, "-- 38 differences in what the package carries: figures 19, fullness 19"},
    {"Reunion.mscz",
     {{"missing note", 2}, {"tie", 10}},
     "-- 19 differences in what the package carries: figures 9, ties 10"},
    {"Unclaimed_Gift.mscx",
     {},
     "-- 5 differences in what the package carries: barlines and repeats 1, chord symbols 4"},
};

TEST_P(RealScore, ThroughThePackageWhatItCarriesComesBack) {
    clitest::Result r =
        clitest::Zorve(dir_, {"export", dir_.file("doc.json"), "--to", dir_.file("pkg"), "--quiet",
                              "--registry", dir_.file("registry.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Zorve(dir_, {"import", dir_.file("pkg.zdf/pkg.zdf"), "--save",
                              dir_.file("back.json"), "--quiet", "--complete"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Zorve(
        dir_, {"to-musicxml", dir_.file("back.json"), "--out", dir_.file("package.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    zmusicxml::NoteListDifferences d = mxtest::Compare(in(), dir_.file("package.musicxml"));
    if (mxtest::HaveSchemaTools()) {
        EXPECT_EQ(mxtest::SchemaProblems(dir_, {dir_.file("package.musicxml")}), "");
    }
    r = clitest::Zorve(dir_, {"diff", "--carried", dir_.file("doc.json"), dir_.file("back.json")});
    EXPECT_NE(r.out.find(std::string(GetParam().carriedDifferences) + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(d.byKind, GetParam().lostByDesign) << GetParam().file << ": " << d.summary() << "\n"
                                                 << mxtest::Lines(d.examples);
}

INSTANTIATE_TEST_SUITE_P(Demos, RealScore, ::testing::ValuesIn(kDemosRead),
                         [](const ::testing::TestParamInfo<Demo>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
