// STUB: to be written.
#include "export/export_state.h"

void ComputeTotals(ExportStatistics*) {}
void ShowStatisticsReport(HostContext, ExportStatistics*) {}
