// The record, entry frame and document services over the current document.
#include <cstring>

#include "host/le_access.h"
#include "platform/frame_services.h"
#include "tests/platform/host_fixture.h"

namespace {

// A key whose first word is 0xFFFF asks the host for a number. The number chosen is written back
// into the caller's key array, so the test reads the key after each create.
TEST_F(HostTest, NewNumberKeyGetsNextNumberPerTag) {
    EXPECT_EQ(AddStaff(), 1);
    EXPECT_EQ(AddStaff(), 2);
    // Slots list staff numbers in order, so the two new staves fill slots 1 and 2.
    EXPECT_EQ(document.slots(), (std::vector<int16_t>{1, 2}));

    uint16_t block[2] = {0xFFFF, 0};
    ASSERT_EQ(HostCreateRecord(TAG_TEXT_BLOCK, block, nullptr, 100, kVer), 1);
    EXPECT_EQ(block[0], 1);  // numbers are per tag
    uint16_t explicitKey[2] = {7, 0};
    ASSERT_EQ(HostCreateRecord(TAG_TEXT_BLOCK, explicitKey, nullptr, 100, kVer), 1);
    EXPECT_EQ(HostCreateRecord(TAG_TEXT_BLOCK, explicitKey, nullptr, 100, kVer), 0);  // exists
    block[0] = 0xFFFF;
    // Numbers 1 and 7 are taken at this point. The next one is 7 + 1 = 8, and the gap from 2 to 6
    // is not filled.
    ASSERT_EQ(HostCreateRecord(TAG_TEXT_BLOCK, block, nullptr, 100, kVer), 1);
    EXPECT_EQ(block[0], 8);  // largest + 1

    // Deleting the largest frees its number again.
    HostDeleteRecord(TAG_TEXT_BLOCK, block, kVer);
    // The key still holds 8 from the create above. Without this reset the call would name 8
    // outright and show nothing about numbering.
    block[0] = 0xFFFF;
    ASSERT_EQ(HostCreateRecord(TAG_TEXT_BLOCK, block, nullptr, 100, kVer), 1);
    EXPECT_EQ(block[0], 8);

    // Entry-keyed records are numbered the same way, though nothing asks for it.
    uint16_t lyric[3] = {5, 0, 0};
    ASSERT_EQ(HostCreateRecord(TAG_LYRIC, lyric, nullptr, 8, kVer), 1);
    lyric[0] = 0xFFFF;
    ASSERT_EQ(HostCreateRecord(TAG_LYRIC, lyric, nullptr, 8, kVer), 1);
    // The explicit 5 is the largest lyric number, so the next is 6. Only the first key word is
    // replaced by the host.
    EXPECT_EQ(lyric[0], 6);
}

// The size argument works both ways: on entry it is the room in the caller's buffer, on return the
// full size of the record. A caller can therefore ask for the size first and load afterwards.
TEST_F(HostTest, LoadReportsSizeAndCopiesAtMostTheCallersSize) {
    uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    uint16_t key[2] = {3, 0};
    HostSaveRecord(TAG_VERSE_TEXT, key, data, sizeof data, kVer);

    // With a null buffer nothing is copied and only the size comes back, so an incoming size of 0
    // is fine.
    uint32_t size = 0;
    ASSERT_EQ(HostLoadRecord(TAG_VERSE_TEXT, key, nullptr, &size, kVer), 1);
    EXPECT_EQ(size, 10u);

    uint8_t buffer[8];
    memset(buffer, 0xEE, sizeof buffer);
    // Room for 4 of the 10 bytes: bytes 0 to 3 are copied, yet the reported size is still 10. A
    // returned size larger than the one passed in tells the caller that the data was cut short.
    size = 4;
    ASSERT_EQ(HostLoadRecord(TAG_VERSE_TEXT, key, buffer, &size, kVer), 1);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(buffer[4], 0xEE);  // nothing past the caller's size

    // Save replaces, with the new size.
    HostSaveRecord(TAG_VERSE_TEXT, key, data, 2, kVer);
    size = 0;
    HostLoadRecord(TAG_VERSE_TEXT, key, nullptr, &size, kVer);
    // The old 10 bytes leave no tail behind, because a save sets the length as well as the
    // contents.
    EXPECT_EQ(size, 2u);
    HostDeleteRecord(TAG_VERSE_TEXT, key, kVer);
    EXPECT_FALSE(Exists(TAG_VERSE_TEXT, {3, 0}));
}

// A measure can be added only at count + 1. With two measures, 5 would leave 3 and 4 missing, so
// both create and save refuse it, while 3 is accepted.
TEST_F(HostTest, MeasuresStayNumberedWithoutGaps) {
    AddMeasures(2);
    EXPECT_EQ(document.measureCount(), 2);
    uint16_t gap[2] = {5, 0};
    EXPECT_EQ(HostCreateRecord(TAG_MEASURE, gap, nullptr, 24, kVer), 0);
    uint8_t data[24] = {0};
    HostSaveRecord(TAG_MEASURE, gap, data, 24, kVer);
    // The refused save is seen by looking for the record, and the lookup must not find a measure
    // 5.
    EXPECT_FALSE(Exists(TAG_MEASURE, {5, 0}));
    uint16_t next[2] = {3, 0};
    HostSaveRecord(TAG_MEASURE, next, data, 24, kVer);  // the next one may be saved new
    EXPECT_EQ(document.measureCount(), 3);
}

// Saving settles numbers, note IDs and positions in the document's entries and not in the frame
// the caller holds. The test has to release the frame and load it again to see them.
TEST_F(HostTest, SavedFrameGetsEntryNumbersNoteIdsAndPositions) {
    AddStaff();
    AddMeasures(1);
    HostEntryFrame* frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    // An existing measure with no entries gives a live frame with a count of 0, not null. This is
    // how a first entry can be inserted.
    EXPECT_EQ(frame->count, 0);
    ASSERT_EQ(HostInsertEntries(frame, 0, 3, kVer), 1);
    ASSERT_EQ(frame->count, 3);
    const int16_t durations[3] = {1024, 256, 2048};
    for (int i = 0; i < 3; i++) {
        uint8_t* entry = FrameEntry(frame->entries, i);
        SetEntryDuration(entry, durations[i]);
        SetEntryNoteCount(entry, 1);
    }
    // Were it not a grace entry, its duration of 256 would push the third entry to 1024 + 256 =
    // 1280 instead of leaving it at 1024.
    SetEntryFlags(FrameEntry(frame->entries, 1), ENTRY_FLAG_GRACE);
    SetEntryNoteCount(FrameEntry(frame->entries, 2), 3);
    // Only the middle note of the chord has an ID. The save must keep that 1 and give the other
    // two the unused 2 and 3, so the IDs end up as 2, 1, 3 and not in note order.
    SetNoteId(EntryNote(FrameEntry(frame->entries, 2), 1), 1);  // an ID already given
    HostSaveEntryFrame(frame, kVer);
    EXPECT_EQ(EntryNumber(FrameEntry(frame->entries, 0)), 0u);  // the copy is not renumbered
    HostReleaseEntryFrame(frame, kVer);

    frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->count, 3);
    const int32_t positions[3] = {0, 1024, 1024};  // a grace entry takes no time
    for (int i = 0; i < 3; i++) {
        const uint8_t* entry = FrameEntry(frame->entries, i);
        EXPECT_EQ(EntryNumber(entry), (uint32_t)(i + 1));
        EXPECT_EQ(EntryPosition(entry), positions[i]);
    }
    uint8_t* chord = FrameEntry(frame->entries, 2);
    EXPECT_EQ(NoteId(EntryNote(chord, 0)), 2);
    EXPECT_EQ(NoteId(EntryNote(chord, 1)), 1);
    EXPECT_EQ(NoteId(EntryNote(chord, 2)), 3);
    HostReleaseEntryFrame(frame, kVer);

