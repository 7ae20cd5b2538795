// Expressions and articulations attached to an entry, and expressions attached to a
// measure.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void WriteEntryExpressions(HostContext context, ExportStatistics* stats, const uint8_t* entry,
                           int restFlag, int chordFlag);

void WriteArticulations(HostContext context, ExportStatistics* stats, const uint8_t* entry,
                        int restFlag, int chordFlag);

void WriteMeasureExpressions(HostContext context, ExportStatistics* stats,
                             const uint8_t* measureRecord, int16_t measure);
