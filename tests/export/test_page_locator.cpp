// Placing the first staff's measures on the host's pages and staff systems, and what the
// page-and-system step counts there.
#include "export/page_locator.h"
#include "tests/export/writer_fixture.h"

using writertest::MeasureRecord;
using writertest::Record;

namespace {

// The position in each list of PutLayout gives the record number, counted from 1, so the order of
// the lists decides which page and system a test expects.
class PageLocatorTest : public writertest::WriterFixture {
protected:
    // Pages as their first systems, systems as {first measure, next system's first measure}.
    void PutLayout(const std::vector<int16_t>& pageFirstSystems,
                   const std::vector<std::pair<int16_t, int16_t>>& systems) {
        for (size_t p = 0; p < pageFirstSystems.size(); ++p)
            Put(TAG_PAGE, {(uint16_t)(p + 1), 0}, Record(22).u16(8, (uint16_t)pageFirstSystems[p]));
        // The second number of a pair is exclusive: {1, 4} holds measures 1 to 3, and measure 4
        // already belongs to the next system.
        for (size_t s = 0; s < systems.size(); ++s)
            Put(TAG_STAFF_SYSTEM, {(uint16_t)(s + 1), 0},
                Record(20).u16(8, (uint16_t)systems[s].first).u16(10, (uint16_t)systems[s].second));
    }
};

TEST_F(PageLocatorTest, LocatesMeasuresForwardAndBackward) {
    // Page 1: systems 1-2, page 2: system 3, page 3: systems 4-5.
    PutLayout({1, 3, 4}, {{1, 4}, {4, 6}, {6, 9}, {9, 10}, {10, 13}});
    struct {
        int16_t measure, page, system;
    } cases[] = {{1, 1, 1},  {3, 1, 1}, {4, 1, 2},  {5, 1, 2},  {8, 2, 3},  {9, 3, 4},
                 {12, 3, 5}, {2, 1, 1}, {10, 3, 5}, {13, 0, 0}, {11, 3, 5}, {0, 0, 0}};
    // One locator serves all the cases, so their order matters: it has to step back from 12 to 2
    // and still find 11 after 13, the exclusive end of the last system, gave 0.
    PageSystemLocator locator{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measure);
        EXPECT_EQ(PageOf(&locator, c.measure), c.page);
        EXPECT_EQ(SystemOf(&locator, c.measure), c.system);
    }
    // The document brought its own layout records, so no lookup may ask the host to update the
    // layout.
    EXPECT_EQ(zhost::CurrentSession().layoutUpdates, 0);
}

TEST_F(PageLocatorTest, WithoutLayoutRecordsTheHostBuildsThem) {
    doc.layout.measuresPerSystem = 2;
    doc.layout.systemsPerPage = 2;
    // Two measures to a system and two systems to a page put 9 measures on 5 systems and 3 pages:
    // measure 5 opens system 3 and with it page 2, measure 9 stands alone on system 5.
    for (uint16_t m = 1; m <= 9; ++m) Put(TAG_MEASURE, {m, 0}, MeasureRecord(0));
    PageSystemLocator locator{};
    EXPECT_EQ(PageOf(&locator, 1), 1);
    EXPECT_EQ(zhost::CurrentSession().layoutUpdates, 1);
    EXPECT_EQ(SystemOf(&locator, 4), 2);
    EXPECT_EQ(PageOf(&locator, 5), 2);
    EXPECT_EQ(SystemOf(&locator, 9), 5);
    EXPECT_EQ(PageOf(&locator, 9), 3);
}

TEST_F(PageLocatorTest, PageTextsOnceForEachPageAndSmartShapesOfFlaggedMeasures) {
    PutLayout({1, 2}, {{1, 3}, {3, 5}});
    Put(TAG_TEXT_SPEC, {1, 0}, Record(48).u16(0, 5));
    Put(TAG_TEXT_BLOCK, {5, 0}, Record(0).text(0, "Header"));
    Put(TAG_PAGE_TEXT, {1, 0}, Record(24).u16(0, 1).u16(6, 9));
    Put(TAG_PAGE_TEXT, {2, 0}, Record(24).u16(0, 1).u16(6, 9));
    Put(TAG_SMART_SHAPE_MEASURE, {2, 0}, Record(12).u16(0, 7));
    Put(TAG_SMART_SHAPE_MEASURE, {4, 0}, Record(12).u16(0, 8));
    // The last page and system are kept in the global gExport, so the walk has to start from a
    // reset state.
    ResetPageSystemState();

    for (int16_t m = 1; m <= 4; ++m) {
        // Only measure 2 says it has smart shapes; measure 4's record is not looked at.
        std::vector<uint8_t> measure = MeasureRecord(0, m == 2 ? 0x2000 : 0);
        EXPECT_EQ(PlaceMeasure(&stats, m, measure.data()), 1) << m;
    }
    EXPECT_EQ(Found(kRowPageText), 2);
    EXPECT_EQ(Found(kRowSmartShapes), 1);
    EXPECT_EQ(gExport.pages.lastPage, 2);
    EXPECT_EQ(gExport.pages.lastSystem, 2);
    std::string log = Log();
    // An equal first and last position rules out a second copy, although measures 1 and 2 both lie
    // on page 1.
    EXPECT_EQ(log.find("Text 5 on page 1: Header\n"), log.rfind("Text 5 on page 1: Header\n"));
    EXPECT_NE(log.find("Text 5 on page 2: Header\n"), std::string::npos);

    // A measure beyond the layout cannot be placed.
    EXPECT_EQ(PlaceMeasure(&stats, 5, MeasureRecord(0).data()), 0);
    EXPECT_EQ(Found(kRowPageText), 2);
}

}  // namespace