    // Numbers keep counting in later frames.
    SaveEntries(1, 1, 1, {4096});
    // Entry numbers run through the whole document, not per frame: the first frame took 1 to 3, so
    // this entry in another layer gets 4.
    EXPECT_EQ(EntryNumbers(1, 1, 1), (std::vector<uint32_t>{4}));
}

// The frame a plug-in holds is the host's own, lent: its save settles the entries from the
// last one it held on (new notes of that entry included), and positions follow on.
TEST_F(HostTest, LentFrameSaveSettlesFromItsLastEntry) {
    AddStaff();
    AddMeasures(1);
    SaveEntries(1, 1, 0, {1024, 512});
    HostEntryFrame* frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    // This pointer is used only before the insert below. Afterwards entries are fetched again
    // through frame->entries, since an insert can give the frame different storage.
    uint8_t* last = FrameEntry(frame->entries, 1);
    SetEntryNoteCount(last, 2);  // a chord note added to the last entry
    // Position 2 equals the current count, so the two blank entries are appended and the host's
    // own entries keep their places.
    ASSERT_EQ(HostInsertEntries(frame, 2, 2, kVer), 1);
    SetEntryDuration(FrameEntry(frame->entries, 2), 256);
    SetEntryFlags(FrameEntry(frame->entries, 2), ENTRY_FLAG_GRACE);
    SetEntryDuration(FrameEntry(frame->entries, 3), 2048);
    HostSaveEntryFrame(frame, kVer);
    HostReleaseEntryFrame(frame, kVer);

    frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_EQ(frame->count, 4);
    // The saved entries last 1024 and 512, so the third starts at 1536. It is a grace entry and
    // adds nothing, which leaves the fourth at 1536 as well.
    const int32_t positions[4] = {0, 1024, 1536, 1536};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(EntryNumber(FrameEntry(frame->entries, i)), (uint32_t)(i + 1)) << i;
        EXPECT_EQ(EntryPosition(FrameEntry(frame->entries, i)), positions[i]) << i;
    }
    EXPECT_EQ(NoteId(EntryNote(FrameEntry(frame->entries, 1), 1)), 2);
    HostReleaseEntryFrame(frame, kVer);
}

