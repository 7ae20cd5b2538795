// The figures of one layer of one measure.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void WriteFigures(HostContext context, ExportStatistics* stats, HostEntryFrame* frame,
                  int32_t lowerBound, int32_t upperBound);
