// STUB (module handle and string loading): to be written with the plug-in entry points.
#include "export/export_state.h"

ExportState gExport;
MappingTables gMappingTables;

char* LoadExporterString(uint32_t, char* buffer, int size) {
    if (size <= 0) return nullptr;
    buffer[0] = '\0';
    return buffer;
}