// Nothing else changes a frame while a plug-in holds it: a second copy saved, the measure
// removed, or blank entries inserted among the host's own leave the held entries as they
// were. Entries inserted and never saved are dropped at release, and at the end of the
// command for a frame the plug-in never released.
TEST_F(HostTest, HeldFrameChangesOnlyThroughItsHolder) {
    AddStaff();
    AddMeasures(2);
    SaveEntries(1, 1, 0, {1024, 512});
    SaveEntries(1, 2, 0, {2048});
    auto durations = [](const HostEntryFrame* frame) {
        std::vector<int16_t> values;
        for (int i = 0; i < frame->count; i++)
            values.push_back(EntryDuration(FrameEntry(frame->entries, i)));
        return values;
    };

    HostEntryFrame* held = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    HostEntryFrame* other = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(other, nullptr);
    // Two loads of the same frame must not share entry storage, or edits through one holder would
    // show up in the other.
    EXPECT_NE(held->entries, other->entries);
    ASSERT_EQ(HostInsertEntries(held, 2, 1, kVer), 1);  // inserted, not saved: the holder's own
    SetEntryDuration(FrameEntry(held->entries, 2), 4096);
    EXPECT_EQ(durations(other), (std::vector<int16_t>{1024, 512}));
    ASSERT_EQ(HostInsertEntries(other, 0, 1, kVer), 1);
    SetEntryDuration(FrameEntry(other->entries, 0), 256);
    // The document now holds 256, 1024, 512. The entry appended to the other copy is not part of
    // it, because each save writes only its own frame.
    HostSaveEntryFrame(other, kVer);
    HostReleaseEntryFrame(other, kVer);
    EXPECT_EQ(durations(held), (std::vector<int16_t>{1024, 512, 4096}));
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 3u);  // the saved copy is the document's now

    // Removing measure 1 moves measure 2, with its single entry, into its place. The held frame
    // still shows the entries of the measure that is gone.
    uint16_t measure[2] = {1, 0};
    HostDeleteRecord(TAG_MEASURE, measure, kVer);
    EXPECT_EQ(durations(held), (std::vector<int16_t>{1024, 512, 4096}));
    HostReleaseEntryFrame(held, kVer);
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 1u);  // measure 2 moved down

    held = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_EQ(HostInsertEntries(held, 0, 2, kVer), 1);  // among the host's own: a copy of its own
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 1u);
    // The document's one entry plus the two blanks make 3, so position 3 appends to a frame that
    // already has storage of its own. The release below must drop all three blanks.
    ASSERT_EQ(HostInsertEntries(held, 3, 1, kVer), 1);
    HostReleaseEntryFrame(held, kVer);
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 1u);

    held = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_EQ(HostInsertEntries(held, 1, 3, kVer), 1);
    zhost::ReleaseAllFrames();
    HostSaveEntryFrame(held, kVer);  // released: refused
    // The entry came from the second SaveEntries call, after 1 and 2 were given out, and it keeps
    // its number 3 although its measure has moved down.
    EXPECT_EQ(EntryNumbers(1, 1, 0), (std::vector<uint32_t>{3}));
    const zhost::Bytes* stored = document.frame(1, 1, 1);
    ASSERT_NE(stored, nullptr);
    // The stored bytes are checked too: exactly one record long, so no blank entry lingers behind
    // the real one.
    EXPECT_EQ(stored->size(), (size_t)ENTRY_RECORD_SIZE);
}

