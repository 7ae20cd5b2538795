// Whole exports of figures: heights in treble and bass, accidentals against the key and
// the measure's memory, dots, chords, rests of every duration and the region's end.
#include "tests/export/test_figures_package.h"

using figuretest::Figure;
using figuretest::PackageFixture;
using testsupport::Note;
using testsupport::Rest;

namespace {

const int16_t kQuarter = 1024;
const int16_t kBassClef = 3, kTrebleClef = 0;
const int16_t kGMajor = 0x0001;

}  // namespace

using FigurePackage = PackageFixture;

// Measure 1 treble (middle C, x = -7 and x = -8), measure 2 bass (G2), measures 3 and 4 in
// G major: F flat-ward to natural, back to the key's sharp, natural again; an F an octave
// up untouched; the next measure needs the natural again; +2 against the sharp; a note
// entry without notes.
TEST_F(FigurePackage, HeightsAndAccidentals) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(2);
    score.AddMeasures(2, {4, 1024, kGMajor});
    const int16_t clefs[] = {kTrebleClef, kBassClef, kTrebleClef, kTrebleClef};
    for (int m = 1; m <= 4; ++m) score.SetMeasureClef(1, m, clefs[m - 1]);

    const int16_t f4 = -1, f5 = 6;  // from the tonic G4
    ASSERT_TRUE(score.SetEntries(1, 1, 1,
                                 {Note(kQuarter, {0}, ENTRY_FLAG_STEM_UP), Note(kQuarter, {-7}),
                                  Note(kQuarter, {-8}), Rest(kQuarter)}));
    ASSERT_TRUE(score.SetEntries(1, 2, 1, {Note(4096, {-10}, ENTRY_FLAG_STEM_UP)}));
    ASSERT_TRUE(
        score.SetEntries(1, 3, 1,
                         {Figure(kQuarter, {{f4, -1, 0}}), Figure(kQuarter, {{f4, 0, 0}}),
                          Figure(kQuarter, {{f4, -1, 0}}), Figure(kQuarter, {{f5, 0, 0}})}));
    ASSERT_TRUE(score.SetEntries(1, 4, 1,
                                 {Figure(kQuarter, {{f4, -1, 0}}), Figure(kQuarter, {{f4, 2, 0}}),
                                  Figure(kQuarter, {}), Figure(kQuarter, {{f5, 0, 0}})}));
    Export(1, 4);
    ExpectParts("figures_heights_accidentals", 1);
    EXPECT_EQ(ReportNumber(4), 11);    // notes found
    EXPECT_EQ(ReportNumber(104), 11);  // notes saved
}

// A dotted half note and a dotted chord, rests of every duration (a grace rest among them),
// and a last measure whose second note lies one unit past the region's end.
TEST_F(FigurePackage, DurationsDotsAndRests) {
    score.AddStaff({"Flute", "Fl."});
    score.AddMeasures(3);
    ASSERT_TRUE(
        score.SetEntries(1, 1, 1, {Note(3072, {0}), Note(1536, {0, 2, 4}, ENTRY_FLAG_STEM_UP)}));
    std::vector<testsupport::EntrySpec> rests;
    for (int16_t d : {16384, 8192, 4096, 2048, 1024, 512, 256, 128, 64, 32, 16})
        rests.push_back(Rest(d));
    rests.push_back(Rest(512, ENTRY_FLAG_GRACE));
    rests.push_back(Rest(768));
    ASSERT_TRUE(score.SetEntries(1, 2, 1, rests));
    ASSERT_TRUE(score.SetEntries(1, 3, 1, {Note(kQuarter, {0}), Note(kQuarter, {2})}));
    Export(1, 3, kQuarter - 1);
    ExpectParts("figures_durations_rests", 1);
    EXPECT_EQ(ReportNumber(6), 13);  // rests found
    EXPECT_EQ(ReportNumber(4), 5);   // notes found: 1 + 3 + 1
}
