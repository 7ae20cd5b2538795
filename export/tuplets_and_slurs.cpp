// The per-entry tuplet and slur steps. A tuplet starts at the entry that carries its tuplet
// record and ends at the last entry marked as inside it; slurs are paired strictly in turn,
// the first marked entry opening and the next one closing, counted from the staff's first
// measure whatever the region.
#include "export/tuplets_and_slurs.h"
#include "export/export_state.h"
#include "export/export_output.h"
#include "export/horizontals.h"
#include "host/entry_records.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

// What each tuplet flag does, checked in this order, so a below bit wins over an above bit.
// Without a record (no memory left) the lines are still logged.
struct TupletFlagRow {
    uint16_t mask;
    const char* logLine;
    int up;    // -1 unchanged, else the new up flag
    int line;  // -1 unchanged, else the new tuplet line flag
};
constexpr TupletFlagRow kTupletFlags[] = {
    {TUPLET_FLAG_NUMBER_SHOWN, "Tuplet with number \n", -1, -1},
    {TUPLET_FLAG_ABOVE, "Tuplet above \n", 1, -1},
    {TUPLET_FLAG_BELOW, "Tuplet below  \n", 0, -1},
    {TUPLET_FLAG_LINE, "Tuplet with legatura  \n", -1, 1},
    {TUPLET_FLAG_BEND, "Tuplet with bend \n", -1, 1},
};

void ApplyTupletFlags(HorizontalRecord* tuplet, uint16_t flags) {
    for (const TupletFlagRow& row : kTupletFlags) {
        if ((flags & row.mask) == 0) continue;
        LogText(row.logLine);
        if (tuplet == nullptr) continue;
        if (row.up >= 0) tuplet->up = (uint8_t)row.up;
        if (row.line >= 0) tuplet->tupletLine = (uint8_t)row.line;
    }
}

}  // namespace

void StartTuplets(const uint8_t* entry, ExportStatistics* stats) {
    uint16_t key[3];
    KeyPutEntryNumber(key, EntryNumber(entry));
    uint8_t record[TUPLET_RECORD_SIZE];
    for (uint32_t incident = 0;
         HostLoadIncident(TAG_TUPLET, key, 2, incident, record, sizeof record); ++incident) {
        int16_t number = LeGetS16(record, TUPLET_OFF_NUMBER);
        uint16_t flags = LeGetU16(record, TUPLET_OFF_FLAGS);
        LogPrintf("Tupla START: tupnum %d, tupsymdur %d, refnum %d, refdur %d, flag %x \n", number,
                  LeGetS16(record, TUPLET_OFF_SYMBOL_DURATION),
                  LeGetS16(record, TUPLET_OFF_REF_NUMBER),
                  LeGetS16(record, TUPLET_OFF_REF_DURATION), (unsigned)flags);
        CountFound(stats, kRowTuplets);
        CountSaved(stats, kRowTuplets);

        HorizontalRecord* tuplet = StartHorizontal(kHorizontalTuplet, CurrentFigureAddress());
        gExport.horizontals.currentTuplet = tuplet;
        if (tuplet != nullptr) tuplet->tupletNumber = number;
        ApplyTupletFlags(tuplet, flags);
    }
}

void ContinueTuplet(const uint8_t*) {
    LogText("Figure still in touple\n");
    // Without a current tuplet (the region began inside one) the mark is only logged.
    HorizontalRecord* tuplet = gExport.horizontals.currentTuplet;
    if (tuplet != nullptr) EndHorizontal(tuplet, CurrentFigureAddress());
}

void SlurStep(const uint8_t* entry) {
    uint16_t key[2] = {(uint16_t)(EntryNumber(entry) & 0xFFFF), 0};
    uint8_t detail[SMART_SHAPE_DETAIL_RECORD_SIZE] = {0};
    uint32_t size = sizeof(detail);
    // A missing detail record logs 0: only its first word reaches the log anyway.
    if (!HostLoadRecord(TAG_SMART_SHAPE_DETAIL, key, detail, &size, HOST_INTERFACE_VERSION))
        LeSetU16(detail, SMART_SHAPE_DETAIL_OFF_VALUE, 0);
    uint16_t first = LeGetU16(detail, SMART_SHAPE_DETAIL_OFF_VALUE);
    LogPrintf("Smart Details %d, %x\n", (int)first, (unsigned)first);
    LogText("Slur connesso alla nota \n");

    HorizontalList& list = gExport.horizontals;
    if (list.slurOpenOutside) {
        list.slurOpenOutside = false;  // begun before the region: not written
    } else if (list.openSlur == nullptr) {
        list.openSlur = StartHorizontal(kHorizontalSlur, CurrentFigureAddress());
    } else {
        EndHorizontal(list.openSlur, CurrentFigureAddress());
        list.openSlur = nullptr;
    }
}

void SkipSlurMark() {
    HorizontalList& list = gExport.horizontals;
    // An open slur that ends outside the region stays unclosed, so it is never written.
    if (list.openSlur != nullptr)
        list.openSlur = nullptr;
    else
        list.slurOpenOutside = !list.slurOpenOutside;
}

void PairSlursBeforeRegion(int16_t regionContext, int16_t slot, int16_t firstMeasure) {
    for (int m = 1; m < firstMeasure; ++m) {
        for (int k = 0; k < kEntryLayersExported; ++k) {
            HostEntryFrame* frame = HostLoadEntryFrame(regionContext, slot, (int16_t)m, (int16_t)k,
                                                       1, HOST_INTERFACE_VERSION);
            if (frame == nullptr) continue;
            for (int i = 0; frame->entries != nullptr && i < frame->count; ++i)
                if (EntryMarks(FrameEntry(frame->entries, i)) & ENTRY_MARK_SLUR) SkipSlurMark();
            HostReleaseEntryFrame(frame, HOST_INTERFACE_VERSION);
        }
    }
}