// Inserting 2 at position 1 puts blanks at indexes 1 and 2 and moves the old entry 1 to index 3.
// Blanks start with duration 0 and number 0.
TEST_F(HostTest, InsertEntriesKeepsTheEntriesAroundTheGap) {
    AddStaff();
    AddMeasures(1);
    SaveEntries(1, 1, 0, {1024, 2048});
    HostEntryFrame* frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_EQ(HostInsertEntries(frame, 1, 2, kVer), 1);
    ASSERT_EQ(frame->count, 4);
    EXPECT_EQ(EntryDuration(FrameEntry(frame->entries, 0)), 1024);
    EXPECT_EQ(EntryDuration(FrameEntry(frame->entries, 1)), 0);
    EXPECT_EQ(EntryNumber(FrameEntry(frame->entries, 2)), 0u);
    EXPECT_EQ(EntryDuration(FrameEntry(frame->entries, 3)), 2048);
    HostReleaseEntryFrame(frame, kVer);
}

// Every call takes the interface version last. On a mismatch it must return its failure value, 0
// or null, and leave the document, the session and the caller's output arguments untouched.
TEST_F(HostTest, WrongVersionDoesNothing) {
    AddStaff();
    AddMeasures(1);
    const uint32_t bad = HOST_INTERFACE_VERSION + 1;
    uint16_t key[2] = {0xFFFF, 0};
    EXPECT_EQ(HostCreateRecord(TAG_TEXT_BLOCK, key, nullptr, 10, bad), 0);
    EXPECT_EQ(key[0], 0xFFFF);
    uint8_t data[4] = {1, 2, 3, 4};
    uint16_t verseKey[2] = {1, 0};
    HostSaveRecord(TAG_VERSE_TEXT, verseKey, data, 4, bad);
    EXPECT_FALSE(Exists(TAG_VERSE_TEXT, {1, 0}));
    uint16_t staffKey[2] = {1, 0};
    HostDeleteRecord(TAG_STAFF, staffKey, bad);
    uint32_t size = 0;
    EXPECT_EQ(HostLoadRecord(TAG_STAFF, staffKey, nullptr, &size, bad), 0);
    EXPECT_EQ(size, 0u);
    // One check covers both calls above: the delete with the wrong version must have left the
    // staff in place.
    EXPECT_TRUE(Exists(TAG_STAFF, {1, 0}));
    EXPECT_EQ(HostLoadEntryFrame(0, 1, 1, 0, 1, bad), nullptr);
    EXPECT_EQ(HostStaffSlotToStaffId(1, 0, bad), 0);
    HostInsertMeasures(1, 1, bad);
    HostLayoutUpdate(1, 1, bad);
    EXPECT_EQ(document.measureCount(), 1);
    EXPECT_EQ(HostProgressStart(0, 10, bad), 0);
    EXPECT_EQ(HostAlert(nullptr, 0, 0, "text", bad), 0);
    SelectionRegion region;
    memset(&region, 0x55, sizeof region);
    HostGetDocumentRegion(nullptr, nullptr, &region, bad);
    // The fill byte 0x55 read as a 16-bit field gives 0x5555, so the region was not written at
    // all.
    EXPECT_EQ(region.endSlot, 0x5555);

    // A frame loaded properly is not touched by calls with a wrong version.
    HostEntryFrame* frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(HostInsertEntries(frame, 0, 1, bad), 0);
    EXPECT_EQ(frame->count, 0);
    HostReleaseEntryFrame(frame, bad);
    // Success here proves that the release with the wrong version did not end the frame. The entry
    // is then never validly saved, so the layer must still be empty at the end.
    EXPECT_EQ(HostInsertEntries(frame, 0, 1, kVer), 1);  // still live
    HostSaveEntryFrame(frame, bad);
    HostReleaseEntryFrame(frame, kVer);
    EXPECT_TRUE(EntryNumbers(1, 1, 0).empty());

    const zhost::Session& session = zhost::CurrentSession();
    EXPECT_EQ(session.alerts.size(), 0u);
    EXPECT_EQ(session.layoutUpdates, 0);
}

