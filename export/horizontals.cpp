// The horizontal list of the staff being exported: ties, slurs and tuplets collected while
// the figures are written, and written together before the end of the part score, where
// each addresses its two end figures by measure, layer and figure ID.
#include "export/horizontals.h"

#include <cstdio>
#include <new>

#include "export/export_state.h"
#include "export/export_output.h"
#include "format/vocabulary.h"
#include "host/entry_records.h"

namespace {

// A long staff would hold every one of its horizontals until the end of the part. Once the
// list is this long, the records that can no longer change are moved, in list order, to a
// temporary file, and read back when the horizontals are written.
constexpr int kHeldHorizontals = 256;

struct SpilledHorizontals {
    FILE* file = nullptr;  // settled closed records, in list order
    bool broken = false;   // a write failed: the rest stays in memory, keeping the order
    int held = 0;          // records in the list
};
SpilledHorizontals spill;

// The records that can still change: the oldest open tie (and every record after it), the
// open slur and the current tuplet, which each later figure inside it extends.
bool MayChange(const HorizontalRecord* r) {
    const HorizontalList& list = gExport.horizontals;
    return r == list.pendingTie || r == list.openSlur || r == list.currentTuplet;
}

// Moves the settled records at the front of the list to the file. A record that is not
// closed and cannot change any more is never written, so it is only dropped.
void SpillSettled() {
    HorizontalList& list = gExport.horizontals;
    if (spill.broken) return;
    if (spill.file == nullptr) spill.file = tmpfile();
    if (spill.file == nullptr) {
        spill.broken = true;
        return;
    }
    // The newest record is never moved: its caller is still to make it the open slur, the
    // current tuplet or the pending tie.
    while (list.first != nullptr && list.first != list.last && !MayChange(list.first)) {
        HorizontalRecord* r = list.first;
        if (r->closed && fwrite(r, sizeof(*r), 1, spill.file) != 1) {
            spill.broken = true;
            return;
        }
        list.first = r->next;
        if (list.last == r) list.last = nullptr;
        delete r;
        spill.held--;
    }
}

}  // namespace

void AppendHorizontal(HorizontalRecord* record) {
    HorizontalList& list = gExport.horizontals;
    record->next = nullptr;
    if (list.last != nullptr)
        list.last->next = record;
    else
        list.first = record;
    list.last = record;
    if (++spill.held > kHeldHorizontals) SpillSettled();
}

HorizontalRecord* StartHorizontal(int32_t kind, const FigureAddress& start) {
    HorizontalRecord* record = new (std::nothrow) HorizontalRecord();
    if (record == nullptr) return nullptr;
    record->kind = kind;
    record->up = 1;
    record->start = start;
    AppendHorizontal(record);
    return record;
}

void EndHorizontal(HorizontalRecord* record, const FigureAddress& end) {
    record->end = end;
    record->closed = 1;
}

FigureAddress CurrentFigureAddress() {
    return FigureAddress{gExport.measure, gExport.layer, gExport.figureCounter, 0, 0};
}

// Ties close in the order they were started: only the oldest pending tie is compared with
// each note, and a chord does not close a tie that one of its own notes started.
void TieBookkeeping(int32_t measure, int32_t layer, int32_t figure, int32_t chordIndex,
                    int32_t height, bool chord, uint32_t noteFlags) {
    HorizontalList& list = gExport.horizontals;
    HorizontalRecord* pending = list.pendingTie;
    if (pending != nullptr && pending->tieHeight == height) {
        const FigureAddress& start = pending->start;
        bool sameFigure =
            start.measure == measure && start.layer == layer && start.figure == figure;
        if (!chord || !sameFigure) {
            EndHorizontal(pending, FigureAddress{measure, layer, figure, chordIndex, 0});
            HorizontalRecord* next = pending->next;
            while (next != nullptr && next->kind != kHorizontalTie) next = next->next;
            list.pendingTie = next;
        }
    }

    if (noteFlags & NOTE_FLAG_TIE_START) {
        LogText("Nota Tie start from this note\n");
        HorizontalRecord* tie =
            StartHorizontal(kHorizontalTie, FigureAddress{measure, layer, figure, chordIndex, 0});
        if (tie == nullptr) return;
        tie->tieHeight = height;
        if (list.pendingTie == nullptr) list.pendingTie = tie;
    }
}

namespace {

void WriteAddress(const FigureAddress& a) {
    ScorePrintf(
        "<address MEASURE=\"%d\" LAYER=\"%d\" FIGURE=\"%d\" CHORD.OR.BEAM=\"%d\" "
        "CHORD.IN.BEAM=\"%d\"/>",
        a.measure, a.layer, a.figure, a.chordIndex, a.inBeamIndex);
}

// Writes one closed horizontal with the next ID.
void WriteHorizontal(ExportStatistics* stats, const HorizontalRecord* r, int32_t* nextId) {
    // The kinds are the first three horizontal types of the vocabulary.
    if (r->kind < kHorizontalSlur || r->kind > kHorizontalTuplet) return;
    char extra[64] = "";
    if (r->kind == kHorizontalSlur) CountSaved(stats, kRowSmartShapes);
    if (r->kind == kHorizontalTuplet)
        snprintf(extra, sizeof(extra), "TUPLENUMBER=\"%d\" TUPLELINE=\"%s\"", r->tupletNumber,
                 r->tupletLine ? "TRUE" : "FALSE");
    ScorePrintf("<horizontal ID=\"%d\" TYPE=\"%s\" UPDOWN=\"%s\" %s>", (*nextId)++,
                zorve::kHorizontalTypes[r->kind], zorve::kUpDown[r->up ? 0 : 1], extra);
    WriteAddress(r->start);
    WriteAddress(r->end);
    ScoreText("</horizontal>");
}

}  // namespace

void WriteHorizontals(ExportStatistics* stats) {
    int32_t id = 1;
    // The settled records come first: they were the front of the list. A record the file
    // cannot give back whole ends the file's part; the list keeps the rest in order.
    if (spill.file != nullptr) {
        rewind(spill.file);
        HorizontalRecord r;
        while (fread(&r, sizeof(r), 1, spill.file) == 1) {
            r.next = nullptr;
            WriteHorizontal(stats, &r, &id);
        }
    }
    for (HorizontalRecord* r = gExport.horizontals.first; r != nullptr; r = r->next)
        if (r->closed) WriteHorizontal(stats, r, &id);
}

void ClearHorizontals() {
    HorizontalList& list = gExport.horizontals;
    HorizontalRecord* r = list.first;
    while (r != nullptr) {
        HorizontalRecord* next = r->next;
        delete r;
        r = next;
    }
    list = HorizontalList{};
    if (spill.file != nullptr) fclose(spill.file);
    spill = SpilledHorizontals{};
}
