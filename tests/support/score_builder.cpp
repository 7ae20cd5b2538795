/*
 * Turns small spec structs into zero-filled byte records and saves them in the document through
 * PutRecord. Entries take another path: SetEntries lays out a whole frame and hands it to
 * storeFrame. SetTuplet comes after SetEntries, because it reads the entry's number back from the
 * stored frame. Staff ids and text numbers come from counters in the builder, which start at 1 in
 * each builder, while measure numbers continue from the document's own count.
 */
#include "tests/support/score_builder.h"

#include "host/entry_records.h"
#include "host/le_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace testsupport {

namespace {}  // namespace

// The note flag is added whatever the caller passes, and every note gets alteration 0 and no
// flags. Set those on the returned entry when a test needs them.
EntrySpec Note(int16_t duration, std::vector<int16_t> displacements, uint32_t flags) {
    EntrySpec entry;
    entry.duration = duration;
    entry.flags = flags | ENTRY_FLAG_NOTE;
    for (int16_t d : displacements) entry.notes.push_back(NoteSpec{d, 0, 0});
    return entry;
}

EntrySpec Rest(int16_t duration, uint32_t flags) {
    EntrySpec entry;
    entry.duration = duration;
    // Cleared even when the caller's flags carry it, so flags copied from a note still give a
    // rest.
    entry.flags = flags & ~ENTRY_FLAG_NOTE;
    return entry;
}

void ScoreBuilder::PutRecord(uint32_t tag, std::vector<uint16_t> key,
                             const std::vector<uint8_t>& data) {
    // MakeKey gets a bare pointer with no count, so the key is brought to four words: {7, 0}
    // becomes {7, 0, 0, 0}, and words past the fourth are dropped.
    key.resize(4, 0);
    doc_.save(zhost::MakeKey(tag, key.data()), data.data(), data.size());
}

bool ScoreBuilder::SetTuplet(int16_t staffId, int measure, int layer, int index, int16_t number,
                             int16_t unit, int16_t refNumber, int16_t refUnit, uint16_t flags) {
    const zhost::Bytes* frame = doc_.frame(staffId, measure, layer);
    // The order matters: null is ruled out before size() is called, and a negative index before
    // the cast to size_t. Index 2 needs a frame of at least three records.
    if (frame == nullptr || index < 0 || (size_t)(index + 1) * ENTRY_RECORD_SIZE > frame->size())
        return false;
    uint32_t entry = EntryNumber(frame->data() + index * ENTRY_RECORD_SIZE);
    std::vector<uint8_t> record(TUPLET_RECORD_SIZE, 0);
    LeSetS16(record.data(), TUPLET_OFF_NUMBER, number);
    LeSetS16(record.data(), TUPLET_OFF_SYMBOL_DURATION, unit);
    LeSetS16(record.data(), TUPLET_OFF_REF_NUMBER, refNumber);
    LeSetS16(record.data(), TUPLET_OFF_REF_DURATION, refUnit);
    LeSetU16(record.data(), TUPLET_OFF_FLAGS, flags);
    // The 32-bit entry number is split with its low word first: 0x00012345 gives the key {0x2345,
    // 0x0001, 0}.
    PutRecord(TAG_TUPLET, {(uint16_t)(entry & 0xFFFF), (uint16_t)(entry >> 16), 0}, record);
    return true;
}

uint16_t ScoreBuilder::AddText(const std::string& text) {
    uint16_t number = nextText_++;
    std::vector<uint8_t> textRecord(TEXT_SPEC_RECORD_SIZE, 0);
    LeSetU16(textRecord.data(), TEXT_SPEC_OFF_BLOCK,
             number);  // the text record points at the block of its number
    PutRecord(TAG_TEXT_SPEC, {number, 0}, textRecord);
    // The block holds the characters alone, without a terminating NUL.
    PutRecord(TAG_TEXT_BLOCK, {number, 0}, std::vector<uint8_t>(text.begin(), text.end()));
    return number;
}