// With one staff and two measures, each case steps just outside one limit or below it, while its
// other arguments stay valid.
TEST_F(HostTest, FramesThatDoNotExistGiveNull) {
    AddStaff();
    AddMeasures(2);
    struct Case {
        const char* what;
        int16_t listWord, slot, measure, layer;
    } cases[] = {
        {"slot 0", 0, 0, 1, 0},          {"slot past the last", 0, 2, 1, 0},
        {"measure 0", 0, 1, 0, 0},       {"measure past the last", 0, 1, 3, 0},
        {"layer -1", 0, 1, 1, -1},       {"layer 4 (0-based)", 0, 1, 1, 4},
        {"other list word", 1, 1, 1, 0}, {"negative measure", 0, 1, -5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostLoadEntryFrame(c.listWord, c.slot, c.measure, c.layer, 1, kVer), nullptr)
            << c.what;
    }
    // Slot 1, measure 2 and layer 3 are the upper limits together, and the layer is empty, yet the
    // frame must exist.
    HostEntryFrame* last = HostLoadEntryFrame(0, 1, 2, 3, 1, kVer);
    EXPECT_NE(last, nullptr);
    HostReleaseEntryFrame(last, kVer);
}

TEST_F(HostTest, BadFrameCallsAreRefused) {
    AddStaff();
    AddMeasures(1);
    SaveEntries(1, 1, 0, {1024});

    // More than 12 notes: the save is refused and the stored frame stays as it was.
    HostEntryFrame* frame = HostLoadEntryFrame(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    HostInsertEntries(frame, 1, 1, kVer);
    SetEntryNoteCount(FrameEntry(frame->entries, 1), 13);
    HostSaveEntryFrame(frame, kVer);
    SetEntryNoteCount(FrameEntry(frame->entries, 1), -1);
    HostSaveEntryFrame(frame, kVer);
    // Both refused saves leave the frame live, so the same frame can be corrected and used further
    // below.
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 1u);

    // A negative or inflated count, a moved pointer.
    SetEntryNoteCount(FrameEntry(frame->entries, 1), 0);
    // The note count is valid again by now, so the refusals that follow come from the frame's
    // count or pointer alone.
    frame->count = -1;
    HostSaveEntryFrame(frame, kVer);
    EXPECT_EQ(HostInsertEntries(frame, 0, 1, kVer), 0);
    frame->count = 100;
    HostSaveEntryFrame(frame, kVer);
    frame->count = 2;
    uint8_t* entries = frame->entries;
    // The buffer has room for both entries, so the save must be refused because the pointer is not
    // the frame's own, not because of its size.
    uint8_t foreign[2 * ENTRY_RECORD_SIZE] = {0};
    frame->entries = foreign;
    HostSaveEntryFrame(frame, kVer);
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 1u);
    // The real pointer has to be back before the insert cases, or they could fail for the wrong
    // reason.
    frame->entries = entries;

    struct InsertCase {
        // The frame holds 2 entries, so positions 0 to 2 are valid and 3 is one too far. Counts
        // must be positive, and 0x7FFF more entries would make 32769, beyond a signed 16-bit
        // count.
        int16_t position, count;
    } inserts[] = {{-1, 1}, {3, 1}, {0, 0}, {0, -4}, {0, 0x7FFF}};
    for (const InsertCase& c : inserts) {
        EXPECT_EQ(HostInsertEntries(frame, c.position, c.count, kVer), 0)
            << c.position << " " << c.count;
    }
    EXPECT_EQ(frame->count, 2);
    HostReleaseEntryFrame(frame, kVer);

    // Released, unknown and null frames.
    HostReleaseEntryFrame(frame, kVer);
    HostSaveEntryFrame(frame, kVer);
    EXPECT_EQ(HostInsertEntries(frame, 0, 1, kVer), 0);
    // The host never handed out this frame. Its count claims 5 entries behind a null pointer, so a
    // save that trusted the struct would read through null.
    HostEntryFrame stranger = {nullptr, 5};
    HostSaveEntryFrame(&stranger, kVer);
    HostReleaseEntryFrame(nullptr, kVer);
    EXPECT_EQ(HostInsertEntries(nullptr, 0, 1, kVer), 0);
    EXPECT_EQ(EntryNumbers(1, 1, 0).size(), 1u);
}

