// STUB: to be written.
#include "export/export_state.h"

void WriteFigures(HostContext, ExportStatistics*, HostEntryFrame*, int32_t, int32_t) {}
void ClearAccidentalMemory() {}
