// Building horizontals (ties, slurs, tuplets) for the list of the staff being exported.
#pragma once
#include "export/export_state.h"

// A new open record of `kind` starting at `start`, with the up flag set, appended to the
// list. Null when no memory was left; then nothing was appended.
HorizontalRecord* StartHorizontal(int32_t kind, const FigureAddress& start);

// Fills the end address and marks the record closed.
void EndHorizontal(HorizontalRecord* record, const FigureAddress& end);

// The address of the figure that was just written (current measure, layer, figure ID).
FigureAddress CurrentFigureAddress();
