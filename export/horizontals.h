// The horizontals (ties, slurs, tuplets) of the staff being exported: building the list,
// and writing it at the end of the staff.
#pragma once
#include "export/export_state.h"

// A new open record of `kind` starting at `start`, with the up flag set, appended to the
// list. Null when no memory was left; then nothing was appended.
HorizontalRecord* StartHorizontal(int32_t kind, const FigureAddress& start);

// Fills the end address and marks the record closed.
void EndHorizontal(HorizontalRecord* record, const FigureAddress& end);

// The address of the figure that was just written (current measure, layer, figure ID).
FigureAddress CurrentFigureAddress();

void AppendHorizontal(HorizontalRecord* record);

void TieBookkeeping(int32_t measure, int32_t layer, int32_t figure, int32_t chordIndex,
                    int32_t height, bool chord, uint32_t noteFlags);

void WriteHorizontals(ExportStatistics* stats);

void ClearHorizontals();