// The document has no staves or measures here, so a measure count still at 0 shows that none of
// the calls added anything.
TEST_F(HostTest, BadRecordCallsAreRefused) {
    uint32_t size = 24;
    uint8_t buffer[24];
    EXPECT_EQ(HostLoadRecord(TAG_MEASURE, nullptr, buffer, &size, kVer), 0);
    uint16_t key[2] = {1, 0};
    EXPECT_EQ(HostLoadRecord(TAG_MEASURE, key, buffer, nullptr, kVer), 0);
    EXPECT_EQ(HostCreateRecord(TAG_MEASURE, nullptr, nullptr, 24, kVer), 0);
    HostSaveRecord(TAG_VERSE_TEXT, nullptr, buffer, 24, kVer);
    HostSaveRecord(TAG_VERSE_TEXT, key, nullptr, 24, kVer);  // no data for a size
    EXPECT_FALSE(Exists(TAG_VERSE_TEXT, {1, 0}));
    // The largest 32-bit size must fail with 0 like any other bad argument.
    EXPECT_EQ(HostCreateRecord(TAG_VERSE_TEXT, key, nullptr, 0xFFFFFFFFu, kVer), 0);
    HostDeleteRecord(TAG_MEASURE, nullptr, kVer);
    HostDeleteRecord(TAG_MEASURE, key, kVer);  // no such measure
    HostInsertMeasures(0, 1, kVer);
    HostInsertMeasures(2, 1, kVer);  // past the end of an empty document
    HostInsertMeasures(1, -3, kVer);
    EXPECT_EQ(document.measureCount(), 0);
    HostGetDocumentRegion(nullptr, nullptr, nullptr, kVer);
}

