// The horizontal list of the staff being exported: ties, slurs and tuplets collected while
// the figures are written, and written together before the end of the part score, where
// each addresses its two end figures by measure, layer and figure ID.
#include <new>

#include "export/export_state.h"
#include "export/horizontal_list.h"
#include "format/vocabulary.h"
#include "host/entry_records.h"

void AppendHorizontal(HorizontalRecord* record) {
    HorizontalList& list = gExport.horizontals;
    record->next = nullptr;
    if (list.last != nullptr)
        list.last->next = record;
    else
        list.first = record;
    list.last = record;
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
    ScorePrintf("<address MEASURE=\"%d\" LAYER=\"%d\" FIGURE=\"%d\" CHORD.OR.BEAM=\"%d\" "
                "CHORD.IN.BEAM=\"%d\"/>",
                a.measure, a.layer, a.figure, a.chordIndex, a.inBeamIndex);
}

}  // namespace

void WriteHorizontals(ExportStatistics* stats) {
    int32_t id = 1;
    for (HorizontalRecord* r = gExport.horizontals.first; r != nullptr; r = r->next) {
        if (!r->closed) continue;
        // The kinds are the first three horizontal types of the vocabulary.
        if (r->kind < kHorizontalSlur || r->kind > kHorizontalTuplet) continue;
        char extra[64] = "";
        if (r->kind == kHorizontalSlur) CountSaved(stats, kRowSmartShapes);
        if (r->kind == kHorizontalTuplet)
            snprintf(extra, sizeof(extra), "TUPLENUMBER=\"%d\" TUPLELINE=\"%s\"",
                     r->tupletNumber, r->tupletLine ? "TRUE" : "FALSE");
        ScorePrintf("<horizontal ID=\"%d\" TYPE=\"%s\" UPDOWN=\"%s\" %s>", id++,
                    zorve::kHorizontalTypes[r->kind], zorve::kUpDown[r->up ? 0 : 1], extra);
        WriteAddress(r->start);
        WriteAddress(r->end);
        ScoreText("</horizontal>");
    }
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
}
