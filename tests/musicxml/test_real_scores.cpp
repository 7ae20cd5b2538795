// Real music that nobody here wrote: MuseScore's demo scores, made MusicXML by MuseScore at
// test time. Each must come through from-musicxml and to-musicxml with every note, through
// the package with what the package carries, and back into MuseScore with the same notes
// and without a complaint.
#include <gtest/gtest.h>

#include "tests/musicxml/musicxml_fixture.h"

namespace {

const char kDemos[] = "/usr/share/mscore3-3.2/demos/";

struct Demo {
    const char* file;
};

class RealScore : public ::testing::TestWithParam<Demo> {
protected:
    void SetUp() override {
        if (!mxtest::HaveMuseScore() || !testsupport::FileExists(std::string(kDemos) + GetParam().file))
            GTEST_SKIP() << "MuseScore 3 and its demo scores are not installed (ZORVE_WITH_MUSESCORE=0)";
        std::string messages;
        ASSERT_TRUE(mxtest::MuseScore(dir_, std::string(kDemos) + GetParam().file, in(), &messages)) << messages;
        clitest::Result r = clitest::Zorve(dir_, {"from-musicxml", in(), "--save", dir_.file("doc.json"), "--lost",
                                                  dir_.file("lost.json")});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string in() const { return dir_.file("in.musicxml"); }

    testsupport::TempDir dir_;
};

TEST_P(RealScore, DirectTripKeepsEveryNote) {
    clitest::Result r = clitest::Zorve(dir_, {"to-musicxml", dir_.file("doc.json"), "--out", dir_.file("direct.musicxml")});
    ASSERT_EQ(r.status, 0) << r.err;
    zmusicxml::NoteListDifferences d = mxtest::Compare(in(), dir_.file("direct.musicxml"));
    EXPECT_GT(d.notesA, 100);
    EXPECT_TRUE(d.same()) << GetParam().file << ": " << d.summary() << "\n" << mxtest::Lines(d.examples);
}

TEST_P(RealScore, MuseScoreReadsOurFileWithTheSameNotes) {
    for (const char* out : {"ours.musicxml", "ours.mxl"}) {
        clitest::Result r = clitest::Zorve(dir_, {"to-musicxml", dir_.file("doc.json"), "--out", dir_.file(out)});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string messages;
        ASSERT_TRUE(mxtest::MuseScore(dir_, dir_.file(out), dir_.file("again.musicxml"), &messages)) << messages;
        EXPECT_EQ(mxtest::Lines(mxtest::Complaints(messages)), "") << out;
        zmusicxml::NoteListDifferences d = mxtest::Compare(dir_.file("ours.musicxml"), dir_.file("again.musicxml"));
        EXPECT_TRUE(d.same()) << out << ": " << d.summary() << "\n" << mxtest::Lines(d.examples);
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, RealScore,
                         ::testing::Values(Demo{"Fugue_1.mscx"}, Demo{"Reunion.mscz"}, Demo{"Unclaimed_Gift.mscx"}),
                         [](const ::testing::TestParamInfo<Demo>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