int16_t ScoreBuilder::AddStaff(const StaffSpec& spec) {
    int16_t id = nextStaff_++;
    std::vector<uint8_t> staff(STAFF_RECORD_SIZE, 0);
    LeSetU16(staff.data(), STAFF_OFF_FLAGS, spec.flags);
    LeSetU16(staff.data(), STAFF_OFF_CLEFS, spec.clefs);
    LeSetS16(staff.data(), STAFF_OFF_TOP_LINES, spec.topLines);
    LeSetS16(staff.data(), STAFF_OFF_BOTTOM_LINES, spec.bottomLines);
    LeSetU16(staff.data(), STAFF_OFF_CLEF_FLAGS, spec.highClef ? STAFF_CLEF_HIGH_BYTE : 0);
    // Each name takes a fresh text number, even when empty or equal to the other: the first staff
    // uses texts 1 and 2, the second 3 and 4.
    LeSetU16(staff.data(), STAFF_OFF_FULL_NAME, AddText(spec.fullName));
    LeSetU16(staff.data(), STAFF_OFF_SHORT_NAME, AddText(spec.shortName));
    PutRecord(TAG_STAFF, {(uint16_t)id, 0}, staff);  // appends the slot
    PutRecord(TAG_STAFF, {(uint16_t)id, 1}, staff);  // the record of the clef lookup
    return id;
}

int ScoreBuilder::AddMeasure(const MeasureSpec& spec) {
    // Read before the save, so the new measure lands one past the last. Repeated calls rely on the
    // count growing with each saved record.
    int number = doc_.measureCount() + 1;
    std::vector<uint8_t> measure(MEASURE_RECORD_SIZE, 0);
    LeSetS16(measure.data(), MEASURE_OFF_KEY, spec.key);
    LeSetS16(measure.data(), MEASURE_OFF_BEATS, spec.beats);
    LeSetS16(measure.data(), MEASURE_OFF_BEAT_DURATION, spec.beatDuration);
    LeSetU16(measure.data(), MEASURE_OFF_SHAPE_FLAGS, spec.shapeFlags);
    LeSetU16(measure.data(), MEASURE_OFF_FLAGS, spec.flags);
    PutRecord(TAG_MEASURE, {(uint16_t)number, 0}, measure);
    return number;
}

void ScoreBuilder::AddMeasures(int count, const MeasureSpec& spec) {
    for (int i = 0; i < count; ++i) AddMeasure(spec);
}

void ScoreBuilder::SetMeasureClef(int16_t staffId, int measure, int16_t clef, bool clefList) {
    std::vector<uint8_t> record(STAFF_MEASURE_RECORD_SIZE, 0);
    LeSetS16(record.data(), STAFF_MEASURE_OFF_CLEF, clef);
    LeSetU16(record.data(), STAFF_MEASURE_OFF_FLAGS, clefList ? STAFF_MEASURE_FLAG_CLEF_LIST : 0);
    PutRecord(TAG_STAFF_MEASURE, {(uint16_t)staffId, (uint16_t)measure, 0}, record);
}

void ScoreBuilder::SetClefList(uint16_t list, const std::vector<int16_t>& clefs) {
    // A clef's position in the vector is the second key word: {0, 3} saves 0 under {list, 0, 0}
    // and 3 under {list, 1, 0}. Nothing is deleted here, so a shorter list does not remove the
    // later records of a longer one.
    for (size_t i = 0; i < clefs.size(); ++i) {
        std::vector<uint8_t> record(CLEF_LIST_RECORD_SIZE, 0);
        LeSetS16(record.data(), CLEF_LIST_OFF_CLEF, clefs[i]);
        PutRecord(TAG_CLEF_LIST, {list, (uint16_t)i, 0}, record);
    }
}

bool ScoreBuilder::SetEntries(int16_t staffId, int measure, int layer,
                              const std::vector<EntrySpec>& entries) {
    zhost::Bytes bytes(entries.size() * ENTRY_RECORD_SIZE, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* entry = FrameEntry(bytes.data(), (int)i);
        const EntrySpec& spec = entries[i];
        SetEntryDuration(entry, spec.duration);
        SetEntryFlags(entry, spec.flags);
        SetEntryMarks(entry, spec.marks);
        // The full count is stored even above ENTRY_MAX_NOTES, so the host can see the excess and
        // refuse the frame. The loop below stops at the limit to keep its writes inside the
        // entry's record.
        SetEntryNoteCount(entry, (int16_t)spec.notes.size());
        for (size_t n = 0; n < spec.notes.size() && n < ENTRY_MAX_NOTES; ++n) {
            uint8_t* note = EntryNote(entry, (int)n);
            SetNoteDisplacement(note, spec.notes[n].displacement);
            SetNoteAlteration(note, spec.notes[n].alteration);
            SetNoteFlags(note, spec.notes[n].flags);
        }
    }
    return doc_.storeFrame(staffId, measure, layer, bytes);
}

}  // namespace testsupport
