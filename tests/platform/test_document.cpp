// What the document keeps consistent when staves and measures come and go: frames and
// records move with their measure, and go with their staff, measure or entry.
#include <cstring>

#include "host/le_access.h"
#include "tests/platform/host_fixture.h"

namespace {

// Three measures on staff 1, one entry in each of measures 2 and 3, a clef record for
// measures 2 and 3, a backward repeat at measure 3 and a notehead on the entry of measure 2.
class MeasureShiftTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        AddStaff();
        AddMeasures(3);
        SaveEntries(1, 2, 0, {1024});  // entry 1
        SaveEntries(1, 3, 0, {2048});  // entry 2
        uint8_t clef[12] = {0};
        for (uint16_t m = 2; m <= 3; m++) {
            LeSetU16(clef, 0, m);  // clef number = measure it was written for
            uint16_t key[3] = {1, m, 0};
            HostSaveRecord(TAG_STAFF_MEASURE, key, clef, 12, kVer);
        }
        uint8_t repeat[24] = {0};
        uint16_t repeatKey[2] = {3, 0};
        HostSaveRecord(TAG_BACKWARD_REPEAT, repeatKey, repeat, 24, kVer);
        uint8_t head[10] = {0};
        uint16_t headKey[3] = {1, 0, 0};  // entry 1, note index 0
        HostSaveRecord(TAG_NOTEHEAD, headKey, head, 10, kVer);
    }
    int ClefAt(uint16_t measure) {
        uint8_t clef[12];
        uint32_t size = sizeof clef;
        uint16_t key[3] = {1, measure, 0};
        if (!HostLoadRecord(TAG_STAFF_MEASURE, key, clef, &size, kVer)) return -1;
        return LeGetU16(clef, 0);
    }
};

TEST_F(MeasureShiftTest, DeletedMeasureTakesItsFramesAndRecordsAndShiftsLaterOnesDown) {
    uint16_t key[2] = {2, 0};
    HostDeleteRecord(TAG_MEASURE, key, kVer);

    EXPECT_EQ(document.measureCount(), 2);
    EXPECT_EQ(EntryNumbers(1, 2, 0), (std::vector<uint32_t>{2}));  // measure 3's entry moved
    EXPECT_EQ(ClefAt(2), 3);
    EXPECT_EQ(ClefAt(3), -1);
    EXPECT_TRUE(Exists(TAG_BACKWARD_REPEAT, {2, 0}));
    EXPECT_FALSE(Exists(TAG_BACKWARD_REPEAT, {3, 0}));
    EXPECT_FALSE(Exists(TAG_NOTEHEAD, {1, 0, 0}));  // its entry went with measure 2
    EXPECT_FALSE(Exists(TAG_MEASURE, {3, 0}));
}

// Entry numbers far beyond the ones the host hands out come only from document files; their
// records go with their entry all the same.
TEST_F(MeasureShiftTest, RecordsOfAFarEntryNumberGoWithTheirEntry) {
    zhost::Bytes far(ENTRY_RECORD_SIZE, 0);
    SetEntryNumber(far.data(), 0x80000001u);
    SetEntryDuration(far.data(), 1024);
    ASSERT_TRUE(document.storeFrame(1, 1, 1, far));
    uint8_t head[10] = {0};
    uint16_t headKey[3] = {0x0001, 0x8000, 0};
    HostSaveRecord(TAG_NOTEHEAD, headKey, head, 10, kVer);
    ASSERT_TRUE(Exists(TAG_NOTEHEAD, {0x0001, 0x8000, 0}));
    uint16_t key[2] = {1, 0};
    HostDeleteRecord(TAG_MEASURE, key, kVer);
    EXPECT_FALSE(Exists(TAG_NOTEHEAD, {0x0001, 0x8000, 0}));
    EXPECT_TRUE(Exists(TAG_NOTEHEAD, {1, 0, 0}));  // entry 1 moved to measure 1 and kept its own
}