TEST_F(HostTest, DocumentRegionSlotsAndKeySignature) {
    AddStaff();
    AddStaff();
    AddMeasures(3);
    uint8_t measure[24] = {0};
    // The key signature sits at byte offset 2 of the measure record. It is set in measure 2 only,
    // so the lookups below can tell the measures apart.
    LeSetU16(measure, 2, 0x01FD);
    uint16_t key[2] = {2, 0};
    HostSaveRecord(TAG_MEASURE, key, measure, 24, kVer);

    SelectionRegion first, whole;
    memset(&first, 0, sizeof first);
    HostGetDocumentRegion(&first, nullptr, &whole, kVer);
    EXPECT_EQ(whole.regionContext, 0);
    EXPECT_EQ(whole.startSlot, 1);
    EXPECT_EQ(whole.endSlot, 2);
    EXPECT_EQ(whole.startMeasure, 1);
    EXPECT_EQ(whole.endMeasure, 3);
    // The packed 32-bit fields are copied out: a reference to them would be misaligned.
    int32_t startPosition = whole.startPosition, endPosition = whole.endPosition;
    EXPECT_EQ(startPosition, 0);
    EXPECT_EQ(endPosition, REGION_POSITION_END);
    // The second region was never initialised, so a byte-for-byte match requires the host to fill
    // both outputs completely.
    EXPECT_EQ(memcmp(&first, &whole, sizeof whole), 0);

    EXPECT_EQ(HostStaffSlotToStaffId(2, 0, kVer), 2);
    EXPECT_EQ(HostStaffSlotToStaffId(3, 0, kVer), 0);
    EXPECT_EQ(HostStaffSlotToStaffId(1, 1, kVer), 0);
    EXPECT_EQ(HostKeySignatureAtMeasure(2, 1, 0, 0, kVer), 0x01FD);
    EXPECT_EQ(HostKeySignatureAtMeasure(1, 1, 0, 0, kVer), 0);
    // A measure past the end reads as 0, the same as a measure with a plain 0 signature, so the
    // result does not show whether the measure exists.
    EXPECT_EQ(HostKeySignatureAtMeasure(9, 1, 0, 0, kVer), 0);

    // The slot record is the host's view of a slot.
    uint8_t slot[24];
    uint32_t size = sizeof slot;
    // The slot is the second key word and counts from 0 here, unlike HostStaffSlotToStaffId: 1
    // means the second slot, which holds staff 2, and 2 is already past the end.
    uint16_t slotKey[2] = {0, 1};
    ASSERT_EQ(HostLoadRecord(TAG_STAFF_SLOT, slotKey, slot, &size, kVer), 1);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(LeGetS16(slot, 0), 2);
    slotKey[1] = 2;
    EXPECT_EQ(HostLoadRecord(TAG_STAFF_SLOT, slotKey, slot, &size, kVer), 0);
}

// The session keeps a separate counter for each kind of call. One update and two refreshes give
// different totals, so a mix-up between the two would show.
TEST_F(HostTest, RegionUpdatesAreCounted) {
    SelectionRegion region;
    HostGetDocumentRegion(nullptr, nullptr, &region, kVer);
    HostUpdateRegion(&region, 0, kVer);
    HostRefreshRegion(&region, kVer);
    HostRefreshRegion(&region, kVer);
    HostLayoutUpdate(1, 1, kVer);
    const zhost::Session& session = zhost::CurrentSession();
    EXPECT_EQ(session.regionUpdates, 1);
    EXPECT_EQ(session.refreshes, 2);
    EXPECT_EQ(session.layoutUpdates, 1);
}

}  // namespace
