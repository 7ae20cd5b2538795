#include "platform/stem_choice.h"

#include <cstdlib>

#include "host/entry_records.h"
#include "host/music_facts.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace zhost {

namespace {

const Bytes* Find(const Document& document, uint32_t tag, uint16_t w0, uint16_t w1) {
    const uint16_t words[3] = {w0, w1, 0};
    return document.find(MakeKey(tag, words));
}

int16_t Word(const Bytes* record, unsigned offset) {
    return record->size() >= offset + 2 ? LeGetS16(record->data(), offset) : 0;
}

// The clef a measure begins with, from its own clef record; `clef` is unchanged without one.
// With a clef list, the list's entries are collected for the clefs inside the measure.
struct MeasureClefs {
    int first = 0;
    const Bytes* list[64] = {nullptr};  // the measure's clef changes, bounded
    int changes = 0;
};

void ReadMeasureClefs(const Document& document, int16_t staff, int measure, MeasureClefs* clefs) {
    clefs->changes = 0;
    const Bytes* own = Find(document, TAG_STAFF_MEASURE, (uint16_t)staff, (uint16_t)measure);
    if (own == nullptr) return;
    uint16_t word = (uint16_t)Word(own, STAFF_MEASURE_OFF_CLEF);
    if (!((uint16_t)Word(own, STAFF_MEASURE_OFF_FLAGS) & STAFF_MEASURE_FLAG_CLEF_LIST)) {
        clefs->first = (int16_t)word;
        return;
    }
    for (int i = 0; i < 64; ++i) {
        const Bytes* change = Find(document, TAG_CLEF_LIST, word, (uint16_t)i);
        if (change == nullptr) break;
        clefs->list[clefs->changes++] = change;
    }
    if (clefs->changes > 0) clefs->first = Word(clefs->list[0], CLEF_LIST_OFF_CLEF);
}

// The clef in force at `position` of the measure.
int ClefAt(const MeasureClefs& clefs, int32_t position) {
    int clef = clefs.first;
    for (int i = 0; i < clefs.changes; ++i)
        if (Word(clefs.list[i], CLEF_LIST_OFF_POSITION) <= position)
            clef = Word(clefs.list[i], CLEF_LIST_OFF_CLEF);
    return clef;
}

// Up when the note farthest from the middle line stands below it.
bool StemUp(const uint8_t* entry, int clef, int tonic) {
    int farthest = 0;
    for (int n = 0; n < EntryNoteCount(entry) && n < ENTRY_MAX_NOTES; ++n) {
        int step = tonic + LeGetS16(EntryNoteConst(entry, n), NOTE_OFF_DISPLACEMENT);
        int from = HostStaffPosition(clef, step) - HOST_MIDDLE_LINE_POSITION;
        if (std::abs(from) > std::abs(farthest) ||
            (std::abs(from) == std::abs(farthest) && from > 0))
            farthest = from;
    }
    return farthest < 0;
}

}  // namespace

void ChooseFreeStems(Document& document) {
    if (!document.hasFreeStems()) return;
    for (int16_t staff : document.slots()) {
        // The exporter's rule: the staff's clef lookup record {staff, 1}, else its record.
        const Bytes* staffRecord = Find(document, TAG_STAFF, (uint16_t)staff, 1);
        if (staffRecord == nullptr) staffRecord = Find(document, TAG_STAFF, (uint16_t)staff, 0);
        MeasureClefs clefs;
        clefs.first = staffRecord && staffRecord->size() >= STAFF_RECORD_SIZE
                          ? StaffClef(staffRecord->data())
                          : 0;
        for (int m = 1; m <= document.measureCount(); ++m) {
            ReadMeasureClefs(document, staff, m, &clefs);
            const Bytes* measure = Find(document, TAG_MEASURE, (uint16_t)m, 0);
            int key = measure ? Word(measure, MEASURE_OFF_KEY) : 0;
            int tonic = HostKeyTonic((int8_t)(key & 0xFF), (key >> 8) & 0xFF);
            for (int layer = 1; layer <= 4; ++layer) {
                const Bytes* frame = document.frame(staff, m, layer);
                if (frame == nullptr || frame->empty()) continue;
                Bytes entries = *frame;
                bool changed = false;
                for (size_t at = 0; at + ENTRY_RECORD_SIZE <= entries.size();
                     at += ENTRY_RECORD_SIZE) {
                    uint8_t* entry = entries.data() + at;
                    if (!document.isFreeStem(EntryNumber(entry))) continue;
                    if (!(EntryFlags(entry) & ENTRY_FLAG_NOTE) || EntryNoteCount(entry) <= 0)
                        continue;
                    uint32_t flags = EntryFlags(entry) & ~ENTRY_FLAG_STEM_UP;
                    if (StemUp(entry, ClefAt(clefs, EntryPosition(entry)), tonic))
                        flags |= ENTRY_FLAG_STEM_UP;
                    if (flags != EntryFlags(entry)) {
                        SetEntryFlags(entry, flags);
                        changed = true;
                    }
                }
                if (changed) document.storeFrame(staff, m, layer, entries);
            }
            // A measure's clef list ends with the clef the next measure begins with.
            if (clefs.changes > 0) clefs.first = ClefAt(clefs, INT32_MAX);
        }
    }
}

}  // namespace zhost