TEST_F(MeasureShiftTest, InsertedMeasuresShiftLaterOnesUpAndStartEmpty) {
    HostInsertMeasures(2, 2, kVer);

    EXPECT_EQ(document.measureCount(), 5);
    EXPECT_TRUE(EntryNumbers(1, 2, 0).empty());
    EXPECT_TRUE(EntryNumbers(1, 3, 0).empty());
    EXPECT_EQ(EntryNumbers(1, 4, 0), (std::vector<uint32_t>{1}));
    EXPECT_EQ(EntryNumbers(1, 5, 0), (std::vector<uint32_t>{2}));
    EXPECT_EQ(ClefAt(2), -1);
    EXPECT_EQ(ClefAt(4), 2);
    EXPECT_EQ(ClefAt(5), 3);
    EXPECT_TRUE(Exists(TAG_BACKWARD_REPEAT, {5, 0}));
    EXPECT_TRUE(Exists(TAG_NOTEHEAD, {1, 0, 0}));  // entry records do not depend on measures
    uint32_t size = 0;
    uint16_t blank[2] = {3, 0};
    ASSERT_EQ(HostLoadRecord(TAG_MEASURE, blank, nullptr, &size, kVer), 1);
    EXPECT_EQ(size, 24u);

    // Appending at the end is an insert too.
    HostInsertMeasures(6, 1, kVer);
    EXPECT_EQ(document.measureCount(), 6);
}

TEST_F(MeasureShiftTest, ImportResetLeavesOneEmptyMeasure) {
    // The importer's reset: delete all measures but the first from the end, insert one at
    // measure 1, delete the last.
    for (uint16_t m = 3; m >= 2; m--) {
        uint16_t key[2] = {m, 0};
        HostDeleteRecord(TAG_MEASURE, key, kVer);
    }
    HostInsertMeasures(1, 1, kVer);
    uint16_t last[2] = {2, 0};
    HostDeleteRecord(TAG_MEASURE, last, kVer);
    EXPECT_EQ(document.measureCount(), 1);
    EXPECT_TRUE(EntryNumbers(1, 1, 0).empty());
    EXPECT_EQ(ClefAt(1), -1);
}

TEST_F(HostTest, DeletedStaffTakesEverythingKeptForIt) {
    AddStaff();
    AddStaff();
    AddMeasures(2);
    SaveEntries(1, 1, 0, {1024});  // staff 1, entry 1
    SaveEntries(2, 1, 0, {1024});  // staff 2, entry 2
    uint8_t bytes[12] = {0};
    uint16_t staffMeasure[3] = {1, 2, 0};
    HostSaveRecord(TAG_STAFF_MEASURE, staffMeasure, bytes, 12, kVer);
    uint16_t measureText[3] = {1, 1, 0};
    HostSaveRecord(TAG_MEASURE_TEXT, measureText, bytes, 10, kVer);
    uint16_t second[2] = {1, 1};
    HostSaveRecord(TAG_STAFF, second, bytes, 12, kVer);
    uint16_t articulation[3] = {1, 0, 0};
    HostSaveRecord(TAG_ARTICULATION, articulation, bytes, 10, kVer);
    uint16_t other[3] = {2, 0, 0};
    HostSaveRecord(TAG_ARTICULATION, other, bytes, 10, kVer);

    uint16_t staff[2] = {1, 0};
    HostDeleteRecord(TAG_STAFF, staff, kVer);

    EXPECT_EQ(document.slots(), (std::vector<int16_t>{2}));
    EXPECT_FALSE(Exists(TAG_STAFF_MEASURE, {1, 2, 0}));
    EXPECT_FALSE(Exists(TAG_MEASURE_TEXT, {1, 1, 0}));
    EXPECT_FALSE(Exists(TAG_STAFF, {1, 1}));
    EXPECT_FALSE(Exists(TAG_ARTICULATION, {1, 0, 0}));
    EXPECT_TRUE(Exists(TAG_ARTICULATION, {2, 0, 0}));
    EXPECT_EQ(EntryNumbers(1, 1, 0), (std::vector<uint32_t>{2}));  // slot 1 is staff 2 now

    // A staff that gets the number again starts empty.
    HostCreateRecord(TAG_STAFF, staff, nullptr, 66, kVer);
    EXPECT_EQ(document.slots(), (std::vector<int16_t>{2, 1}));
    EXPECT_TRUE(EntryNumbers(2, 1, 0).empty());
}

TEST_F(HostTest, DeletedSlotRecordRemovesItsStaff) {
    AddStaff();
    AddStaff();
    // The importer's loop: delete the last slot record, then look the slot up again.
    uint16_t slot[2] = {0, 1};
    HostDeleteRecord(TAG_STAFF_SLOT, slot, kVer);
    EXPECT_EQ(HostStaffSlotToStaffId(2, 0, kVer), 0);
    EXPECT_FALSE(Exists(TAG_STAFF, {2, 0}));
    EXPECT_EQ(document.slots(), (std::vector<int16_t>{1}));
    HostDeleteRecord(TAG_STAFF_SLOT, slot, kVer);  // gone already: nothing happens
    EXPECT_EQ(document.slots(), (std::vector<int16_t>{1}));
}

