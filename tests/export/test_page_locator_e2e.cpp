// A whole export whose layout places only part of the region: the first staff's measures
// end at the first measure that has no staff system; the other staves are not affected.
#include "tests/export/test_figures_package.h"

using figuretest::PackageFixture;

namespace {

using PagePackage = PackageFixture;

TEST_F(PagePackage, AMeasureWithoutAStaffSystemEndsTheFirstStaff) {
    score.AddStaff({"Flute", "Fl."});
    score.AddStaff({"Oboe", "Ob."});
    testsupport::MeasureSpec withShapes;
    withShapes.shapeFlags = 0x2000;
    score.AddMeasures(5, withShapes);
    // One page of two systems of measures 1-2 and 3; measures 4 and 5 have no system.
    score.PutRecord(TAG_PAGE, {1, 0}, Fields(22, {{8, 1}}));
    score.PutRecord(TAG_STAFF_SYSTEM, {1, 0}, Fields(20, {{8, 1}, {10, 3}}));
    score.PutRecord(TAG_STAFF_SYSTEM, {2, 0}, Fields(20, {{8, 3}, {10, 4}}));
    // A slur over measures 1 and 2 and a new shape in measure 3; one in measure 5 is never met.
    score.PutRecord(TAG_SMART_SHAPE_MEASURE, {1, 0}, Fields(12, {{0, 7}}));
    score.PutRecord(TAG_SMART_SHAPE_MEASURE, {2, 0}, Fields(12, {{0, 7}}));
    score.PutRecord(TAG_SMART_SHAPE_MEASURE, {3, 0}, Fields(12, {{0, 9}}));
    score.PutRecord(TAG_SMART_SHAPE_MEASURE, {5, 0}, Fields(12, {{0, 11}}));

    Export(2, 5);

    std::string package = dir.file("song.zdf");
    for (const char* part : {"1.song.szf", "2.song.szf"}) {
        std::string error;
        EXPECT_TRUE(testsupport::ParsesWithXerces(package + "/" + part, &error)) << part << error;
    }
    std::string first = testsupport::ReadFile(package + "/1.song.szf");
    std::string second = testsupport::ReadFile(package + "/2.song.szf");
    // Measure 4 is the one that cannot be placed: it is still completed, and nothing follows.
    EXPECT_NE(first.find("<barline TYPE=\"INVISIBLE\"/></measure></score></SZF_Part>"),
              std::string::npos);
    EXPECT_NE(first.find("<measure PROGRESSIVE=\"4\" ID=\"4\">"), std::string::npos);
    EXPECT_EQ(first.find("<measure PROGRESSIVE=\"5\""), std::string::npos);
    EXPECT_NE(second.find("<measure PROGRESSIVE=\"5\" ID=\"5\">"), std::string::npos);
    EXPECT_EQ(ReportNumber(44), 2);  // smart shapes 7 and 9
}

}  // namespace
