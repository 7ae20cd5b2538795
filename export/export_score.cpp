// STUB: to be written.
#include "export/export_state.h"

int16_t ExportScore(HostContext, SelectionRegion*, SelectionRegion*) { return 0; }
void StripFormatCommands(int, char*) {}
