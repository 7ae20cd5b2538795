// STUB: to be written.
#include "export/export_state.h"

void ReadMappingTable(HostContext, const char*) {}
int16_t AttachFromTable(HostContext, int, int32_t, bool, int, int) { return 0; }
void LookUpChord(HostContext, ExportStatistics*, const char*, bool) {}
void WriteEntryExpressions(HostContext, ExportStatistics*, const uint8_t*, int, int) {}
void WriteArticulations(HostContext, ExportStatistics*, const uint8_t*, int, int) {}
void WriteMeasureExpressions(HostContext, ExportStatistics*, const uint8_t*, int16_t) {}