TEST_F(HostTest, StaffOutsideTheSlotsIsNotPartOfTheDocument) {
    AddStaff();
    AddStaff();
    document.setSlots({2});
    uint16_t key[2] = {1, 0};
    EXPECT_FALSE(document.belongsToDocument(zhost::MakeKey(TAG_STAFF, key)));
    key[0] = 2;
    EXPECT_TRUE(document.belongsToDocument(zhost::MakeKey(TAG_STAFF, key)));
}

TEST_F(HostTest, LayoutUpdateBuildsPagesAndSystemsUnlessGiven) {
    AddMeasures(10);
    document.layout.measuresPerSystem = 4;
    document.layout.systemsPerPage = 2;
    HostLayoutUpdate(1, 0, kVer);

    struct Expected {
        uint16_t system, first, next;
    } systems[] = {{1, 1, 5}, {2, 5, 9}, {3, 9, 11}};
    for (const Expected& e : systems) {
        uint8_t record[20];
        uint32_t size = sizeof record;
        uint16_t key[2] = {e.system, 0};
        ASSERT_EQ(HostLoadRecord(TAG_STAFF_SYSTEM, key, record, &size, kVer), 1) << e.system;
        EXPECT_EQ(size, 20u);
        EXPECT_EQ(LeGetU16(record, 8), e.first);
        EXPECT_EQ(LeGetU16(record, 10), e.next);
        EXPECT_TRUE(document.isBuiltLayoutRecord(zhost::MakeKey(TAG_STAFF_SYSTEM, key)));
    }
    EXPECT_FALSE(Exists(TAG_STAFF_SYSTEM, {4, 0}));
    uint8_t page[22];
    uint32_t size = sizeof page;
    uint16_t pageKey[2] = {2, 0};
    ASSERT_EQ(HostLoadRecord(TAG_PAGE, pageKey, page, &size, kVer), 1);
    EXPECT_EQ(size, 22u);
    EXPECT_EQ(LeGetU16(page, 8), 3);
    EXPECT_FALSE(Exists(TAG_PAGE, {3, 0}));

    // New measures drop the built layout (the page locator then asks for an update), and
    // the rebuild follows the measures; a given layout stays as it is.
    AddMeasures(2);
    EXPECT_FALSE(Exists(TAG_PAGE, {1, 0}));
    HostLayoutUpdate(1, 1, kVer);
    EXPECT_TRUE(Exists(TAG_STAFF_SYSTEM, {3, 0}));
    document.layoutGiven = true;
    uint16_t system[2] = {3, 0};
    HostDeleteRecord(TAG_STAFF_SYSTEM, system, kVer);
    HostLayoutUpdate(1, 1, kVer);
    EXPECT_FALSE(Exists(TAG_STAFF_SYSTEM, {3, 0}));
}

}  // namespace

namespace {

TEST_F(HostTest, StoreFrameRefusesWhatCannotBeAFrame) {
    AddStaff();
    AddStaff();
    AddMeasures(1);
    zhost::Bytes one(ENTRY_RECORD_SIZE, 0);
    zhost::Bytes tooManyNotes = one;
    SetEntryNoteCount(tooManyNotes.data(), 13);
    struct Case {
        const char* what;
        int16_t staff;
        int measure, layer;
        zhost::Bytes entries;
    } cases[] = {
        {"no such staff", 9, 1, 1, one},     {"measure 0", 1, 0, 1, one},
        {"no such measure", 1, 2, 1, one},   {"layer 0", 1, 1, 0, one},
        {"layer 5", 1, 1, 5, one},           {"part of an entry", 1, 1, 1, zhost::Bytes(100, 0)},
        {"13 notes", 1, 1, 1, tooManyNotes},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(document.storeFrame(c.staff, c.measure, c.layer, c.entries)) << c.what;
    EXPECT_EQ(document.nextEntryNumber(), 1u);

    // Frames are listed in slot order, then by measure and layer.
    ASSERT_TRUE(document.storeFrame(1, 1, 2, one));
    ASSERT_TRUE(document.storeFrame(2, 1, 1, one));
    document.setSlots({2, 1});
    std::vector<int> seen;
    document.forEachFrame([&](int16_t staff, int measure, int layer, const zhost::Bytes&) {
        seen.push_back(staff * 100 + measure * 10 + layer);
    });
    EXPECT_EQ(seen, (std::vector<int>{211, 112}));
}

}  // namespace
