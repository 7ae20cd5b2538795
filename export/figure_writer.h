// The figures of one layer of one measure.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void WriteFigures(HostContext context, ExportStatistics* stats, HostEntryFrame* frame,
                  int32_t lowerBound, int32_t upperBound);

// Counts the figures of a layer that is not written (the host's layers 3 and 4) as found,
// in the rows the written layers count them in, so that the report's percentage tells how
// much of the score is missing; returns how many entries that were. Grace notes count as
// the written ones do.
int32_t CountUnwrittenFigures(ExportStatistics* stats, const HostEntryFrame* frame,
                              int32_t lowerBound, int32_t upperBound);
