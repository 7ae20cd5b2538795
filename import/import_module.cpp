// STUB: module handle and string loading of the importer, to be written.
#include "import/import_state.h"
bool LoadPluginString(uint32_t, char* buffer, int size) { if (size > 0) buffer[0] = 0; return false; }
