// The statistics report at the end of an export.
#pragma once
#include <cstdint>
#include "export/export_state.h"

void ComputeTotals(ExportStatistics* stats);

void ShowStatisticsReport(HostContext context, ExportStatistics* stats);
