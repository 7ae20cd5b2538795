// A whole export of a staff whose measures carry every barline kind, the repeat
// combinations and repeat texts.
#include "tests/export/test_figures_package.h"

using figuretest::PackageFixture;

namespace {

using BarlinePackage = PackageFixture;

// Measure flags: repeat texts 0x0001, bar ending 0x0002, end repeat 0x0004, start repeat
// 0x0008, barline kind in bits 4..7.
const uint16_t kMeasureFlags[] = {
    0x0000,  // 1: invisible
    0x0010,  // 2: single
    0x0028,  // 3: start repeat over a double barline
    0x0030,  // 4: dashed
    0x0041,  // 5: thick, with a segno and a D.C. al Fine (stored jump first)
    0x0050,  // 6: final, with repeat texts that the flag does not announce
    0x000C,  // 7: start and end repeat
    0x0062,  // 8: partial, with a bar ending
    0x00C1,  // 9: custom kind; D.S. al 12, To coda 3, Fine and an unknown text
};

TEST_F(BarlinePackage, BarlineKindsRepeatsAndRepeatTexts) {
    score.AddStaff({"Violin", "Vl."});
    for (uint16_t flags : kMeasureFlags) {
        testsupport::MeasureSpec spec;
        spec.flags = flags;
        score.AddMeasure(spec);
    }
    auto repeatText = [&](uint16_t measure, uint16_t incident, uint16_t number, uint16_t target) {
        score.PutRecord(TAG_REPEAT_TEXT, {measure, incident},
                        Fields(12, {{4, target}, {6, number}}));
    };
    repeatText(5, 0, 1, 1);
    repeatText(5, 1, 9, 5);
    repeatText(6, 0, 8, 1);
    repeatText(9, 0, 5, 12);
    repeatText(9, 1, 6, 3);
    repeatText(9, 2, 7, 9);
    repeatText(9, 3, 11, 2);

    Export(1, 9);

    ExpectParts("barlines_repeats", 1);
    EXPECT_EQ(ReportNumber(17), 4);   // repeats found: start, start and end, bar ending
    EXPECT_EQ(ReportNumber(117), 3);  // repeats saved
    EXPECT_EQ(ReportNumber(18), 5);   // text repeats found
    EXPECT_EQ(ReportNumber(118), 5);
}

}  // namespace
